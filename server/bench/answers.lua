-- wrk script: every connection plays as its own guest and answers as fast as
-- the server lets it. Usage (server on two cores, wrk on others):
--   taskset -c 2-5 wrk -t8 -c8 -d10s -s server/bench/answers.lua http://127.0.0.1:PORT
local counter = 0
local threads = {}

function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
  table.insert(threads, thread)
end

function init(args)
  token = nil
  phase = "guest"
end

function request()
  if phase == "guest" then
    return wrk.format("POST", "/en-US/game/quillora/auth/guest?adId=wrk&udid=wrk-" .. id .. "-" .. math.random(1e9), {}, "")
  end
  local auth = { ["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json" }
  if phase == "start" then
    return wrk.format("PUT", "/en-US/game/quillora/chapters/1/start", auth, "")
  end
  return wrk.format("PUT", "/en-US/game/quillora/chapters/current/answer?value=1", auth, '{"inputs": {"1": "Pebble"}}')
end

function response(status, headers, body)
  if phase == "guest" then
    token = body:match('"token":"([^"]+)"')
    phase = token and "start" or "guest"
  elseif phase == "start" then
    phase = "answer"
  elseif status ~= 200 or body:find('"state":"completed"', 1, true) then
    -- A finished chapter: a fresh guest plays it again.
    phase = "guest"
  end
end

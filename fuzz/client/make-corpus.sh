#!/usr/bin/env bash
# Rebuilds the step parser's seed corpus from the demo story: starts the reference server on a
# fresh database, plays every chapter as a guest (first option on choices, a name on inputs, a
# day's refill between chapters) and keeps each step document, the assets list and the text
# messages the server sends.
#   fuzz/client/make-corpus.sh PATH/TO/quillora-server
# The committed set was then cut to the documents that add coverage (quillora_client_fuzz -merge=1).
set -euo pipefail
server_bin="${1:?the quillora-server binary}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/fuzz/client/corpus"
tmp="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
"$server_bin" --port 0 --db "$tmp/q.db" --content "$root/server/content" --test-clock >"$tmp/log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q '^listening on ' "$tmp/log" && break; sleep 0.1; done
base="$(sed -n 's/^listening on //p' "$tmp/log" | head -n1)"
api="$base/en-US/game/quillora"
q="api=unity&version=1.0&api_platform=android"
token="$(curl -sf -X POST "$api/auth/guest?adId=corpus&udid=corpus&device_id=corpus&$q" | jq -r .payload.token)"
call() { curl -s -X "$1" -H "Authorization: Bearer $token" -H 'Content-Type: application/json' --data "${3:-}" "$2"; }
rm -f "$out"/step-* "$out"/sms-* "$out"/assets-*
for chapter in 1 2 3 4 5 6; do
  call POST "$base/__test/clock" '{"advance":90000}' >/dev/null
  doc="$(call PUT "$api/chapters/$chapter/start?$q" '{}')"
  n=0
  while [ "$(jq -r .status <<<"$doc")" = success ]; do
    printf '%s' "$doc" >"$out/step-$chapter-$(printf %02d $n).json"
    n=$((n + 1))
    [ "$n" -eq 1 ] && call GET "$api/chapters/current/assets?$q" >"$out/assets-$chapter.json"
    for npc in $(jq -r '[.payload.plan.elements[]? | select(.npc_id > 0) | .npc_id] | unique | .[]' <<<"$doc"); do
      [ -f "$out/sms-$chapter-$npc.json" ] || call GET "$api/chapters/current/sms/$npc?$q" >"$out/sms-$chapter-$npc.json"
    done
    [ "$(jq -r .payload.events.chapter.state <<<"$doc")" = completed ] && break
    if jq -e '[.payload.plan.elements[]? | select(.inputs.a1.label? // "" | length > 0)] | length > 0' <<<"$doc" >/dev/null; then
      doc="$(call PUT "$api/chapters/current/answer?value=1&$q" '{"inputs":{"1":"Ann Keeper"}}')"
    else
      doc="$(call PUT "$api/chapters/current/answer?value=1&$q" '{}')"
    fi
  done
  echo "chapter $chapter: $n steps ($(jq -c .errors <<<"$doc"))"
done
cp "$root/tests/story/fixtures/step_npc_end.json" "$out/fixture-npc-end.json"
ls "$out" | wc -l

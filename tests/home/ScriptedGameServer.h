/*
 * Turns each HTTP request into a plain Request, hands it to the test's script and sends back the
 * Reply it returns. The loopback server keeps the record of requests, and Requests and Count read
 * from it, starting at the mark ClearRequests last set.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "LoopbackServer.h"

namespace QuilloraTest {

// The scripted game server as the start-up and home tests write it: answers as a function of
// method and path; every request, error reports included, goes through the script.
class ScriptedGameServer {
public:
    struct Request {
        std::string method, path, query, body, authorization, idempotencyKey;
    };
    struct Reply {
        int status = 200;
        std::string body = R"({"status":"success","errors":[]})";
        std::string contentType = "application/json";
        bool drop = false;  // handled, but the answer is lost on the way (DropAnswer)
    };
    using Script = std::function<Reply(const Request&)>;

    ScriptedGameServer() : server_(/*reportsApart=*/false) {
        server_.SetAnswer([this](const httplib::Request& req, httplib::Response& res, int) {
            Script script;
            {
                // The script is copied under the lock and run after its release, so a slow script
                // does not hold up SetScript, and a replacement takes effect from the next
                // request.
                std::lock_guard lock(mutex_);
                script = script_;
            }
            const Reply reply = script ? script(ToRequest(req)) : Reply{};
            res.status = reply.status;
            // The script has already run by now, so whatever it counted or changed stands even
            // though the client gets no answer.
            if (reply.drop) DropAnswer(res);
            else res.set_content(reply.body, reply.contentType.c_str());
        });
    }

    void SetScript(Script s) {
        std::lock_guard lock(mutex_);
        script_ = std::move(s);
    }
    std::string Address() const { return server_.Address(); }
    std::vector<Request> Requests() const {
        std::vector<Request> out;
        for (const auto& seen : server_.Requests())
            if (seen.number >= cleared_)
                out.push_back({seen.method, seen.path, seen.query, seen.body, seen.Header("Authorization"),
                               seen.Header("Idempotency-Key")});
        return out;
    }
    // Requests whose path contains `part`.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& r : Requests())
            if (r.path.find(part) != std::string::npos) ++n;
        return n;
    }
    // Erases nothing: it moves the mark below which Requests leaves entries out.
    void ClearRequests() { cleared_ = static_cast<int>(server_.RequestCount()); }

private:
    static Request ToRequest(const httplib::Request& req) {
        // The query is cut from the raw target: "/a?b=1" gives "b=1", and a target without a
        // question mark gives an empty query.
        const auto q = req.target.find('?');
        return {req.method,
                req.path,
                q == std::string::npos ? "" : req.target.substr(q + 1),
                req.body,
                req.get_header_value("Authorization"),
                req.get_header_value("Idempotency-Key")};
    }

    LoopbackServer server_;
    mutable std::mutex mutex_;
    Script script_;
    int cleared_ = 0;
};

}  // namespace QuilloraTest

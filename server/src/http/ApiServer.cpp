/*
 * Sets up the HTTP side of the server: it binds addresses to the game services and gives the front
 * server its limits and threads. A typical API call passes through Info, which turns the address
 * and headers into a RequestInfo, then through a service, whose Reply is rendered in the envelope
 * by Send. The constructor registers the routes before it creates the front server over the same
 * router. Bind comes before Run, and the port it stores also serves BaseUrl as a last resort.
 */
#include "http/ApiServer.h"
#include "http/GameRoute.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "game/ReplayStore.h"
#include "game/ReportStore.h"
#include "http/AccountRoutes.h"
#include "http/DressUpRoutes.h"
#include "http/Envelope.h"
#include "http/OpsRoutes.h"
#include "http/RequestObserver.h"
#include "http/RewardRoutes.h"
#include "http/SupportRoutes.h"
#include "util/Languages.h"

namespace quillora::server::http {

using nlohmann::json;

namespace {

// Lets through only letters, digits and the signs of a host with a port, brackets for IPv6
// included. A header value therefore cannot carry a slash, a blank or a quote into the addresses
// BaseUrl builds. Empty text and more than 100 bytes are refused.
bool ValidHost(const std::string& host)
{
    if (host.empty() || host.size() > 100)
        return false;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '[' ||
                c == ']'))
            return false;
    return true;
}

// The whole text has to be a number that fits an int: "12" gives 12 and "-5" gives -5, while
// "12x", "+5", an empty text and an overflowing value give nothing.
std::optional<int> ParseInt(const std::string& s)
{
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Compares the ending only, as the language and domain stand before it. The body cap and the text
// for a 413 both rely on this test, so the two agree.
bool IsReportPath(const std::string& path)
{
    return path.ends_with("/analytics/error/report");
}

} // namespace

ApiServer::ApiServer(app::ServerApp& app, HttpOptions options)
    : app_(app), options_(std::move(options)), chapters_(app), accounts_(app), reports_(app)
{
    Routes();
    RequestObserver::Attach(router_, app_);
    if (options_.opsRoutes)
        OpsRoutes::Register(router_, app_);
    // Starts from a copy of the operator's front options, then overwrites the host, port, worker
    // count and body cap, so values set for those four in options_.front have no effect.
    EventServerOptions front = options_.front;
    front.host = options_.host;
    front.port = options_.port;
    front.workers = options_.threads;
    front.limits.maxBodyBytes = options_.maxBodyBytes;
    // Error reports have their own, smaller cap and shared pictures a larger one, checked while
    // the body arrives.
    front.bodyLimit = &ApiServer::BodyLimit;
    // Sign-in and sign-up wait on password hashing: they get their own threads.
    front.slowLane = [](const httplib::Request& req) {
        // The method test leaves signing out, a DELETE on the same address, off these threads.
        // Password recovery does not match either, since its address ends in "/password".
        return (req.method == "PUT" || req.method == "POST") && req.path.ends_with("/auth/basic");
    };
    // A player's step, chapter list and guest sign-in are short and never wait on anything
    // slow: they run on the loop that read them.
    front.inlineLane = [](const httplib::Request& req) {
        // "/chapters/" also covers the grouped list, the assets and the sms calls. Whatever is
        // added under that path will run on the loop too, where a slow handler would hold up the
        // other connections it serves.
        const std::string& p = req.path;
        return p.find("/chapters/") != std::string::npos || p.ends_with("/auth/guest") || p.ends_with("/configuration");
    };
    front_ = std::make_unique<EventServer>(router_, std::move(front));
}

// Judges by path and method alone, since it is asked before the body is complete. Whatever is not
// a report goes to AccountRoutes, whose 0 stands for the common cap.
size_t ApiServer::BodyLimit(const httplib::Request& req)
{
    if (IsReportPath(req.path))
        return game::ReportStore::MAX_REPORT_BYTES;
    return AccountRoutes::BodyLimit(req);
}

// Stops the front server while the services that its handlers use still exist.
ApiServer::~ApiServer()
{
    Stop();
}

// Keeps the port for BaseUrl and leaves the reason for a failure in bindError_.
int ApiServer::Bind()
{
    port_ = front_->Bind(bindError_);
    return port_;
}

bool ApiServer::Run()
{
    return front_->Run();
}

void ApiServer::Stop()
{
    if (front_)
        front_->Stop();
}

// Gathers what the services need to know about a call. It refuses nothing: an unusable token or
// key is left out, and the service that needs one decides what follows.
game::RequestInfo ApiServer::Info(const httplib::Request& req) const
{
    game::RequestInfo info;
    // The first capture of an API route is the language; a code that is not known falls back to
    // en-US. With no capture at all, the language keeps the default of RequestInfo.
    if (req.matches.size() > 1) {
        std::string lang = util::LanguageFromShortCode(req.matches[1].str());
        info.language = lang.empty() ? "en-US" : lang;
    }
    info.baseUrl = BaseUrl(req);
    const std::string auth = req.get_header_value("Authorization");
    const std::string bearer = "Bearer ";
    // The prefix is 7 characters long and the header must stay under 512, so a token has between 1
    // and 504 characters.
    if (auth.size() > bearer.size() && auth.compare(0, bearer.size(), bearer) == 0 && auth.size() < 512)
        info.token = auth.substr(bearer.size());
    info.clientAddress = req.remote_addr;
    const std::string key = req.get_header_value("Idempotency-Key");
    // A key that fails the check counts as no key at all, and the call goes on without it.
    if (game::ReplayStore::ValidKey(key))
        info.idempotencyKey = key;
    return info;
}

// Finds the start of the absolute addresses put into replies. The configured public address wins
// outright; next come the forwarded headers of a named proxy, then the Host header, and last the
// address the server was set to listen on. For example, a named proxy that forwards "https" and
// "play.example" yields those two joined, whatever Host says.
std::string ApiServer::BaseUrl(const httplib::Request& req) const
{
    if (!options_.publicUrl.empty())
        return options_.publicUrl;
    std::string scheme = "http";
    std::string host = req.get_header_value("Host");
    // Forwarded headers are believed only from the proxies the operator named:
    // anyone else could point players' pictures at a host of their choosing.
    const auto& proxies = options_.trustedProxies;
    if (std::find(proxies.begin(), proxies.end(), req.remote_addr) != proxies.end()) {
        std::string proto = req.get_header_value("X-Forwarded-Proto");
        // Only these two schemes are taken; any other value leaves "http" in place.
        if (proto == "https" || proto == "http")
            scheme = proto;
        std::string forwarded = req.get_header_value("X-Forwarded-Host");
        // Several proxies in a row can produce a list, of which the first entry is kept:
        // "a.example, b.example" becomes "a.example". Without a comma find returns npos, and the
        // whole value stays.
        forwarded = forwarded.substr(0, forwarded.find(','));
        if (ValidHost(forwarded))
            host = forwarded;
    }
    // Covers a missing Host header as well as a malformed one, since empty text fails the test
    // too.
    if (!ValidHost(host))
        host = options_.host + ":" + std::to_string(port_);
    return scheme + "://" + host;
}

// Writes a Reply to the response. The reply is taken by value because its payload is changed here
// and then moved into the envelope.
void ApiServer::Send(httplib::Response& res, game::Reply reply) const
{
    // Tells the request observer which avatar this call was about.
    if (reply.avatar)
        RequestObserver::NoteAvatar(reply.avatar->id);
    res.status = reply.status;
    // The code is added inside the payload, so a payload held as text is first parsed back into
    // JSON and the text cleared. Without a code, the text goes to Render as it is.
    if (!reply.code.empty() && !reply.payloadText.empty()) {
        reply.payload = json::parse(reply.payloadText, nullptr, false);
        reply.payloadText.clear();
    }
    // Only an object can take a named member; for any other payload the code is not added here.
    if (!reply.code.empty() && reply.payload.is_object())
        reply.payload["code"] = reply.code;
    res.set_content(Envelope::Render(std::move(reply), app_.Config().SessionAds()), JSON_TYPE);
}

// Registers the addresses and the handlers for errors and exceptions. The handlers capture `this`,
// so the server object has to stay in place for as long as the router can call them.
void ApiServer::Routes()
{
    auto& s = router_;
    const std::string domain = app_.Domain();
    auto& messages = app_.Messages();

    // Wraps a handler: checks the domain and answers bad input in the envelope.
    auto api = [this, domain, &messages](auto handler) {
        return [this, domain, &messages, handler](const httplib::Request& req, httplib::Response& res) {
            game::RequestInfo info = Info(req);
            // The common prefix captures the language and then the domain, so a route's own
            // captures start at matches[3]. A foreign domain is answered like an unknown address,
            // before the handler runs.
            if (req.matches.size() < 3 || req.matches[2].str() != domain) {
                res.status = 404;
                res.set_content(Envelope::Error(messages.Get("NOT_FOUND", info.language)), JSON_TYPE);
                return;
            }
            handler(req, res, info);
        };
    };
    auto badRequest = [this, &messages](httplib::Response& res, const game::RequestInfo& info, const char* key) {
        game::Reply r;
        r.status = 400;
        r.errors.push_back(messages.Get(key, info.language));
        Send(res, r);
    };
    // Bodies are optional JSON objects; anything else is refused.
    auto parseBody = [](const httplib::Request& req, json& out) {
        // An empty body counts as {}, so handlers can look up members without a separate case for
        // it.
        if (req.body.empty()) {
            out = json::object();
            return true;
        }
        // With exceptions off, broken text comes back as a discarded value and gives false here,
        // as an array or a bare value does.
        out = json::parse(req.body, nullptr, false);
        return !out.is_discarded() && out.is_object();
    };

    s.Get(Route("configuration"), api([this](const httplib::Request&, httplib::Response& res, const game::RequestInfo&) {
        game::Reply r;
        r.payload = app_.Config().ConfigurationPayload();
        Send(res, r);
    }));

    s.Get(Route(R"(localizations/([A-Za-z]{2}(?:-[A-Za-z]{2})?)/file/app\.json)"),
        api([this](const httplib::Request& req, httplib::Response& res, const game::RequestInfo&) {
            std::string lang = util::LanguageFromShortCode(req.matches[3].str());
            // A language that is not known gets the en-US file, not an error.
            res.set_content(app_.LanguageFile(lang.empty() ? "en-US" : lang), JSON_TYPE);
        }));

    s.Post(Route("auth/guest"), api([this](const httplib::Request& req, httplib::Response& res, const game::RequestInfo& info) {
        // The values are matched to the members of DeviceIds by position, so their order has to
        // follow that struct. A parameter the client left out arrives as an empty string.
        game::DeviceIds ids {req.get_param_value("adId"), req.get_param_value("udid"), req.get_param_value("device_id"),
            req.get_param_value("gameCenterId")};
        Send(res, accounts_.Guest(info, ids));
    }));

    // Fills c from the body. On false the refusal has already been written to res, so the caller
    // has nothing left to send. The three values are passed on unjudged: what counts as an
    // acceptable address or password is left to accounts_.
    auto credentials = [parseBody, badRequest](
                           const httplib::Request& req, httplib::Response& res, const game::RequestInfo& info, game::Credentials& c) {
        json body;
        if (!parseBody(req, body)) {
            badRequest(res, info, "BAD_JSON");
            return false;
        }
        c.email = StringMember(body, "email");
        c.password = StringMember(body, "password");
        c.username = StringMember(body, "username");
        return true;
    };
    s.Post(
        Route("auth/basic"), api([this, credentials](const httplib::Request& req, httplib::Response& res, const game::RequestInfo& info) {
            game::Credentials c;
            if (credentials(req, res, info, c))
                Send(res, accounts_.SignUp(info, c));
        }));
    s.Put(Route("auth/basic"), api([this, credentials](const httplib::Request& req, httplib::Response& res, const game::RequestInfo& info) {
        game::Credentials c;
        if (credentials(req, res, info, c))
            Send(res, accounts_.SignIn(info, c, req.get_param_value("force") == "1"));
    }));
    s.Delete(Route("auth/basic"), api([this](const httplib::Request&, httplib::Response& res, const game::RequestInfo& info) {
        Send(res, accounts_.SignOut(info));
    }));
    s.Get(Route("avatars/current/chapters/all/grouped"),
        api([this](const httplib::Request&, httplib::Response& res, const game::RequestInfo& info) { Send(res, chapters_.Groups(info)); }));

    // Builds the handler for both starting and restarting; the flag is fixed when the route is
    // registered, not read from the request.
    auto chapterCall = [this, parseBody, badRequest](bool restart) {
        return [this, parseBody, badRequest, restart](const httplib::Request& req, httplib::Response& res, const game::RequestInfo& info) {
            json body;
            if (!parseBody(req, body))
                return badRequest(res, info, "BAD_JSON");
            // The route admits at most nine digits, and 999,999,999 fits an int, so a matched id
            // converts.
            auto id = ParseInt(req.matches[3].str());
            if (!id)
                return badRequest(res, info, "CHAPTER_NOT_FOUND");
            Send(res, restart ? chapters_.Restart(info, *id) : chapters_.Start(info, *id));
        };
    };
    s.Put(Route(R"(chapters/(\d{1,9})/start)"), api(chapterCall(false)));
    s.Put(Route(R"(chapters/(\d{1,9})/restart)"), api(chapterCall(true)));

    s.Put(Route("chapters/current/answer"),
        api([this, parseBody, badRequest](const httplib::Request& req, httplib::Response& res, const game::RequestInfo& info) {
            json body;
            if (!parseBody(req, body))
                return badRequest(res, info, "BAD_JSON");
            // An answer without a value counts as 1. A value that is present but is no whole
            // number is refused, not replaced by that default.
            int value = 1;
            if (req.has_param("value")) {
                auto v = ParseInt(req.get_param_value("value"));
                if (!v)
                    return badRequest(res, info, "INVALID_ANSWER");
                value = *v;
            }
            // Stays unset when the body has no "inputs", so Answer can tell "nothing typed" from
            // an empty text. Once "inputs" is there, it has to be an object with a string under
            // "1".
            std::optional<std::string> typed;
            if (body.contains("inputs")) {
                const auto& inputs = body["inputs"];
                if (!inputs.is_object() || !inputs.contains("1") || !inputs["1"].is_string())
                    return badRequest(res, info, "INPUT_INVALID");
                typed = inputs["1"].get<std::string>();
            }
            Send(res, chapters_.Answer(info, value, typed));
        }));
    // Registered only when devRoutes is set; otherwise the address does not exist for clients.
    if (options_.devRoutes)
        s.Put(Route(R"(chapters/(\d{1,9})/from)"),
            api([this, parseBody, badRequest](const httplib::Request& req, httplib::Response& res, const game::RequestInfo& info) {
                json body;
                // The type of "label" is checked here because body.value() below throws when a
                // member cannot be converted to the default's type.
                if (!parseBody(req, body) || (body.contains("label") && !body["label"].is_string()))
                    return badRequest(res, info, "BAD_JSON");
                auto id = ParseInt(req.matches[3].str());
                Send(res,
                    chapters_.StartFrom(info, id.value_or(0), body.value("label", std::string()), body.value("variables", json::object())));
            }));
    s.Get(Route("chapters/current/assets"),
        api([this](const httplib::Request&, httplib::Response& res, const game::RequestInfo& info) { Send(res, chapters_.Assets(info)); }));
    s.Get(Route(R"(chapters/current/sms/(\d{1,9}))"),
        api([this](const httplib::Request& req, httplib::Response& res, const game::RequestInfo& info) {
            Send(res, chapters_.Sms(info, ParseInt(req.matches[3].str()).value_or(0)));
        }));
    s.Get(Route("rewards/current/chapter"), api([this](const httplib::Request&, httplib::Response& res, const game::RequestInfo& info) {
        Send(res, chapters_.ChapterReward(info));
    }));

    // The route groups kept elsewhere get Info and Send as callbacks, so they read requests and
    // render replies just as the routes above do.
    DressUpRoutes::Register(
        s, app_, [this](const httplib::Request& r) { return Info(r); },
        [this](httplib::Response& r, game::Reply p) { Send(r, std::move(p)); });

    RegisterRewardRoutes(
        s, app_, [this](const httplib::Request& q) { return Info(q); },
        [this](httplib::Response& r, game::Reply p) { Send(r, std::move(p)); });
    // The body goes on as raw text, without parseBody, so a report that is not valid JSON still
    // reaches reports_.
    s.Post(Route("analytics/error/report"), api([this](const httplib::Request& req, httplib::Response& res, const game::RequestInfo& info) {
        Send(res, reports_.Submit(info, req.body));
    }));

    // A failure here does not stop the server: the reason is printed and the remaining routes are
    // still registered.
    if (std::string e; !RegisterSupportRoutes(s, app_,
            {[this](const httplib::Request& q) { return Info(q); }, [this](httplib::Response& r, game::Reply p) { Send(r, std::move(p)); }},
            e))
        std::cerr << "support routes are off: " << e << "\n";
    // Assets are served without the domain check or a session. The address has no language in it,
    // so the error text is in en-US.
    s.Get(R"(/assets/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        const content::Asset* asset = app_.Assets().Find(req.matches[1].str());
        if (!asset) {
            res.status = 404;
            res.set_content(Envelope::Error(app_.Messages().Get("NOT_FOUND", "en-US")), JSON_TYPE);
            return;
        }
        auto bytes = asset->bytes;
        // Clients and shared caches may keep an asset for 86400 seconds, one day, so a changed
        // file under the same name can take that long to show.
        res.set_header("Cache-Control", "public, max-age=86400");
        res.set_content(*bytes, asset->contentType.c_str());
    });

    AccountRoutes::Register(s, app_, accounts_,
        {[this](const httplib::Request& r) { return Info(r); }, [this](httplib::Response& r, game::Reply y) { Send(r, std::move(y)); }});

    // Bound only when testClock is set. It moves the clock that the services ask for the time, so
    // the effect reaches every player and not just the caller.
    if (options_.testClock) {
        s.Post("/__test/clock", [this, parseBody](const httplib::Request& req, httplib::Response& res) {
            json body;
            bool ok = parseBody(req, body);
            // "now" sets the clock and "advance" moves it. If both are sent, "now" wins; with
            // neither as an integer the call counts as failed.
            if (ok && body.contains("now") && body["now"].is_number_integer())
                app_.Clock().Set(body["now"].get<std::int64_t>());
            else if (ok && body.contains("advance") && body["advance"].is_number_integer())
                app_.Clock().Advance(body["advance"].get<std::int64_t>());
            else
                ok = false;
            res.status = ok ? 200 : 400;
            game::Reply r;
            if (!ok)
                r.errors.push_back("send {\"now\": unix_seconds} or {\"advance\": seconds}");
            r.payload = json {{"now", app_.Clock().Now()}};
            Send(res, r);
        });
    }

    s.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        // The single codes have to stand before the range: tested after >= 500, a 503 would read
        // as a general server error. A 413 is split by path because reports have a cap of their
        // own. Whatever matches nothing, such as 405, becomes BAD_REQUEST.
        const char* key = res.status == 404 ? "NOT_FOUND"
            : res.status == 413             ? (IsReportPath(req.path) ? "REPORT_TOO_LARGE" : "BODY_TOO_LARGE")
            : res.status == 408             ? "REQUEST_TIMEOUT"
            : res.status == 503             ? "SERVER_BUSY"
            : res.status >= 500             ? "SERVER_ERROR"
                                            : "BAD_REQUEST";
        res.set_content(Envelope::Error(app_.Messages().Get(key, "en-US")), JSON_TYPE);
    });
    // The cause goes to the error stream with the method and path, while the client gets a general
    // text only.
    s.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            // Rethrowing is the way to look inside an exception_ptr. Something thrown that is no
            // std::exception is caught as well and stays "unknown".
            if (ep)
                std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::cerr << "error in " << req.method << " " << req.path << ": " << what << "\n";
        res.status = 500;
        res.set_content(Envelope::Error(app_.Messages().Get("SERVER_ERROR", "en-US")), JSON_TYPE);
    });
}

} // namespace quillora::server::http

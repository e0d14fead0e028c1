/*
 * Binds the account addresses to the services behind them. Register builds one AccountState, which
 * the route handlers share, and wraps the API handlers so that the domain and the JSON body are
 * checked before a service is called. Their replies go out through the helper's send. The picture
 * download stays outside that wrapper: it reads no session and answers with the image bytes.
 * BodyLimit has to recognise the very address Register binds for uploads, so both use UPLOAD_PATH.
 */
#include "http/AccountRoutes.h"
#include "http/GameRoute.h"

#include <charconv>
#include <regex>

#include "app/Logger.h"
#include "game/AccountDeletion.h"
#include "game/PasswordRecovery.h"
#include "game/SharedPictures.h"
#include "game/SocialIdentity.h"
#include "game/SocialSignIn.h"
#include "game/UsernameService.h"
#include "http/Envelope.h"

namespace quillora::server::http {

using nlohmann::json;

namespace {

constexpr const char* UPLOAD_PATH = R"(assets/(\d{1,9})/shared)";

// Gives 0 unless the whole text is a number that fits: "12" gives 12, while "12a" and an empty
// text give 0. The comparison with the end of the text is what catches trailing characters.
std::int64_t ParseId(const std::string& s)
{
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

// Holds the settings and services that the account routes use. Members are built in the order they
// are declared, whatever the initializer list says: settings comes first because the mail sender
// and several services are built from it, and mail and identity come before recovery and social,
// which are handed them. Keep that order when adding a member.
struct AccountState {
    AccountState(app::ServerApp& app, game::AccountService& accounts)
        : settings(app.Accounts()), mail(mail::MailSender::Create(settings.mail)), recovery(app, settings, *mail),
          social(app, accounts, identity), usernames(app, settings), deletion(app), pictures(app, settings)
    {
        std::string error;
        // A key that fails to load is logged and start-up goes on; with no key file set, the load
        // is skipped without a warning.
        if (!settings.identityPublicKeyFile.empty() && !identity.LoadPublicKey(settings.identityPublicKeyFile, error))
            app::Logger::Instance().Log(app::Logger::Level::Warn, "social sign-in waits for its key", {{"error", error}});
    }
    game::AccountSettings settings;
    std::unique_ptr<mail::MailSender> mail;
    game::SocialIdentity identity;
    game::PasswordRecovery recovery;
    game::SocialSignIn social;
    game::UsernameService usernames;
    game::AccountDeletion deletion;
    game::SharedPictures pictures;
};

} // namespace

// Base64 writes 4 characters for every 3 bytes, hence the factor: a picture limit of 3,000,000
// bytes would give 4,000,000 + 4096 = 4,004,096. Other methods on the same address keep the common
// cap.
size_t AccountRoutes::BodyLimit(const httplib::Request& req)
{
    // Static, so the pattern is compiled once and not at every request.
    static const std::regex upload(Route(UPLOAD_PATH));
    if (req.method != "POST" || !std::regex_match(req.path, upload))
        return 0;
    // Base64 of the largest picture accepted, and room for the JSON around it.
    return game::AccountSettings {}.maxPictureBytes / 3 * 4 + 4096;
}

void AccountRoutes::Register(Router& s, app::ServerApp& app, game::AccountService& accounts, AccountRouteHelpers h)
{
    // Each handler that captures this pointer shares ownership, so the services outlive this call
    // and last until the last such route is gone.
    auto state = std::make_shared<AccountState>(app, accounts);
    const std::string domain = app.Domain();

    // Checks the domain, reads the JSON body (optional object) and hands over.
    auto api = [h, domain, &app](auto handler) {
        return [h, domain, &app, handler](const httplib::Request& req, httplib::Response& res) {
            game::RequestInfo info = h.info(req);
            // Captures 1 and 2 belong to the route's common prefix, the second being the domain,
            // so an address's own captures start at matches[3].
            if (req.matches.size() < 3 || req.matches[2].str() != domain) {
                res.status = 404;
                res.set_content(Envelope::Error(app.Messages().Get("NOT_FOUND", info.language)), JSON_TYPE);
                return;
            }
            json body = json::object();
            if (!req.body.empty()) {
                // The last argument turns exceptions off: broken text comes back as a discarded
                // value, and is refused together with arrays and bare values.
                body = json::parse(req.body, nullptr, false);
                if (body.is_discarded() || !body.is_object()) {
                    game::Reply r;
                    r.status = 400;
                    r.errors.push_back(app.Messages().Get("BAD_JSON", info.language));
                    return h.send(res, std::move(r));
                }
            }
            h.send(res, handler(req, info, body));
        };
    };

    s.Post(Route("auth/basic/password"), api([state](const httplib::Request& req, const game::RequestInfo& info, const json& body) {
        return state->recovery.Request(info, req.remote_addr, StringMember(body, "email"));
    }));
    s.Put(Route("auth/basic/password"), api([state](const httplib::Request& req, const game::RequestInfo& info, const json& body) {
        return state->recovery.Reset(
            info, req.remote_addr, StringMember(body, "email"), StringMember(body, "code"), StringMember(body, "password"));
    }));

    s.Put(Route("auth/facebook"), api([state](const httplib::Request&, const game::RequestInfo& info, const json& body) {
        return state->social.Login(info, StringMember(body, "accessToken"));
    }));
    // One handler serves both PUT and POST. `force` is read from the query, not the body, and
    // nothing but "1" sets it.
    auto link = [state](const httplib::Request& req, const game::RequestInfo& info, const json& body) {
        return state->social.Link(info, StringMember(body, "accessToken"), req.get_param_value("force") == "1");
    };
    s.Put(Route("users/facebook/guest"), api(link));
    s.Post(Route("users/facebook/guest"), api(link));

    s.Get(Route(R"(avatars/(\d{1,9})/username)"), api([state](const httplib::Request& req, const game::RequestInfo& info, const json&) {
        return state->usernames.Get(info, ParseId(req.matches[3].str()));
    }));
    s.Put(
        Route(R"(avatars/(\d{1,9})/username)"), api([state](const httplib::Request& req, const game::RequestInfo& info, const json& body) {
            return state->usernames.Change(info, ParseId(req.matches[3].str()), StringMember(body, "username"));
        }));

    s.Delete(Route("avatars/current/games/current"),
        api([state](const httplib::Request&, const game::RequestInfo& info, const json&) { return state->deletion.DeleteThisGame(info); }));
    s.Delete(Route("avatars/current/games/all"),
        api([state](const httplib::Request&, const game::RequestInfo& info, const json&) { return state->deletion.DeleteAllGames(info); }));

    s.Post(Route(UPLOAD_PATH), api([state](const httplib::Request& req, const game::RequestInfo& info, const json& body) {
        return state->pictures.Upload(info, ParseId(req.matches[3].str()), StringMember(body, "image"));
    }));
    // This address is not built with Route, so its first capture is already the picture's name:
    // exactly 32 lowercase hex digits. It carries no language either, which is why the error text
    // is in a fixed one.
    s.Get(R"(/shared/([0-9a-f]{32})\.jpg)", [state, &app](const httplib::Request& req, httplib::Response& res) {
        auto jpeg = state->pictures.Find(req.matches[1].str());
        if (!jpeg) {
            res.status = 404;
            res.set_content(Envelope::Error(app.Messages().Get("NOT_FOUND", "en-US")), JSON_TYPE);
            return;
        }
        // 86400 seconds are one day: a cache may go on showing a picture that long after it is
        // gone from here.
        res.set_header("Cache-Control", "public, max-age=86400");
        // Makes browsers keep to the declared image type instead of guessing one from the bytes.
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_content(*jpeg, "image/jpeg");
    });
}

} // namespace quillora::server::http

/*
 * Binds the dress-up shop's addresses and the signed advert callback to one DressUpService.
 * Register builds a shared state of catalogue, service and callback key, which the handlers keep
 * alive. Shop requests pass through a wrapper that checks the game domain, then a handler that
 * validates its input and returns a Reply for the send function. The callback skips that path: it
 * checks a signature, records a grant and writes its own short JSON.
 */
#include "http/DressUpRoutes.h"
#include "http/GameRoute.h"

#include "game/RewardService.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sodium.h>

#include "game/DressUpCatalogue.h"
#include "game/DressUpService.h"
#include "http/Envelope.h"

namespace quillora::server::http {

using nlohmann::json;

namespace {

// The whole text must be one decimal number: "12" gives 12, while "12x" stops before the end and
// gives nothing, as do an empty text and an overflow. Negative numbers pass, so callers check the
// range themselves.
std::optional<long long> ParseNumber(const std::string& s)
{
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Accepts 8 to 64 ASCII letters, digits, hyphens or underscores. The ranges are spelled out, so
// the locale has no say.
bool TransactionIdValid(const std::string& id)
{
    if (id.size() < 8 || id.size() > 64)
        return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// A list of item ids, or nothing when the member is not one.
std::optional<std::vector<int>> Ids(const json& body, const char* key)
{
    // A missing member yields an empty list, which is valid; a member that is null or another
    // non-array yields nothing.
    std::vector<int> ids;
    if (!body.contains(key))
        return ids;
    if (!body[key].is_array())
        return std::nullopt;
    for (const auto& v : body[key]) {
        if (!v.is_number_integer())
            return std::nullopt;
        long long n = v.get<long long>();
        // The upper bound keeps the cast to int below from overflowing. One bad element rejects
        // the whole list.
        if (n <= 0 || n > 1000000000)
            return std::nullopt;
        ids.push_back(static_cast<int>(n));
    }
    return ids;
}

struct State {
    // Declared before the service that is built from it, so it is destroyed after it.
    game::DressUpCatalogue catalogue;
    std::unique_ptr<game::DressUpService> service;
    std::string callbackKey;
};

} // namespace

std::string DressUpRoutes::Sign(const std::string& key, const std::string& message)
{
    // An empty result means "cannot sign"; the callback handler tests for it and refuses.
    if (key.empty())
        return {};
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state st;
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    crypto_auth_hmacsha256_final(&st, mac);
    // Two digits for each of the 32 bytes plus the terminating zero: 65 characters.
    char hex[sizeof mac * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

void DressUpRoutes::Register(Router& server, app::ServerApp& app, InfoFn info, SendFn send)
{
    auto state = std::make_shared<State>();
    std::string error;
    const auto path = (std::filesystem::path(app.ContentDir()) / "dressup.json").string();
    // A failed load is logged but does not stop the server; the routes below are registered all
    // the same.
    if (!state->catalogue.Load(path, error))
        std::cerr << "the dress-up shop is closed: " << error << "\n";
    state->service = std::make_unique<game::DressUpService>(app, state->catalogue);
    state->callbackKey = app.AdsCallbackKey();

    const std::string domain = app.Domain();
    auto api = [&app, info, send, domain, state](auto handler) {
        return [&app, info, send, domain, state, handler](const httplib::Request& req, httplib::Response& res) {
            game::RequestInfo ri = info(req);
            // The second capture of the route pattern must equal the configured domain. The size
            // test comes first so that the index is valid.
            if (req.matches.size() < 3 || req.matches[2].str() != domain) {
                res.status = 404;
                res.set_content(Envelope::Error(app.Messages().Get("NOT_FOUND", ri.language)), JSON_TYPE);
                return;
            }
            send(res, handler(req, *state->service, ri));
        };
    };
    // Builds a 400 reply in the player's language; it goes out through send like any service
    // reply.
    auto refuse = [&app](const game::RequestInfo& ri, const char* key) {
        game::Reply r;
        r.status = 400;
        r.errors.push_back(app.Messages().Get(key, ri.language));
        return r;
    };
    auto route = [](const char* p) { return std::string(BASE) + p; };
    using Req = const httplib::Request&;
    using Svc = game::DressUpService&;
    using Info = const game::RequestInfo&;

    server.Get(route("items/all/shop"), api([](Req, Svc s, Info ri) { return s.Shop(ri); }));
    server.Get(route("items/all/categories"), api([](Req, Svc s, Info ri) { return s.Categories(ri); }));
    server.Get(route("items/all/dressing"), api([](Req, Svc s, Info ri) { return s.Owned(ri); }));
    server.Get(route("items/current/avatars"), api([](Req, Svc s, Info ri) { return s.Current(ri); }));
    server.Post(route("items/all/dressing"), api([refuse](Req req, Svc s, Info ri) {
        // A missing item arrives as an empty text and so fails to parse. With item=12 and
        // rewardVideo=1 the call becomes Buy(ri, 12, true).
        auto item = ParseNumber(req.get_param_value("item"));
        const std::string video = req.has_param("rewardVideo") ? req.get_param_value("rewardVideo") : "0";
        if (!item || *item <= 0 || *item > 1000000000)
            return refuse(ri, "ITEM_NOT_FOUND");
        if (video != "0" && video != "1")
            return refuse(ri, "BAD_REQUEST");
        return s.Buy(ri, static_cast<int>(*item), video == "1");
    }));
    server.Put(route("items/all/dressup"), api([refuse](Req req, Svc s, Info ri) {
        // Parsing without exceptions marks bad JSON as discarded. An empty body counts as an empty
        // object, so Save then receives two empty lists.
        json body = req.body.empty() ? json::object() : json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return refuse(ri, "BAD_JSON");
        auto bodies = Ids(body, "bodies");
        auto dressup = Ids(body, "dressup");
        if (!bodies || !dressup)
            return refuse(ri, "OUTFIT_INVALID");
        return s.Save(ri, *bodies, *dressup);
    }));

    server.Get(CALLBACK_PATH, [state](const httplib::Request& req, httplib::Response& res) {
        const std::string avatar = req.get_param_value("avatar_id");
        const std::string placement = req.get_param_value("placement");
        const std::string transaction = req.get_param_value("transaction_id");
        const std::string signature = req.get_param_value("signature");
        auto id = ParseNumber(avatar);
        // The signed text is rebuilt in this fixed order, whatever the order in the query.
        const std::string expected =
            Sign(state->callbackKey, "avatar_id=" + avatar + "&placement=" + placement + "&transaction_id=" + transaction);
        const bool knownPlace = placement == game::DressUpService::VIDEO_PLACEMENT || game::RewardService::ValidPlacement(placement);
        // The order matters: id is tested before it is read, and the lengths are compared before
        // sodium_memcmp, which reads expected.size() bytes from both sides in constant time.
        bool valid = id && *id > 0 && TransactionIdValid(transaction) && knownPlace && !expected.empty() &&
            signature.size() == expected.size() && sodium_memcmp(signature.data(), expected.data(), expected.size()) == 0;
        if (!valid) {
            res.status = 403;
            res.set_content(json {{"status", "refused"}}.dump(), JSON_TYPE);
            return;
        }
        // A replayed confirmation is answered as accepted but grants nothing more.
        if (state->service->RecordGrant(*id, transaction, placement) == game::DressUpService::GrantResult::DailyCapReached) {
            // Just the daily cap is reported as a failure here; other results of RecordGrant fall
            // through to success.
            res.status = 429;
            res.set_content(json {{"status", "limit_reached"}}.dump(), JSON_TYPE);
            return;
        }
        res.set_content(json {{"status", "success"}}.dump(), JSON_TYPE);
    });
}

} // namespace quillora::server::http

/*
 * Builds the promotion answers for one game, whose name and links are the constants below, and
 * pays the reward for installing it. IncentiveGame and ClaimIncentive share the claim record in
 * RewardStore: once a claim is committed, the offer comes back as null. The amount comes from the
 * configuration through InstallReward. PromoteDetails is the one handler that also answers without
 * a sign-in.
 */
#include "game/PromoteService.h"

#include "game/AccountStore.h"
#include "game/RewardStore.h"
#include "game/SessionGuard.h"

namespace quillora::server::game {

using nlohmann::json;

namespace {

constexpr const char* GAME_NAME = "Lanterns of Vey";
constexpr const char* GAME_BASELINE = "A harbour town, a missing keeper, your choices.";
constexpr const char* STORE_ANDROID = "market://details?id=org.quillora.lanterns";
constexpr const char* STORE_IOS = "https://apps.example.org/lanterns-of-vey";
constexpr int DEFAULT_INSTALL_REWARD = 3;

} // namespace

std::string PromoteService::AssetUrl(const RequestInfo& req, const char* file) const
{
    return req.baseUrl + "/assets/art/promote/" + file;
}

// Walks the configuration by pointer, one key at a time. Each level is checked first, because
// reading a missing key from a const json is undefined. A whole number above zero is used, so 5
// gives 5, while 0, 2.5, the text "5" or a missing level all give the default of 3.
int PromoteService::InstallReward() const
{
    const json& c = app_.Config().ConfigurationPayload();
    const json* v = &c;
    for (const char* key : {"game", "ux", "plugins", "rewards", "incentive", "download"}) {
        if (!v->is_object() || !v->contains(key))
            return DEFAULT_INSTALL_REWARD;
        v = &(*v)[key];
    }
    return v->is_number_integer() && v->get<int>() > 0 ? v->get<int>() : DEFAULT_INSTALL_REWARD;
}

Reply PromoteService::IncentiveGame(const RequestInfo& req)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    const bool claimed = RewardStore::IncentiveClaimed(s, player->avatar.id, GAME_ID);
    s.Commit();
    // Stays JSON null when the reward has been claimed, so the `game` member is present either
    // way.
    json game = nullptr;
    if (!claimed)
        game = {{"id", GAME_ID}, {"icon", AssetUrl(req, "icon.png")}, {"name", GAME_NAME}, {"excerpt", GAME_BASELINE},
            {"url", {{"android", STORE_ANDROID}, {"ios", STORE_IOS}, {"tracking", ""}}}};
    reply.payload = {{"game", game}};
    return reply;
}

Reply PromoteService::ClaimIncentive(const RequestInfo& req, int gameId)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    if (gameId != GAME_ID) {
        reply.status = 404;
        reply.errors.push_back(app_.Messages().Get("NOT_FOUND", req.language));
        return reply;
    }
    Avatar& avatar = player->avatar;
    const int reward = InstallReward();
    // The claim is recorded before any energy is added, so a second request stops here. Claim and
    // energy share one commit and are kept or lost together.
    if (!RewardStore::ClaimIncentiveOnce(s, avatar.id, gameId, app_.Clock().Now())) {
        reply.status = 400;
        reply.errors.push_back(app_.Messages().Get("INCENTIVE_ALREADY_CLAIMED", req.language));
        return reply;
    }
    // No ceiling is applied here: 4 daily energy and a reward of 3 give 7.
    avatar.energyDaily += reward;
    AccountStore::SaveAvatar(s, avatar);
    if (!s.Commit()) {
        // Clears the avatar so the failure answer carries no balance.
        reply.avatar.reset();
        reply.status = 500;
        reply.errors.push_back(app_.Messages().Get("SERVER_ERROR", req.language));
        return reply;
    }
    reply.avatar = avatar;
    reply.payload = {{"reward", reward}};
    return reply;
}

Reply PromoteService::PromoteDetails(const RequestInfo& req)
{
    Reply reply;
    if (!req.token.empty()) {
        // A signed-in caller also gets its session block; a stale token is not an error here.
        Reply probe;
        // The guard writes its refusal into `probe`, which is dropped, so `reply` keeps its own
        // status and errors.
        auto [s, player] = SessionGuard::Begin(app_, req, probe);
        if (player)
            reply.avatar = player->avatar;
        s.Commit();
    }
    reply.payload = {{"type", "game"},
        {"item",
            {{"name", GAME_NAME}, {"logo", AssetUrl(req, "logo.png")}, {"button", app_.Messages().Get("PROMOTE_DISCOVER", req.language)},
                {"url", STORE_ANDROID}, {"asset", {{"src", AssetUrl(req, "back.jpg")}, {"type", "image"}}},
                {"store", {{"android", STORE_ANDROID}, {"ios", STORE_IOS}}}}}};
    return reply;
}

Reply PromoteService::PromoteVideo(const RequestInfo& req)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    s.Commit();
    reply.payload = {{"id", GAME_ID}, {"name", GAME_NAME}, {"baseline", GAME_BASELINE}, {"icon", AssetUrl(req, "icon.png")},
        {"video", AssetUrl(req, "promo.mp4")}, {"links", {{"android", STORE_ANDROID}, {"ios", STORE_IOS}}}};
    return reply;
}

} // namespace quillora::server::game

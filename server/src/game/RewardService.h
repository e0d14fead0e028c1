#pragma once

#include <functional>

#include <string>

#include "app/ServerApp.h"
#include "game/Reply.h"

namespace quillora::server::game {

// The free-energy screen's rewards: the daily calendar chest, the day's energy packs, the
// coins chest and the rewarded-video grants that the video rewards need. Each call is one
// transaction: the player's counters and the reward's state change together or not at all.
class RewardService {
public:
    explicit RewardService(app::ServerApp& app) : app_(app) { }

    // The placements of the free-energy screen a grant may be recorded for.
    static bool ValidPlacement(const std::string& placement);

    Reply Calendar(const RequestInfo& req, std::int64_t avatarId);
    Reply ClaimCalendar(const RequestInfo& req, std::int64_t avatarId, bool withVideo);
    Reply FreePaList(const RequestInfo& req);
    Reply CollectFreePa(const RequestInfo& req);
    Reply OpenCoinsChest(const RequestInfo& req, std::int64_t avatarId);
    // Whether the advert network confirmed a rewarded video for the next claim of `placement`
    // (recorded by its signed callback; the client's word records nothing).
    Reply CheckVideoGrant(const RequestInfo& req, const std::string& placement);

private:
    void Refuse(Reply& reply, const RequestInfo& req, int status, const char* key) const;
    // Refuses (403) a call about another player's avatar.
    bool Own(Reply& reply, const RequestInfo& req, const Avatar& avatar, std::int64_t avatarId) const;
    // The end every claim shares: spends the video grant of `placement` (null:
    // no video asked), lets `grant` add the reward to the avatar and save its
    // own state, saves the avatar and commits; false with the refusal in `reply`.
    bool Grant(db::Connection::Session& s, Reply& reply, const RequestInfo& req, Avatar& avatar, const char* placement, std::int64_t now,
        const std::function<void(Avatar&)>& grant) const;
    static nlohmann::json OpenPayload(int energy, int reward, const Avatar& avatar);

    app::ServerApp& app_;
};

} // namespace quillora::server::game

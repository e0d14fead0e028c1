#pragma once

#include "app/ServerApp.h"
#include "game/Reply.h"

namespace quillora::server::game {

// The maker's other game as the client promotes it: the record behind the free-energy
// screen's install banner (with its once-only install reward), the promotion panel and the
// start-up interstitial, and the short video of the video panel. Pictures and the video are
// served from the content folder under art/promote/.
class PromoteService {
public:
    static constexpr int GAME_ID = 101;

    explicit PromoteService(app::ServerApp& app) : app_(app) { }

    // The game offered for an install reward; no game once its reward has been claimed.
    Reply IncentiveGame(const RequestInfo& req);
    Reply ClaimIncentive(const RequestInfo& req, int gameId);
    // Sent with or without a sign-in (the start-up interstitial has none).
    Reply PromoteDetails(const RequestInfo& req);
    Reply PromoteVideo(const RequestInfo& req);

    // The energy of the install reward, the same number the remote configuration announces.
    int InstallReward() const;

private:
    std::string AssetUrl(const RequestInfo& req, const char* file) const;

    app::ServerApp& app_;
};

} // namespace quillora::server::game

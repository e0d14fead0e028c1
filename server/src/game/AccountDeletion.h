#pragma once

#include <array>

#include "app/ServerApp.h"
#include "game/Reply.h"

namespace quillora::server::game {

// Deleting a player's data at their request, in one transaction, every session ended.
// "This game": the avatar and everything kept for it. "All games": that and the account
// itself. A guest has nothing outside this game, so either request removes the guest whole.
class AccountDeletion {
public:
    // Every table that holds rows of one avatar, by its avatar column. A table added for an
    // avatar must be listed here, or deleting would leave the player's data behind.
    static constexpr std::array<const char*, 16> AVATAR_TABLES = {"progress", "variables", "sms_history", "pictures", "answer_replays",
        "shared_pictures", "request_replays", "dressup_owned", "dressup_worn", "rewarded_grants", "chapter_start_variables",
        "contact_messages", "reward_calendar", "reward_free_pa", "reward_coins_chest", "incentive_claims"};
    // Every table that holds rows of one account, by its user column (users itself last).
    static constexpr std::array<const char*, 3> USER_TABLES = {"tokens", "password_resets", "social_identities"};

    explicit AccountDeletion(app::ServerApp& app) : app_(app) { }

    Reply DeleteThisGame(const RequestInfo& req) { return Delete(req, false); }
    Reply DeleteAllGames(const RequestInfo& req) { return Delete(req, true); }

private:
    Reply Delete(const RequestInfo& req, bool allGames);

    app::ServerApp& app_;
};

} // namespace quillora::server::game

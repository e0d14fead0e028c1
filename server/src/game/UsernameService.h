#pragma once

#include <string>

#include "app/ServerApp.h"
#include "game/AccountSettings.h"
#include "game/Reply.h"

namespace quillora::server::game {

// The in-game name and what changing it costs. A change is one transaction: the energy is
// taken and the name written together, or neither.
class UsernameService {
public:
    UsernameService(app::ServerApp& app, const AccountSettings& settings) : app_(app), settings_(settings) { }

    Reply Get(const RequestInfo& req, std::int64_t avatarId);
    Reply Change(const RequestInfo& req, std::int64_t avatarId, const std::string& name);

private:
    void Refuse(Reply& reply, const RequestInfo& req, const char* key, int status = 400) const;

    app::ServerApp& app_;
    const AccountSettings& settings_;
};

} // namespace quillora::server::game

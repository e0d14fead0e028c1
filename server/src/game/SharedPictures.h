#pragma once

#include <optional>
#include <string>

#include "app/ServerApp.h"
#include "game/AccountSettings.h"
#include "game/Reply.h"

namespace quillora::server::game {

// Pictures a player shares from a chapter. Each is re-encoded before it is kept and is served
// back under a random 128-bit name, so an address cannot be guessed from another.
class SharedPictures {
public:
    SharedPictures(app::ServerApp& app, const AccountSettings& settings) : app_(app), settings_(settings) { }

    // `image` is the picture as standard Base64 text.
    Reply Upload(const RequestInfo& req, std::int64_t avatarId, const std::string& image);
    // The stored JPEG under `id`, if any.
    std::optional<std::string> Find(const std::string& id);

    static bool ValidId(const std::string& id);

private:
    void Refuse(Reply& reply, const RequestInfo& req, const char* key, int status = 400) const;

    app::ServerApp& app_;
    const AccountSettings& settings_;
};

} // namespace quillora::server::game

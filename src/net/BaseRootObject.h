#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "net/poco/Ads.h"
#include "net/poco/Avatar.h"

namespace Quillora::Api {

// The server's word that the session is over (`logout`), with a message for the developer.
struct Failback {
    std::string message;
    bool logout = false;
};

// State of the player's session. `avatar` and `ads` stay absent when the server leaves them
// out, so that an answer without counters never zeroes the player's energy read-outs and an
// answer without advert switches never overwrites the stored ones.
struct Session {
    bool promote = false;
    bool dailyRewards = false;
    std::optional<poco::Avatar> avatar;
    bool expired = false;
    std::optional<poco::Ads> ads;
};

// The envelope every answer of the game server shares; each endpoint's RootObject adds its
// own `payload`.
struct BaseRootObject {
    std::vector<std::string> errors;
    Failback failback;
    std::string status;
    std::optional<Session> session;

    // Any entry in `errors` is an error, whatever `status` says.
    bool HasErrors() const { return !errors.empty(); }
    bool IsSuccess() const { return status == "success" && errors.empty(); }
    // The server ended the session through either of its two flags.
    bool IsLoggedOut() const { return failback.logout || (session && session->expired); }
};

void FromJson(const nlohmann::json& j, Failback& out);
void FromJson(const nlohmann::json& j, Session& out);
// Reads the envelope members of any answer; the derived models call it first.
void FromJson(const nlohmann::json& j, BaseRootObject& out);

}  // namespace Quillora::Api

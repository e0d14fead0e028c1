#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/Records.h"

namespace quillora::server::game {

// Who asks, in which language, and the address pictures are served from.
struct RequestInfo {
    std::string language = "en-US";
    std::string baseUrl;
    std::string token; // bearer token, empty when none was sent
    std::string idempotencyKey; // "Idempotency-Key" header, empty when none (or an invalid one) was sent
    std::string clientAddress; // the peer's IP address, for per-address limits
};

// The outcome of one game operation, before it is put in the envelope.
struct Reply {
    int status = 200;
    std::vector<std::string> errors; // texts for the player, already translated
    bool logout = false; // the session is over
    std::optional<Avatar> avatar; // fills the session block
    nlohmann::json payload; // null: no payload member
    std::string payloadText; // or the payload already serialised (a step document), used when not empty
    std::string code; // machine-readable reason, copied into payload.code of sign-ins

    bool Ok() const { return errors.empty() && !logout; }
};

} // namespace quillora::server::game

#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/Reply.h"

namespace quillora::server::http {

// The common envelope of every answer: errors, failback, status, session
// and the payload of the endpoint.
class Envelope {
public:
    static std::string Render(game::Reply reply, const nlohmann::json& sessionAds);
    static nlohmann::json Session(const game::Avatar& avatar, const nlohmann::json& sessionAds);
    static std::string Error(const std::string& message);
};

} // namespace quillora::server::http

#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quillora::server::http {

// What every route file shares: the answers' content type and the base of
// the game's addresses (language, domain, then the endpoint's own path).
inline constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
inline constexpr const char* BASE = R"(/([A-Za-z]{2}(?:-[A-Za-z]{2})?)/game/([A-Za-z0-9_.-]{1,64})/)";

inline std::string Route(const char* path)
{
    return std::string(BASE) + path;
}

// A text member of a request body; empty when missing or not text.
inline std::string StringMember(const nlohmann::json& obj, const char* key)
{
    if (obj.is_object() && obj.contains(key) && obj[key].is_string())
        return obj[key].get<std::string>();
    return {};
}

} // namespace quillora::server::http

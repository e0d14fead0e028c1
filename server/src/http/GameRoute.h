#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quillora::server::http {

inline constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
// Language, domain, then the endpoint's own path: the shape of every game address.
inline constexpr const char* BASE = R"(/([A-Za-z]{2}(?:-[A-Za-z]{2})?)/game/([A-Za-z0-9_.-]{1,64})/)";

inline std::string Route(const char* path)
{
    return std::string(BASE) + path;
}

// A string member of a request body, or empty when absent or not a string.
inline std::string StringMember(const nlohmann::json& obj, const char* key)
{
    if (obj.is_object() && obj.contains(key) && obj[key].is_string())
        return obj[key].get<std::string>();
    return {};
}

} // namespace quillora::server::http

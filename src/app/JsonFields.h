#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quillora::Helpers {

// Tolerant reading of server and configuration documents: a member that is absent, null or
// of another type leaves the field at its default, and members nobody declared are ignored.
// Nested records provide `void FromJson(const nlohmann::json&, Record&)`, found by ADL.

inline void ReadValue(const nlohmann::json& v, std::string& out) {
    if (v.is_string()) out = v.get<std::string>();
}
inline void ReadValue(const nlohmann::json& v, int& out) {
    if (v.is_number_integer() || v.is_number_unsigned()) out = static_cast<int>(v.get<long long>());
    else if (v.is_number_float()) out = static_cast<int>(v.get<double>());
}
inline void ReadValue(const nlohmann::json& v, float& out) {
    if (v.is_number()) out = v.get<float>();
}
inline void ReadValue(const nlohmann::json& v, bool& out) {
    if (v.is_boolean()) out = v.get<bool>();
}
// Members the client carries but never interprets ("any JSON value").
inline void ReadValue(const nlohmann::json& v, nlohmann::json& out) { out = v; }

template <class T>
concept JsonRecord = requires(const nlohmann::json& j, T& t) { FromJson(j, t); };

template <JsonRecord T>
void ReadValue(const nlohmann::json& v, T& out) {
    if (v.is_object()) FromJson(v, out);
}

template <class T>
void ReadValue(const nlohmann::json& v, std::vector<T>& out) {
    if (!v.is_array()) return;
    out.clear();
    for (const auto& e : v) {
        T item{};
        ReadValue(e, item);
        out.push_back(std::move(item));
    }
}

// Present only when the document carried the member as an object.
template <JsonRecord T>
void ReadValue(const nlohmann::json& v, std::optional<T>& out) {
    if (!v.is_object()) return;
    T item{};
    FromJson(v, item);
    out = std::move(item);
}

template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    ReadValue(*it, out);
}

// Parses a whole document into a record; nullopt when the text is not a JSON object.
template <JsonRecord T>
std::optional<T> ParseJson(std::string_view text) {
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    T out{};
    FromJson(j, out);
    return out;
}

}  // namespace Quillora::Helpers

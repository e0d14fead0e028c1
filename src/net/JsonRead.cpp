/*
 * Reads JSON members without throwing when the shape is wrong. The readers that take a key look it
 * up through Member, then check its type; a missing or unsuitable member gives the default, no
 * value or an empty result. AsString and AsInt judge single values, so list entries follow the
 * same rules as members.
 */
#include "net/JsonRead.h"

#include <cmath>
#include <limits>

namespace Quillora::Api::JsonRead {

// The pointer leads into `obj` and is good only while that lives unchanged. A member holding JSON
// null is found too, and it is the readers' type checks that turn it into a default.
const nlohmann::json* Member(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    return &*it;
}

bool IsObject(const nlohmann::json& obj, std::string_view key) {
    const nlohmann::json* m = Member(obj, key);
    return m && m->is_object();
}

std::optional<std::string> AsString(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    return v.get_ref<const std::string&>();
}

std::optional<int> AsInt(const nlohmann::json& v) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // Must come before the signed test, which is also true for unsigned numbers: a value above the
    // int64_t range would turn negative there. 3000000000 exceeds 2147483647 and gives no value.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        // Truncated before the range test, so 2147483647.9 still fits and -2.7 becomes -2. The
        // test must precede the cast, which is undefined for a double outside int.
        d = std::trunc(d);
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

std::string String(const nlohmann::json& obj, std::string_view key, const std::string& def) {
    const nlohmann::json* m = Member(obj, key);
    if (!m || !m->is_string()) return def;
    return m->get_ref<const std::string&>();
}

std::optional<std::string> OptString(const nlohmann::json& obj, std::string_view key) {
    const nlohmann::json* m = Member(obj, key);
    if (!m) return std::nullopt;
    return AsString(*m);
}

int Int(const nlohmann::json& obj, std::string_view key, int def) {
    const nlohmann::json* m = Member(obj, key);
    if (!m) return def;
    return AsInt(*m).value_or(def);
}

bool Bool(const nlohmann::json& obj, std::string_view key, bool def) {
    const nlohmann::json* m = Member(obj, key);
    if (!m || !m->is_boolean()) return def;
    return m->get<bool>();
}

float Float(const nlohmann::json& obj, std::string_view key, float def) {
    const nlohmann::json* m = Member(obj, key);
    if (!m || !m->is_number()) return def;
    double d = m->get<double>();
    // A double such as 1e39 is finite but beyond float's range, so it gives the default.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return def;
    return static_cast<float>(d);
}

nlohmann::json Any(const nlohmann::json& obj, std::string_view key) {
    const nlohmann::json* m = Member(obj, key);
    return m ? *m : nlohmann::json();
}

std::vector<std::string> StringList(const nlohmann::json& obj, std::string_view key) {
    std::vector<std::string> out;
    const nlohmann::json* m = Member(obj, key);
    if (!m || !m->is_array()) return out;
    // Entries of another type are skipped, not replaced, so later ones move up and indexes may
    // differ from the array's.
    for (const auto& e : *m)
        if (auto s = AsString(e)) out.push_back(std::move(*s));
    return out;
}

std::vector<int> IntList(const nlohmann::json& obj, std::string_view key) {
    std::vector<int> out;
    const nlohmann::json* m = Member(obj, key);
    if (!m || !m->is_array()) return out;
    // Entries without an int value are dropped: [1, "x", 2.9] gives 1 and 2.
    for (const auto& e : *m)
        if (auto i = AsInt(e)) out.push_back(*i);
    return out;
}

}  // namespace Quillora::Api::JsonRead

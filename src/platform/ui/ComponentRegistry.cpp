/*
 * Maps component type names to factories and supplies the JSON readers they use. Register and Find
 * both go through Table, which fills in the built-in types on first use. The readers return an
 * empty string on success or when the key is absent, and otherwise a message that starts with the
 * key.
 */
#include "platform/ui/ComponentRegistry.h"

#include <cmath>

#include "platform/ui/BuiltinComponents.h"

namespace Platform {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& ComponentRegistry::Table() {
    static std::map<std::string, Factory, std::less<>> table;
    // Runs once, after table is constructed. The table is passed in because calling Table() from
    // RegisterAll would re-enter this initialisation.
    static bool builtins = [] {
        BuiltinComponents::RegisterAll(table);
        return true;
    }();
    (void)builtins;
    return table;
}

// Replaces an existing entry, built-in ones included, since Table() has already added those.
void ComponentRegistry::Register(const std::string& type, Factory factory) { Table()[type] = std::move(factory); }

void ComponentRegistry::Register(const std::string& type, SimpleFactory factory) {
    // Wraps the factory to fit the common signature by dropping the build context.
    Table()[type] = [f = std::move(factory)](GameObject& go, const nlohmann::json& desc, LayoutBuildContext&) {
        return f(go, desc);
    };
}

// Returns null for an unknown type. The pointer refers to the table's own entry, so a later
// Register for that type changes what it points to.
const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view type) {
    auto& t = Table();
    auto it = t.find(type);
    return it == t.end() ? nullptr : &it->second;
}

namespace LayoutJson {

namespace {
std::string Expected(const char* key, const char* what) { return std::string(key) + ": expected " + what; }
}  // namespace

std::string ReadFloat(const nlohmann::json& d, const char* key, float& out) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    if (!it->is_number() || !std::isfinite(it->get<double>())) return Expected(key, "a number");
    out = it->get<float>();
    return {};
}

std::string ReadInt(const nlohmann::json& d, const char* key, int& out) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    // A value written as 3.0 is refused, because the parser stores it as a floating-point number.
    if (!it->is_number_integer()) return Expected(key, "a whole number");
    out = it->get<int>();
    return {};
}

std::string ReadBool(const nlohmann::json& d, const char* key, bool& out) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    if (!it->is_boolean()) return Expected(key, "true or false");
    out = it->get<bool>();
    return {};
}

std::string ReadString(const nlohmann::json& d, const char* key, std::string& out) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    if (!it->is_string()) return Expected(key, "a string");
    out = it->get<std::string>();
    return {};
}

std::string ReadVector2(const nlohmann::json& d, const char* key, Vector2& out) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return Expected(key, "[x, y]");
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return {};
}

bool ParseColor(std::string_view s, Color& out) {
    if (s.empty() || s[0] != '#') return false;
    s.remove_prefix(1);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Checking every digit first means hex can't return -1 further down.
    for (char c : s)
        if (hex(c) < 0) return false;
    if (s.size() == 3) {
        // Multiplying by 17 doubles the digit: in "#F80", F becomes 255, 8 becomes 136 and 0 stays
        // 0.
        out = Color::RGBA8(hex(s[0]) * 17, hex(s[1]) * 17, hex(s[2]) * 17);
        return true;
    }
    if (s.size() != 6 && s.size() != 8) return false;
    // Joins two digits into a byte, so "80" gives 8 * 16 + 0 = 128.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(hex(s[i]) * 16 + hex(s[i + 1])); };
    out = Color::RGBA8(byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 255);
    return true;
}

std::string ReadColor(const nlohmann::json& d, const char* key, Color& out) {
    auto it = d.find(key);
    if (it != d.end()) {
        if (!it->is_string() || !ParseColor(it->get<std::string>(), out))
            return Expected(key, "a colour like \"#RRGGBB\"");
    }
    // "alpha" works without a colour and wins over the alpha in "#RRGGBBAA". Without it, the
    // current alpha is kept, clamped to 0..1.
    float a = out.a;
    if (auto e = ReadFloat(d, "alpha", a); !e.empty()) return e;
    out.a = Clamp01(a);
    return {};
}

}  // namespace LayoutJson

}  // namespace Platform

#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillora::Api::JsonRead {

// Tolerant readers for the server's documents. A member that is missing, null or of the
// wrong type gives the default; nothing here throws, so one odd member never costs the
// player a whole answer. Models map themselves with `void FromJson(const nlohmann::json&, T&)`
// found next to the type, and leave every field they cannot read at its default.

// The member `key` of `obj`, or nullptr when `obj` is not an object or has no such member.
const nlohmann::json* Member(const nlohmann::json& obj, std::string_view key);

bool IsObject(const nlohmann::json& obj, std::string_view key);

std::string String(const nlohmann::json& obj, std::string_view key, const std::string& def = {});
// Absent (missing, null or not a string) is kept apart from "".
std::optional<std::string> OptString(const nlohmann::json& obj, std::string_view key);
// 32-bit integers; a fractional number is truncated; a value outside the range gives `def`.
int Int(const nlohmann::json& obj, std::string_view key, int def = 0);
bool Bool(const nlohmann::json& obj, std::string_view key, bool def = false);
float Float(const nlohmann::json& obj, std::string_view key, float def = 0.f);
// Any JSON value as it stands (null when missing), for members the client only carries.
nlohmann::json Any(const nlohmann::json& obj, std::string_view key);

// Lists skip entries of the wrong type.
std::vector<std::string> StringList(const nlohmann::json& obj, std::string_view key);
std::vector<int> IntList(const nlohmann::json& obj, std::string_view key);

// Conversions of a single value, used by the member readers and by list readers of models.
std::optional<std::string> AsString(const nlohmann::json& v);
std::optional<int> AsInt(const nlohmann::json& v);

// An object member mapped through its FromJson; std::nullopt when the member is no object.
template <class T>
std::optional<T> Object(const nlohmann::json& obj, std::string_view key) {
    const nlohmann::json* m = Member(obj, key);
    if (!m || !m->is_object()) return std::nullopt;
    T out{};
    FromJson(*m, out);
    return out;
}

// An object member mapped into `out`; `out` keeps its defaults when the member is no object.
template <class T>
void ObjectInto(const nlohmann::json& obj, std::string_view key, T& out) {
    const nlohmann::json* m = Member(obj, key);
    if (m && m->is_object()) FromJson(*m, out);
}

// A list of objects; entries that are not objects are skipped.
template <class T>
std::vector<T> ObjectList(const nlohmann::json& obj, std::string_view key) {
    std::vector<T> out;
    const nlohmann::json* m = Member(obj, key);
    if (!m || !m->is_array()) return out;
    for (const auto& e : *m) {
        if (!e.is_object()) continue;
        T item{};
        FromJson(e, item);
        out.push_back(std::move(item));
    }
    return out;
}

// Parses a whole answer text into a model; false (model at its defaults) when the text is not
// JSON or its top level is not an object.
template <class T>
bool ParseDocument(std::string_view text, T& out) {
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    FromJson(doc, out);
    return true;
}

// --- reading into existing fields: the same rules, for models that keep their defaults in
// the struct. `Read(obj, "key", field)` leaves `field` alone when the member cannot be read.
inline void ReadValue(const nlohmann::json& v, std::string& out) {
    if (auto s = AsString(v)) out = std::move(*s);
}
inline void ReadValue(const nlohmann::json& v, int& out) {
    if (auto i = AsInt(v)) out = *i;
}
inline void ReadValue(const nlohmann::json& v, float& out) {
    if (v.is_number()) out = v.get<float>();
}
inline void ReadValue(const nlohmann::json& v, bool& out) {
    if (v.is_boolean()) out = v.get<bool>();
}
// Members the client carries but never interprets.
inline void ReadValue(const nlohmann::json& v, nlohmann::json& out) { out = v; }

template <class T>
concept JsonRecord = requires(const nlohmann::json& j, T& t) {
    FromJson(j, t);
};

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
void Read(const nlohmann::json& obj, std::string_view key, T& out) {
    const nlohmann::json* m = Member(obj, key);
    if (!m || m->is_null()) return;
    ReadValue(*m, out);
}

// A whole document as a model; nullopt when the text is not a JSON object.
template <JsonRecord T>
std::optional<T> Parse(std::string_view text) {
    std::optional<T> out(std::in_place);
    if (!ParseDocument(text, *out)) out.reset();
    return out;
}

}  // namespace Quillora::Api::JsonRead

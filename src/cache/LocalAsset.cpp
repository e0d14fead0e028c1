/*
 * Turns an index entry into JSON and back, with the creation time carried as text by
 * LocalDateTime. Reading is all or nothing: an entry is built only after each member has passed
 * its check.
 */
#include "cache/LocalAsset.h"

namespace Quillora::Helpers {

nlohmann::ordered_json LocalAsset::ToJson() const {
    nlohmann::ordered_json j;
    j["fileName"] = fileName;
    j["timeCreated"] = LocalDateTime::Format(timeCreated);
    j["isExpirable"] = isExpirable;
    j["isAsStreamingAsset"] = isAsStreamingAsset;
    return j;
}

std::optional<LocalAsset> LocalAsset::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    auto name = j.find("fileName");
    auto created = j.find("timeCreated");
    auto expirable = j.find("isExpirable");
    auto packaged = j.find("isAsStreamingAsset");
    // The end test precedes each type test because an end iterator must not be dereferenced, and
    // the type tests keep the get calls below from throwing.
    if (name == j.end() || !name->is_string() || created == j.end() || !created->is_string() || expirable == j.end() ||
        !expirable->is_boolean() || packaged == j.end() || !packaged->is_boolean())
        return std::nullopt;
    // A string that is not a readable time also refuses the entry.
    auto when = LocalDateTime::Parse(created->get<std::string>());
    if (!when) return std::nullopt;
    LocalAsset a;
    a.fileName = name->get<std::string>();
    a.timeCreated = *when;
    a.isExpirable = expirable->get<bool>();
    a.isAsStreamingAsset = packaged->get<bool>();
    return a;
}

}  // namespace Quillora::Helpers

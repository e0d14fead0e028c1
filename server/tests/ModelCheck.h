#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace quillora::server::testing {

// Member name and type: 's' string, 'i' integer, 'n' number, 'b' boolean,
// 'o' object, 'a' array, 'O' object or null, '*' anything present.
using Shape = std::vector<std::pair<const char*, char>>;

inline bool HasType(const nlohmann::json& v, char t)
{
    switch (t) {
    case 's':
        return v.is_string();
    case 'i':
        return v.is_number_integer();
    case 'n':
        return v.is_number();
    case 'b':
        return v.is_boolean();
    case 'o':
        return v.is_object();
    case 'a':
        return v.is_array();
    case 'O':
        return v.is_object() || v.is_null();
    default:
        return true;
    }
}

inline void ExpectShape(const nlohmann::json& obj, const Shape& shape, const std::string& where)
{
    ASSERT_TRUE(obj.is_object()) << where << " is not an object: " << obj.dump();
    for (const auto& [name, type] : shape) {
        ASSERT_TRUE(obj.contains(name)) << where << " lacks " << name << ": " << obj.dump().substr(0, 300);
        EXPECT_TRUE(HasType(obj[name], type)) << where << "." << name << " has the wrong type: " << obj[name].dump();
    }
}

inline void ExpectEnvelope(const nlohmann::json& doc, bool withSession)
{
    ExpectShape(doc, {{"errors", 'a'}, {"failback", 'o'}, {"status", 's'}}, "envelope");
    ExpectShape(doc["failback"], {{"message", 's'}, {"logout", 'b'}}, "failback");
    if (withSession) {
        ASSERT_TRUE(doc.contains("session"));
        ExpectShape(doc["session"], {{"promote", 'b'}, {"dailyRewards", 'b'}, {"avatar", 'o'}, {"expired", 'b'}, {"ads", 'o'}}, "session");
        ExpectShape(doc["session"]["avatar"],
            {{"id", 'i'}, {"energy_daily", 'i'}, {"energy_premium", 'i'}, {"coins", 'i'}, {"chapter_id", 'i'}}, "session.avatar");
        ExpectShape(doc["session"]["ads"],
            {{"intertistial", 'b'}, {"interstitials", 'o'}, {"banner", 'b'}, {"native", 'b'}, {"rewardVideo", 'b'}}, "session.ads");
        ExpectShape(doc["session"]["ads"]["interstitials"], {{"gameplay", 'b'}, {"freepa", 'b'}, {"showroom", 'b'}}, "ads.interstitials");
    }
}

inline void ExpectChapterRecord(const nlohmann::json& c)
{
    ExpectShape(c,
        {{"id", 'i'}, {"chapter_parent_id", '*'}, {"chapter_group_id", '*'}, {"title", 's'}, {"slug", 's'}, {"groupName", 's'},
            {"description", 's'}, {"media", 's'}, {"data", '*'}, {"ordering", 'i'}, {"state", 'i'}, {"free_until_at", '*'},
            {"opened_at", '*'}, {"closed_at", '*'}, {"created_at", 's'}, {"updated_at", 's'}, {"prices", 'o'}, {"can_continue", 'b'},
            {"can_restart", 'b'}, {"completed", 'b'}, {"unlocked", 'b'}, {"failed", 'b'}, {"show_history", 'b'}, {"show_options", 'b'},
            {"locked", 'o'}, {"timestamp", 'n'}},
        "chapter");
    ExpectShape(c["prices"], {{"restart", 'i'}, {"default", 'i'}}, "prices");
    ExpectShape(c["locked"], {{"price", 'b'}, {"parent", 'b'}}, "locked");
}

// The step document of a chapter start, restart or answer.
inline void ExpectStepDocument(const nlohmann::json& doc)
{
    ExpectEnvelope(doc, true);
    const auto& p = doc["payload"];
    ExpectShape(p, {{"chapter", 'o'}, {"plan", 'o'}, {"place", 'O'}, {"events", 'o'}, {"timestamp", 'i'}, {"stars", 'i'}}, "payload");
    ExpectShape(p["chapter"], {{"title", 's'}, {"slug", 's'}}, "payload.chapter");
    const auto& plan = p["plan"];
    ExpectShape(plan,
        {{"id", 's'}, {"modes", 'a'}, {"elements", 'a'}, {"filters", 'a'}, {"events", 'a'}, {"first", 'b'}, {"functions", 'a'},
            {"npc_id", 'i'}},
        "plan");
    for (const auto& e : plan["elements"]) {
        ExpectShape(e,
            {{"name", 's'}, {"face", 's'}, {"npc_id", 'i'}, {"texts", 'o'}, {"zoom", 'b'}, {"gender", 's'}, {"animation", 'O'},
                {"media", 'O'}, {"speaker", 'b'}, {"type", 's'}, {"thumb", 's'}, {"name_alias", 's'}, {"inputs", 'o'}},
            "element");
        if (e["media"].is_object())
            ExpectShape(e["media"], {{"image", 's'}, {"token", 's'}, {"thumb", 's'}}, "element.media");
        for (const auto& [k, t] : e["texts"].items())
            ExpectShape(t, {{"text", 's'}, {"value", 'i'}}, "texts." + k);
        for (const auto& [k, t] : e["inputs"].items())
            ExpectShape(t, {{"label", 's'}, {"placeholder", 's'}, {"index", 'i'}}, "inputs." + k);
    }
    for (const auto& e : plan["events"])
        ExpectShape(e, {{"file", 's'}, {"name", 's'}, {"type", 's'}, {"parameters", 'a'}}, "plan.events");
    for (const auto& f : plan["functions"])
        ExpectShape(f, {{"method", 's'}, {"parameters", 'a'}}, "plan.functions");
    if (p["place"].is_object())
        ExpectShape(p["place"], {{"id", 'i'}, {"token", 's'}, {"image", 's'}}, "place");
    ExpectShape(p["events"], {{"promote", 'o'}, {"bank", 's'}, {"chapter", 'o'}}, "payload.events");
    ExpectShape(p["events"]["chapter"], {{"next", 'O'}, {"state", 's'}, {"timestamp", 's'}}, "events.chapter");
    if (p["events"]["chapter"]["next"].is_object())
        ExpectChapterRecord(p["events"]["chapter"]["next"]);
}

} // namespace quillora::server::testing

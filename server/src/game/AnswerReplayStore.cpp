/*
 * Keeps one JSON copy of a Reply per avatar so that a repeated request can be answered from
 * storage. Save turns the reply into text and overwrites the avatar's row; Find reads that row
 * back and rebuilds the reply only if the key matches. ToJson and FromJson must agree on field
 * names, since a name missing from the text silently becomes a default.
 */
#include "game/AnswerReplayStore.h"

#include <nlohmann/json.hpp>

namespace quillora::server::game {

using nlohmann::json;

namespace {

json ToJson(const Reply& r)
{
    json j{{"status", r.status}, {"errors", r.errors}, {"logout", r.logout}, {"payload", r.payload}, {"code", r.code}};
    if (r.avatar) {
        const Avatar& a = *r.avatar;
        j["avatar"] = {{"id", a.id},         {"userId", a.userId},   {"energyDaily", a.energyDaily},
                       {"energyPremium", a.energyPremium}, {"coins", a.coins}, {"chapterId", a.chapterId},
                       {"refillDay", a.refillDay}};
    }
    return j;
}

std::optional<Reply> FromJson(const std::string& text)
{
    // With exceptions turned off, malformed text yields a discarded value, which ends as "no
    // stored answer".
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    Reply r;
    r.status = j.value("status", 200);
    r.errors = j.value("errors", std::vector<std::string>{});
    r.logout = j.value("logout", false);
    r.payload = j.contains("payload") ? j["payload"] : json();
    r.code = j.value("code", std::string());
    // ToJson writes this key only when the reply had an avatar, so its absence leaves r.avatar
    // empty.
    if (j.contains("avatar") && j["avatar"].is_object()) {
        const json& a = j["avatar"];
        Avatar av;
        av.id = a.value("id", std::int64_t(0));
        av.userId = a.value("userId", std::int64_t(0));
        av.energyDaily = a.value("energyDaily", 0);
        av.energyPremium = a.value("energyPremium", 0);
        av.coins = a.value("coins", 0);
        av.chapterId = a.value("chapterId", 0);
        av.refillDay = a.value("refillDay", std::int64_t(0));
        r.avatar = av;
    }
    return r;
}

} // namespace

bool AnswerReplayStore::ValidKey(const std::string& key)
{
    if (key.empty() || key.size() > MAX_KEY_LENGTH)
        return false;
    // Accepts bytes 0x21 to 0x7e: "a-1" passes, "a b" fails on 0x20.
    for (unsigned char c : key)
        if (c <= 0x20 || c >= 0x7f)
            return false;
    return true;
}

std::optional<Reply> AnswerReplayStore::Find(db::Connection::Session& s, std::int64_t avatarId, const std::string& key)
{
    auto q = s.Prepare("SELECT idem_key, reply FROM answer_replays WHERE avatar_id = ?");
    q.Bind(1, avatarId);
    // The row holds the latest key only, so an older key finds nothing.
    if (!q.Step() || q.Text(0) != key)
        return std::nullopt;
    return FromJson(q.Text(1));
}

bool AnswerReplayStore::Save(db::Connection::Session& s, std::int64_t avatarId, const std::string& key, const Reply& reply)
{
    // The upsert needs avatar_id to be unique in the table. Invalid UTF-8 in the reply is
    // replaced, where a plain dump() would throw.
    return s.Prepare("INSERT INTO answer_replays(avatar_id, idem_key, reply) VALUES (?, ?, ?) "
                     "ON CONFLICT(avatar_id) DO UPDATE SET idem_key = excluded.idem_key, reply = excluded.reply")
        .Bind(1, avatarId)
        .Bind(2, key)
        .Bind(3, ToJson(reply).dump(-1, ' ', false, json::error_handler_t::replace))
        .Run();
}

} // namespace quillora::server::game

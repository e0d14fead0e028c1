/*
 * Keeps replies as JSON text in request_replays, so that a request repeated with the same avatar,
 * scope and key can be given its earlier answer. Save turns a Reply into text through Serialize
 * and hands it to SaveText, which also prunes the avatar's old rows; Find reads the text back
 * through FromJson. An empty key means there is nothing to replay: Find returns no reply and the
 * saves report success without writing.
 */
#include "game/ReplayStore.h"

#include <nlohmann/json.hpp>

#include "util/JsonText.h"

namespace quillora::server::game {

using nlohmann::json;

namespace {

// FromJson must read back each field written here; an Avatar field added on one side alone would
// be lost in a replay.
json ToJson(const Reply& r)
{
    json j {{"status", r.status}, {"errors", r.errors}, {"logout", r.logout}, {"payload", r.payload}, {"code", r.code}};
    if (r.avatar) {
        const Avatar& a = *r.avatar;
        j["avatar"] = {{"id", a.id}, {"userId", a.userId}, {"energyDaily", a.energyDaily}, {"energyPremium", a.energyPremium},
            {"coins", a.coins}, {"chapterId", a.chapterId}, {"refillDay", a.refillDay}};
    }
    return j;
}

std::optional<Reply> FromJson(const std::string& text)
{
    // With exceptions switched off, broken text yields a discarded value, and Find then reports no
    // stored reply.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    Reply r;
    r.status = j.value("status", 200);
    r.errors = j.value("errors", std::vector<std::string> {});
    r.logout = j.value("logout", false);
    r.payload = j.contains("payload") ? j["payload"] : json();
    r.code = j.value("code", std::string());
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

// Accepts visible ASCII only: "ab-12" passes, "a b" and any byte from 0x7f up do not. The empty
// key is refused here, although Find and the saves accept it as no key.
bool ReplayStore::ValidKey(const std::string& key)
{
    if (key.empty() || key.size() > MAX_KEY_LENGTH)
        return false;
    for (unsigned char c : key)
        if (c <= 0x20 || c >= 0x7f)
            return false;
    return true;
}

std::optional<Reply> ReplayStore::Find(db::Connection::Session& s, std::int64_t avatarId, const std::string& scope, const std::string& key)
{
    if (key.empty())
        return std::nullopt;
    auto q = s.Prepare("SELECT reply FROM request_replays WHERE avatar_id = ? AND scope = ? AND idem_key = ?");
    q.Bind(1, avatarId).Bind(2, scope).Bind(3, key);
    if (!q.Step())
        return std::nullopt;
    return FromJson(q.Text(0));
}

std::string ReplayStore::Serialize(const Reply& reply)
{
    // Ready-made payload text is written as the `payload` member. FromJson brings it back as
    // parsed JSON in `payload`, not as `payloadText`.
    if (!reply.payloadText.empty())
        return util::DumpWithMember(ToJson(reply), "payload", reply.payloadText);
    return util::Dump(ToJson(reply));
}

bool ReplayStore::Save(db::Connection::Session& s, std::int64_t avatarId, const std::string& scope, const std::string& key,
    const Reply& reply, std::int64_t now)
{
    if (key.empty())
        return true;
    return SaveText(s, avatarId, scope, key, Serialize(reply), now);
}

bool ReplayStore::SaveText(db::Connection::Session& s, std::int64_t avatarId, const std::string& scope, const std::string& key,
    const std::string& reply, std::int64_t now)
{
    if (key.empty())
        return true;
    bool ok = s.Prepare("INSERT INTO request_replays(avatar_id, scope, idem_key, reply, created_at) VALUES (?, ?, ?, ?, ?) "
                        "ON CONFLICT (avatar_id, scope, idem_key) DO UPDATE SET reply = excluded.reply, created_at = excluded.created_at")
                  .Bind(1, avatarId)
                  .Bind(2, scope)
                  .Bind(3, key)
                  .Bind(4, reply)
                  .Bind(5, now)
                  .Run();
    s.Prepare("DELETE FROM request_replays WHERE avatar_id = ? AND created_at < ?")
        .Bind(1, avatarId)
        .Bind(2, now - RETENTION_SECONDS)
        .Run();
    // The offset picks the time of the avatar's newest row number MAX_KEYS_PER_AVATAR, and
    // strictly older rows go. With a limit of 3 and times 50, 40, 30, 20 it picks 30 and deletes
    // 20; rows sharing the time 30 all stay. With fewer rows the subquery is null and nothing is
    // deleted.
    s.Prepare("DELETE FROM request_replays WHERE avatar_id = ? AND created_at < (SELECT created_at FROM request_replays "
              "WHERE avatar_id = ? ORDER BY created_at DESC LIMIT 1 OFFSET ?)")
        .Bind(1, avatarId)
        .Bind(2, avatarId)
        .Bind(3, std::int64_t(MAX_KEYS_PER_AVATAR - 1))
        .Run();
    return ok;
}

} // namespace quillora::server::game

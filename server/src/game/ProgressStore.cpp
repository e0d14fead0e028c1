/*
 * Maps an avatar's chapter progress, variables, text messages and pictures to SQL rows and back.
 * The methods keep no state and run on the session they are given. They neither begin nor commit a
 * transaction, so a caller can group several of them and has to commit the result itself.
 * Restarting a chapter depends on order: KeepChapterStart must have recorded the variables before
 * the chapter changes them, so that RestoreChapterStart can put them back.
 */
#include "game/ProgressStore.h"

#include <algorithm>

namespace quillora::server::game {

namespace {
// Reads columns by position, so the indexes must match the order in PROGRESS_COLUMNS. The
// statement has to stand on a row already.
Progress ReadProgress(const db::Statement& q)
{
    Progress p;
    p.chapterId = static_cast<int>(q.Int(0));
    p.step = static_cast<int>(q.Int(1));
    p.completed = q.Int(2) != 0;
    p.everCompleted = q.Int(3) != 0;
    p.rewardPending = q.Int(4) != 0;
    p.startedAt = q.Int(5);
    // NULL in the table and 0 in the record both mean that there is no completion time; Save
    // converts the other way.
    p.completedAt = q.IsNull(6) ? 0 : q.Int(6);
    p.stepName = q.Text(7);
    std::string trail = q.Text(8);
    // Splits the trail at spaces and drops empty pieces, so "a  b" gives "a" and "b". After the
    // last piece, pos is one past the length, which ends the loop.
    for (size_t pos = 0; pos < trail.size();) {
        size_t end = trail.find(' ', pos);
        if (end == std::string::npos)
            end = trail.size();
        if (end > pos)
            p.trail.push_back(trail.substr(pos, end - pos));
        pos = end + 1;
    }
    return p;
}
const char* PROGRESS_COLUMNS = "SELECT chapter_id, step, completed, ever_completed, reward_pending, started_at, completed_at, "
                               "step_name, trail FROM progress ";
} // namespace

// Returns nullopt when there is no row, so the caller can tell a chapter without saved progress
// from one at step 0.
std::optional<Progress> ProgressStore::Get(Session& s, std::int64_t avatarId, int chapterId)
{
    auto q = s.Prepare(std::string(PROGRESS_COLUMNS) + "WHERE avatar_id = ? AND chapter_id = ?");
    q.Bind(1, avatarId).Bind(2, std::int64_t(chapterId));
    if (!q.Step())
        return std::nullopt;
    return ReadProgress(q);
}

std::map<int, Progress> ProgressStore::All(Session& s, std::int64_t avatarId)
{
    std::map<int, Progress> out;
    auto q = s.Prepare(std::string(PROGRESS_COLUMNS) + "WHERE avatar_id = ?");
    q.Bind(1, avatarId);
    while (q.Step()) {
        auto p = ReadProgress(q);
        out[p.chapterId] = p;
    }
    return out;
}

// Inserts the row or, when the avatar already has one for this chapter, overwrites all its other
// columns. The caller therefore has to pass a complete Progress, not just the changed fields.
bool ProgressStore::Save(Session& s, std::int64_t avatarId, const Progress& p)
{
    auto q = s.Prepare(
        "INSERT INTO progress(avatar_id, chapter_id, step, completed, ever_completed, reward_pending, started_at, completed_at, "
        "step_name, trail) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(avatar_id, chapter_id) DO UPDATE SET step = excluded.step, "
        "completed = excluded.completed, ever_completed = excluded.ever_completed, "
        "reward_pending = excluded.reward_pending, started_at = excluded.started_at, completed_at = excluded.completed_at, "
        "step_name = excluded.step_name, trail = excluded.trail");
    std::string trail;
    // Joins the entries with single spaces, the form ReadProgress splits again. An entry that
    // contains a space would come back as two.
    for (const auto& t : p.trail)
        trail += (trail.empty() ? "" : " ") + t;
    q.Bind(1, avatarId)
        .Bind(2, std::int64_t(p.chapterId))
        .Bind(3, std::int64_t(p.step))
        .Bind(4, std::int64_t(p.completed))
        .Bind(5, std::int64_t(p.everCompleted))
        .Bind(6, std::int64_t(p.rewardPending))
        .Bind(7, p.startedAt);
    if (p.completedAt)
        q.Bind(8, p.completedAt);
    else
        q.BindNull(8);
    q.Bind(9, p.stepName).Bind(10, trail);
    return q.Run();
}

// Covers every chapter of the avatar, not just the current one.
bool ProgressStore::ClearPendingRewards(Session& s, std::int64_t avatarId)
{
    return s.Prepare("UPDATE progress SET reward_pending = 0 WHERE avatar_id = ? AND reward_pending = 1").Bind(1, avatarId).Run();
}

std::map<std::string, std::string> ProgressStore::Variables(Session& s, std::int64_t avatarId)
{
    std::map<std::string, std::string> out;
    auto q = s.Prepare("SELECT name, value FROM variables WHERE avatar_id = ?");
    q.Bind(1, avatarId);
    while (q.Step())
        out[q.Text(0)] = q.Text(1);
    return out;
}

// The avatar and name together identify a row, so setting a variable again replaces its value
// instead of adding a second row.
bool ProgressStore::SetVariable(Session& s, std::int64_t avatarId, const std::string& name, const std::string& value)
{
    return s
        .Prepare("INSERT INTO variables(avatar_id, name, value) VALUES (?, ?, ?) "
                 "ON CONFLICT(avatar_id, name) DO UPDATE SET value = excluded.value")
        .Bind(1, avatarId)
        .Bind(2, name)
        .Bind(3, value)
        .Run();
}

bool ProgressStore::DeleteVariable(Session& s, std::int64_t avatarId, const std::string& name)
{
    return s.Prepare("DELETE FROM variables WHERE avatar_id = ? AND name = ?").Bind(1, avatarId).Bind(2, name).Run();
}

// Records the current value of each listed name, taken from vars. It stops at the first failed
// insert, and the rows written before that remain in the caller's transaction.
bool ProgressStore::KeepChapterStart(
    Session& s, std::int64_t avatarId, int chapterId, const std::vector<std::string>& names, const std::map<std::string, std::string>& vars)
{
    for (const auto& name : names) {
        // DO NOTHING preserves the first record: if a variable was "a" at the first start and is
        // "b" at a later call, "a" is still what is kept.
        auto q = s.Prepare("INSERT INTO chapter_start_variables(avatar_id, chapter_id, name, value) VALUES (?, ?, ?, ?) "
                           "ON CONFLICT(avatar_id, chapter_id, name) DO NOTHING");
        q.Bind(1, avatarId).Bind(2, std::int64_t(chapterId)).Bind(3, name);
        if (auto it = vars.find(name); it != vars.end())
            q.Bind(4, it->second);
        else
            q.BindNull(4);
        if (!q.Run())
            return false;
    }
    return true;
}

bool ProgressStore::RestoreChapterStart(Session& s, std::int64_t avatarId, int chapterId)
{
    // The rows are collected first and the query is closed with its block, so no read is still
    // open while the variables are written.
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    {
        auto q = s.Prepare("SELECT name, value FROM chapter_start_variables WHERE avatar_id = ? AND chapter_id = ?");
        q.Bind(1, avatarId).Bind(2, std::int64_t(chapterId));
        while (q.Step())
            kept.push_back({q.Text(0), q.IsNull(1) ? std::nullopt : std::optional<std::string>(q.Text(1))});
    }
    // A kept value is written back and a missing one removes the variable. The kept rows
    // themselves stay, so the chapter can be restarted again from the same values.
    for (const auto& [name, value] : kept)
        if (!(value ? SetVariable(s, avatarId, name, *value) : DeleteVariable(s, avatarId, name)))
            return false;
    return true;
}

bool ProgressStore::AddSms(Session& s, std::int64_t avatarId, int npcId, const SmsEntry& e, std::int64_t now)
{
    return s
        .Prepare("INSERT INTO sms_history(avatar_id, chapter_id, npc_id, step, option, typed, created_at, step_name) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, avatarId)
        .Bind(2, std::int64_t(e.chapterId))
        .Bind(3, std::int64_t(npcId))
        .Bind(4, std::int64_t(e.step))
        .Bind(5, std::int64_t(e.option))
        .Bind(6, e.typed)
        .Bind(7, now)
        .Bind(8, e.stepName)
        .Run();
}

// Returns the latest messages with one NPC, oldest first.
std::vector<SmsEntry> ProgressStore::Sms(Session& s, std::int64_t avatarId, int npcId, int limit)
{
    std::vector<SmsEntry> out;
    // Descending order makes LIMIT pick the newest rows, and the reverse below restores reading
    // order: of ids 1 to 5 with a limit of 3, the query yields 5, 4, 3 and the caller gets 3, 4,
    // 5.
    auto q = s.Prepare("SELECT chapter_id, step, option, typed, step_name FROM sms_history WHERE avatar_id = ? AND npc_id = ? "
                       "ORDER BY id DESC LIMIT ?");
    q.Bind(1, avatarId).Bind(2, std::int64_t(npcId)).Bind(3, std::int64_t(limit));
    // The values follow the member order of SmsEntry, not the column order: stepName is the third
    // member but column 4.
    while (q.Step())
        out.push_back({static_cast<int>(q.Int(0)), static_cast<int>(q.Int(1)), q.Text(4), static_cast<int>(q.Int(2)), q.Text(3)});
    std::reverse(out.begin(), out.end());
    return out;
}

// Clears the chapter's messages with all NPCs; those of other chapters stay.
bool ProgressStore::ClearSms(Session& s, std::int64_t avatarId, int chapterId)
{
    return s.Prepare("DELETE FROM sms_history WHERE avatar_id = ? AND chapter_id = ?")
        .Bind(1, avatarId)
        .Bind(2, std::int64_t(chapterId))
        .Run();
}

// A picture unlocked again keeps its first chapter and time, so its place in the list from
// Pictures doesn't move.
bool ProgressStore::UnlockPicture(Session& s, std::int64_t avatarId, const std::string& picture, int chapterId, std::int64_t now)
{
    return s
        .Prepare("INSERT INTO pictures(avatar_id, picture, chapter_id, unlocked_at) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT(avatar_id, picture) DO NOTHING")
        .Bind(1, avatarId)
        .Bind(2, picture)
        .Bind(3, std::int64_t(chapterId))
        .Bind(4, now)
        .Run();
}

std::vector<std::string> ProgressStore::Pictures(Session& s, std::int64_t avatarId)
{
    std::vector<std::string> out;
    // Sorting by name as well gives pictures unlocked in the same second a fixed order.
    auto q = s.Prepare("SELECT picture FROM pictures WHERE avatar_id = ? ORDER BY unlocked_at, picture");
    q.Bind(1, avatarId);
    while (q.Step())
        out.push_back(q.Text(0));
    return out;
}

} // namespace quillora::server::game

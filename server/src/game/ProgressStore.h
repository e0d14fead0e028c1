#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "game/Records.h"

namespace quillora::server::game {

struct SmsEntry {
    int chapterId = 0;
    int step = 0;
    std::string stepName;
    int option = -1;
    std::string typed;
};

// Where each avatar is in each chapter, what it typed, its text-message
// history and the pictures it has seen.
class ProgressStore {
public:
    using Session = db::Connection::Session;

    static std::optional<Progress> Get(Session& s, std::int64_t avatarId, int chapterId);
    static std::map<int, Progress> All(Session& s, std::int64_t avatarId);
    static bool Save(Session& s, std::int64_t avatarId, const Progress& p);
    static bool ClearPendingRewards(Session& s, std::int64_t avatarId);

    static std::map<std::string, std::string> Variables(Session& s, std::int64_t avatarId);
    static bool SetVariable(Session& s, std::int64_t avatarId, const std::string& name, const std::string& value);
    static bool DeleteVariable(Session& s, std::int64_t avatarId, const std::string& name);

    // What the chapter's own variables held when the avatar first started it
    // (kept once); a restart puts them back before the chapter is replayed.
    static bool KeepChapterStart(Session& s, std::int64_t avatarId, int chapterId, const std::vector<std::string>& names,
        const std::map<std::string, std::string>& vars);
    static bool RestoreChapterStart(Session& s, std::int64_t avatarId, int chapterId);

    static bool AddSms(Session& s, std::int64_t avatarId, int npcId, const SmsEntry& e, std::int64_t now);
    static std::vector<SmsEntry> Sms(Session& s, std::int64_t avatarId, int npcId, int limit);
    static bool ClearSms(Session& s, std::int64_t avatarId, int chapterId);

    static bool UnlockPicture(Session& s, std::int64_t avatarId, const std::string& picture, int chapterId, std::int64_t now);
    static std::vector<std::string> Pictures(Session& s, std::int64_t avatarId);
};

} // namespace quillora::server::game

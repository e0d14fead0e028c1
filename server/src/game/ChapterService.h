#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/ServerApp.h"
#include "game/Reply.h"
#include "game/SessionGuard.h"

namespace quillora::server::game {

// The chapter side of the game: the grouped chapter list, starting,
// restarting and answering steps, the chapter's pictures, text-message
// history and the end-of-chapter video reward. Each call is one transaction.
class ChapterService {
public:
    explicit ChapterService(app::ServerApp& app) : app_(app) { }

    Reply Groups(const RequestInfo& req);
    Reply Start(const RequestInfo& req, int chapterId);
    Reply Restart(const RequestInfo& req, int chapterId);
    // `value` is the 1-based position of the chosen answer; `typed` the text of an input step.
    Reply Answer(const RequestInfo& req, int value, const std::optional<std::string>& typed);
    Reply Assets(const RequestInfo& req);
    Reply Sms(const RequestInfo& req, int npcId);
    Reply ChapterReward(const RequestInfo& req);
    // Development only (the server's --dev switch): puts the player at a
    // label of any chapter, unlocked and free, with the variables given.
    Reply StartFrom(const RequestInfo& req, int chapterId, const std::string& label, const nlohmann::json& variables);

    // Typed names must be short, printable and free of markup.
    static bool ValidTypedText(const std::string& text, std::string& cleaned);

private:
    nlohmann::json ChapterRecord(const story::Chapter& c, const std::map<int, Progress>& progress, const Avatar& avatar,
        const std::string& language, int ordering) const;
    nlohmann::json StepPayload(
        db::Connection::Session& s, const Player& p, const RequestInfo& req, const story::Chapter& c, const Progress& progress) const;
    // Puts `progress` on the step its stored name points to in the story as
    // compiled now; logs a player whom an edit moved.
    void Locate(db::Connection::Session& s, std::int64_t avatarId, const story::Chapter& c, Progress& progress) const;
    static void MoveTo(const story::Chapter& c, Progress& progress, int step);
    static void SaveVariables(db::Connection::Session& s, std::int64_t avatarId, const std::map<std::string, std::string>& vars,
        const std::set<std::string>& changed);
    void Refuse(Reply& reply, const RequestInfo& req, int status, const char* key) const;
    void NotEnoughEnergy(Reply& reply, const RequestInfo& req) const;
    std::string ChapterTimestamp(std::int64_t unixSeconds) const;

    app::ServerApp& app_;
};

} // namespace quillora::server::game

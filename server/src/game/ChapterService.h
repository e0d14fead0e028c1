#pragma once

#include <optional>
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
    explicit ChapterService(app::ServerApp& app) : app_(app) {}

    Reply Groups(const RequestInfo& req);
    Reply Start(const RequestInfo& req, int chapterId);
    Reply Restart(const RequestInfo& req, int chapterId);
    // `value` is the 1-based position of the chosen answer; `typed` the text of an input step.
    Reply Answer(const RequestInfo& req, int value, const std::optional<std::string>& typed);
    Reply Assets(const RequestInfo& req);
    Reply Sms(const RequestInfo& req, int npcId);
    Reply ChapterReward(const RequestInfo& req);

    // Typed names must be short, printable and free of markup.
    static bool ValidTypedText(const std::string& text, std::string& cleaned);

private:
    nlohmann::json ChapterRecord(const story::Chapter& c, const std::map<int, Progress>& progress, const Avatar& avatar,
                                 const std::string& language, int ordering) const;
    nlohmann::json StepPayload(db::Connection::Session& s, const Player& p, const RequestInfo& req,
                               const story::Chapter& c, const Progress& progress) const;
    void Refuse(Reply& reply, const RequestInfo& req, int status, const char* key) const;
    void NotEnoughEnergy(Reply& reply, const RequestInfo& req) const;
    std::string ChapterTimestamp(std::int64_t unixSeconds) const;

    app::ServerApp& app_;
};

} // namespace quillora::server::game

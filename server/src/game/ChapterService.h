#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/ServerApp.h"
#include "game/ProgressStore.h"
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

    // What a step document is drawn from, read inside the transaction; the
    // document itself is rendered from it where writers need not wait.
    struct StepSource {
        const story::Chapter* chapter = nullptr;
        int step = 0;
        std::string playerName;
        std::map<std::string, std::string> variables; // only when the step's texts use them
        nlohmann::json next; // the following chapter's record, on the end step
        std::string completedAt;
        std::int64_t now = 0;
        bool operator==(const StepSource&) const = default;
    };
    // The step document and stored reply of an answer, made before its write
    // transaction; used when the transaction finds the same state.
    struct PreparedAnswer {
        Avatar avatar;
        StepSource source;
        std::string payload; // serialised
        std::string replayText;
    };
    std::optional<PreparedAnswer> PrepareAnswer(
        const RequestInfo& req, int value, const std::optional<std::string>& typed, std::int64_t now) const;
    // The answer itself, given what was prepared (which may be out of date, or none).
    Reply Answer(const RequestInfo& req, int value, const std::optional<std::string>& typed, std::int64_t now,
        std::optional<PreparedAnswer> prepared);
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
    // `vars` are the player's variables as they stand now (read when null);
    // `all` is every chapter's progress (read when null).
    StepSource Source(db::Connection::Session& s, const Player& p, const RequestInfo& req, const story::Chapter& c,
        const Progress& progress, const std::map<std::string, std::string>* vars, const std::map<int, Progress>* all,
        std::int64_t now) const;
    std::string Render(const RequestInfo& req, const StepSource& source) const;

    // One answer worked out from the player's state without writing anything.
    struct AnswerPlan {
        const story::Chapter* chapter = nullptr;
        Avatar before; // as the transaction found it
        Avatar avatar; // after paying
        Progress progress; // on the step reached
        std::map<std::string, std::string> vars;
        std::set<std::string> changed;
        bool repeatEnd = false; // the end answered again: only the located step is kept
        int smsNpc = -1; // the text message the step leaves in the history, when >= 0
        SmsEntry sms;
        std::string picture; // unlocked by the step reached
        bool completes = false;
        StepSource source;
    };
    // False with `reply` filled when the answer is refused.
    bool PlanAnswer(db::Connection::Session& s, const Player& p, const RequestInfo& req, int value, const std::optional<std::string>& typed,
        std::int64_t now, bool log, AnswerPlan& plan, Reply& reply) const;
    void ApplyAnswer(db::Connection::Session& s, const AnswerPlan& plan, std::int64_t now) const;
    // Puts `progress` on the step its stored name points to in the story as
    // compiled now, passing over a start that sets variables (into `vars`,
    // names into `changed`); logs a player whom an edit moved when `log`.
    void Locate(std::int64_t avatarId, const story::Chapter& c, Progress& progress, std::map<std::string, std::string>& vars,
        std::set<std::string>& changed, bool log) const;
    static void MoveTo(const story::Chapter& c, Progress& progress, int step);
    static void SaveVariables(db::Connection::Session& s, std::int64_t avatarId, const std::map<std::string, std::string>& vars,
        const std::set<std::string>& changed);
    void Refuse(Reply& reply, const RequestInfo& req, int status, const char* key) const;
    void NotEnoughEnergy(Reply& reply, const RequestInfo& req) const;
    std::string ChapterTimestamp(std::int64_t unixSeconds) const;

    app::ServerApp& app_;
};

} // namespace quillora::server::game

/*
 * Moves a player through the story's chapters, charges energy for the steps and shows what has
 * been played. The calls that change the story read progress and variables in one transaction, let
 * StoryState::Arrive settle on the step to show, then save and commit. What a step's document
 * needs is gathered into a StepSource while the session is open, so Render can run later without
 * it. Answers are split further: PlanAnswer decides without writing and ApplyAnswer writes the
 * result. Variables reach the database only when their name is in the `changed` set, which is
 * passed along with the values.
 */
#include "game/ChapterService.h"

#include <ctime>
#include <iostream>
#include <set>

#include "game/AccountStore.h"
#include "game/EnergyRules.h"
#include "game/ProgressStore.h"
#include "game/ReplayStore.h"
#include "story/ScriptReader.h"
#include "story/StepNames.h"
#include "story/StoryState.h"
#include "story/Suggestions.h"

namespace quillora::server::game {

using nlohmann::json;
using story::StepKind;

namespace {
constexpr int SMS_HISTORY_LIMIT = 100;
// Counted in characters, not bytes: 24 letters "é" fit although they take 48 bytes.
constexpr size_t MAX_TYPED_CODEPOINTS = 24;
// How many names of steps already left are kept, newest first. Locate hands them to
// StepNames::Find to look for a place to resume when the current step is gone from the script.
constexpr size_t TRAIL_LENGTH = 8;
} // namespace

// Puts the step being left at the front of the trail and makes `step` the current one, by index
// and by name. `step` must be a valid index of this chapter. With an empty stepName nothing enters
// the trail, which is why callers clear the name when a run begins anew.
void ChapterService::MoveTo(const story::Chapter& c, Progress& progress, int step)
{
    if (!progress.stepName.empty()) {
        progress.trail.insert(progress.trail.begin(), progress.stepName);
        if (progress.trail.size() > TRAIL_LENGTH)
            progress.trail.resize(TRAIL_LENGTH);
    }
    progress.step = step;
    progress.stepName = c.steps[static_cast<size_t>(step)].name;
}

// Every name in `changed` must have a value in `vars`; at() throws otherwise. Variables that were
// only read are not written again.
void ChapterService::SaveVariables(
    db::Connection::Session& s, std::int64_t avatarId, const std::map<std::string, std::string>& vars, const std::set<std::string>& changed)
{
    for (const auto& name : changed)
        ProgressStore::SetVariable(s, avatarId, name, vars.at(name));
}

// Finds the player's step again in the script as it is now, since steps may have been added,
// renamed or removed after the progress was saved. It changes `progress`, and through Arrive
// perhaps `vars` and `changed`, but only in memory: the caller has to save them.
void ChapterService::Locate(std::int64_t avatarId, const story::Chapter& c, Progress& progress, std::map<std::string, std::string>& vars,
    std::set<std::string>& changed, bool log) const
{
    auto found = story::StepNames::Find(c, progress.stepName, progress.trail, progress.step);
    int step = found.step;
    if (!c.Visible(step)) {
        // Back at a start that changes variables or branches: pass over it as a new player would.
        step = story::StoryState::Arrive(c, step, vars, changed);
        // Arrive found no step to show; step 0 keeps the index valid for the lookups below.
        if (step < 0)
            step = 0;
    }
    if (found.moved && log)
        std::clog << "story changed: avatar " << avatarId << " in chapter " << c.id << " was at '"
                  << (progress.stepName.empty() ? "step " + std::to_string(progress.step) : progress.stepName)
                  << "' which is gone; resumes at '" << c.steps[static_cast<size_t>(step)].name << "'"
                  << (found.via.empty() ? " (the chapter's start)" : "") << "\n";
    // Index and name are set together, so the saved pair agrees with the current script. The trail
    // is left alone, because the player has not moved on.
    progress.step = step;
    progress.stepName = c.steps[static_cast<size_t>(step)].name;
}

void ChapterService::Refuse(Reply& reply, const RequestInfo& req, int status, const char* key) const
{
    reply.status = status;
    reply.errors.push_back(app_.Messages().Get(key, req.language));
}

// Sets no status of its own, so the payload event is what tells the client to offer energy.
void ChapterService::NotEnoughEnergy(Reply& reply, const RequestInfo& req) const
{
    // Answered with 200: the client reads "consumable" before it looks at
    // errors, and the error text serves the screens that only show errors.
    reply.errors.push_back(app_.Messages().Get("NOT_ENOUGH_ENERGY", req.language));
    reply.payload = json {{"events", {{"bank", "consumable"}}}};
}

// UTC, to the minute: 0 gives "1970-01-01 00:00".
std::string ChapterService::ChapterTimestamp(std::int64_t unixSeconds) const
{
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm {};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

// Trims blanks and tabs, then walks the text as UTF-8 and counts characters. `cleaned` holds the
// trimmed text even when the answer is false, so callers must look at the result first.
bool ChapterService::ValidTypedText(const std::string& text, std::string& cleaned)
{
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    cleaned = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    if (cleaned.empty())
        return false;
    size_t codepoints = 0;
    for (size_t i = 0; i < cleaned.size();) {
        unsigned char c = static_cast<unsigned char>(cleaned[i]);
        // The lead byte tells the length. "é" is C3 A9: C3 >> 5 is 6, so two bytes. A stray A9 at
        // the front matches no pattern, gives 0 and is refused. The bound against size() catches a
        // character cut off at the end.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > cleaned.size())
            return false;
        // Each following byte must look like 10xxxxxx; A9 & C0 is 80, so "é" passes.
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(cleaned[i + k]) & 0xC0) != 0x80)
                return false;
        // Control characters would break the text's layout, and angle brackets and braces can be
        // read as markup or placeholders. Only single-byte characters need this test.
        if (len == 1 && (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '{' || c == '}'))
            return false;
        i += len;
        ++codepoints;
    }
    return codepoints <= MAX_TYPED_CODEPOINTS;
}

// Describes one chapter as the client lists it, from the progress and avatar passed in rather than
// from the database. This lets a caller describe a state that is not saved yet.
json ChapterService::ChapterRecord(
    const story::Chapter& c, const std::map<int, Progress>& progress, const Avatar& avatar, const std::string& language, int ordering) const
{
    const auto& story = app_.Story();
    auto it = progress.find(c.id);
    const Progress* p = it == progress.end() ? nullptr : &it->second;
    const story::Chapter* parent = story.PreviousChapter(c.id);
    bool parentLocked = false;
    if (parent) {
        auto pit = progress.find(parent->id);
        // everCompleted is tested, not completed: a restart clears completed, and replaying an
        // earlier chapter must not lock the one after it.
        parentLocked = pit == progress.end() || !pit->second.everCompleted;
    }
    // A chapter with a progress row has been paid for, so only one not yet begun can be locked by
    // its price.
    bool priceLocked = !p && !EnergyRules::CanPay(avatar, c.price);
    std::string groupName;
    for (const auto& s : story.seasons)
        if (s.id == c.season)
            groupName = s.name.Get(language);
    // 0 is locked by the chapter before, 1 not begun, 2 under way, 3 completed. The parent's lock
    // wins even when a progress row exists, while can_continue looks at the progress alone.
    int state = parentLocked ? 0 : !p ? 1 : p->completed ? 3 : 2;
    return json {{"id", c.id}, {"chapter_parent_id", parent ? json(parent->id) : json(nullptr)}, {"chapter_group_id", c.season},
        {"title", c.title.Get(language)}, {"slug", c.slug}, {"groupName", groupName}, {"description", c.description.Get(language)},
        {"media", ""}, {"data", nullptr}, {"ordering", ordering}, {"state", state}, {"free_until_at", nullptr}, {"opened_at", nullptr},
        {"closed_at", nullptr}, {"created_at", ""}, {"updated_at", ""}, {"prices", {{"restart", c.restartPrice}, {"default", c.price}}},
        {"can_continue", p && !p->completed}, {"can_restart", p && p->everCompleted}, {"completed", p && p->completed},
        {"unlocked", !parentLocked}, {"failed", false}, {"show_history", false}, {"show_options", false},
        {"locked", {{"price", priceLocked}, {"parent", parentLocked}}}, {"timestamp", static_cast<double>(c.length)}};
}

// Lists the chapters season by season and picks out the one the avatar stands at. The ordering
// number runs on across seasons: with three chapters in the first season, the second season starts
// at 4.
Reply ChapterService::Groups(const RequestInfo& req)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    auto progress = ProgressStore::All(s, player->avatar.id);
    const auto& story = app_.Story();
    json items = json::array();
    json current = nullptr;
    int ordering = 0;
    for (const auto& season : story.seasons) {
        json chapters = json::array();
        for (const auto& c : story.chapters) {
            if (c.season != season.id)
                continue;
            json record = ChapterRecord(c, progress, player->avatar, req.language, ++ordering);
            if (c.id == player->avatar.chapterId)
                current = record;
            chapters.push_back(std::move(record));
        }
        items.push_back({{"groupId", std::to_string(season.id)}, {"groupName", season.name.Get(req.language)}, {"items", chapters}});
    }
    // The avatar's chapter is in none of the listed seasons; the client still gets a chapter to
    // show, the first of the story.
    if (current.is_null())
        current = ChapterRecord(story.chapters.front(), progress, player->avatar, req.language, 1);
    reply.payload = json {{"chapter", current}, {"items", items},
        {"promote",
            {{"type", ""},
                {"item",
                    {{"name", ""}, {"logo", ""}, {"button", ""}, {"url", ""}, {"asset", {{"src", ""}, {"type", ""}}},
                        {"store", {{"android", ""}, {"ios", ""}}}}}}}};
    s.Commit();
    return reply;
}

// Collects what rendering the current step needs while the session is still open. `vars` and `all`
// may be null and are then read from the database; a caller holding newer values in memory passes
// them, so the document shows the state about to be saved.
ChapterService::StepSource ChapterService::Source(db::Connection::Session& s, const Player& p, const RequestInfo& req,
    const story::Chapter& c, const Progress& progress, const std::map<std::string, std::string>* vars, const std::map<int, Progress>* all,
    std::int64_t now) const
{
    const auto& step = c.steps[static_cast<size_t>(progress.step)];
    StepSource source;
    source.chapter = &c;
    source.step = progress.step;
    source.playerName = p.user.username;
    source.now = now;
    // Steps whose document uses no variables spare the read and the copy.
    if (step.usesVariables)
        source.variables = vars ? *vars : ProgressStore::Variables(s, p.avatar.id);
    // Only the end of a chapter shows the next one. On the last chapter there is none, and
    // source.next keeps its initial value. A completedAt of 0 means no end was recorded, so the
    // current time stands in.
    if (step.kind == StepKind::End) {
        if (const auto* n = app_.Story().NextChapter(c.id))
            source.next = ChapterRecord(*n, all ? *all : ProgressStore::All(s, p.avatar.id), p.avatar, req.language, 0);
        source.completedAt = ChapterTimestamp(progress.completedAt ? progress.completedAt : now);
    }
    return source;
}

// Works from the source and the loaded story alone and needs no session, so it can run after the
// commit.
std::string ChapterService::Render(const RequestInfo& req, const StepSource& source) const
{
    const story::Chapter& c = *source.chapter;
    story::RenderContext ctx;
    ctx.language = req.language;
    ctx.baseUrl = req.baseUrl;
    ctx.playerName = source.playerName;
    ctx.now = source.now;
    // Points into `source`, which outlives the call below. With no variables collected the
    // context's pointer is left as it was.
    if (!source.variables.empty())
        ctx.variables = &source.variables;
    return app_.Renderer().PayloadText(c, c.steps[static_cast<size_t>(source.step)], ctx, source.next, source.completedAt);
}

// Begins a chapter, or resumes the one under way without charging again. Both paths end in the
// same save and make this the avatar's current chapter.
Reply ChapterService::Start(const RequestInfo& req, int chapterId)
{
    Reply reply;
    StepSource source;
    {
        auto [s, player] = SessionGuard::Begin(app_, req, reply);
        if (!player)
            return reply;
        const auto& story = app_.Story();
        const story::Chapter* c = story.FindChapter(chapterId);
        if (!c) {
            Refuse(reply, req, 400, "CHAPTER_NOT_FOUND");
            return reply;
        }
        auto progress = ProgressStore::Get(s, player->avatar.id, chapterId);
        // A chapter already under way was unlocked when it began (or by the development route).
        const auto* parent = story.PreviousChapter(chapterId);
        // Only a chapter not begun, or already completed, has to pass the parent check.
        // everCompleted keeps it open while the parent is being replayed.
        if (parent && !(progress && !progress->completed)) {
            auto pp = ProgressStore::Get(s, player->avatar.id, parent->id);
            if (!pp || !pp->everCompleted) {
                Refuse(reply, req, 400, "CHAPTER_LOCKED");
                return reply;
            }
        }
        Avatar& avatar = player->avatar;
        // A completed chapter is not started a second time here; Restart does that, at its own
        // price.
        if (progress && progress->completed) {
            Refuse(reply, req, 400, "CHAPTER_ALREADY_COMPLETED");
            return reply;
        }
        auto vars = ProgressStore::Variables(s, avatar.id);
        std::set<std::string> changed;
        if (!progress) {
            // Must come before Arrive, which may already change variables. The values kept for the
            // names in c->writes are what Restart later goes back to.
            ProgressStore::KeepChapterStart(s, avatar.id, chapterId, c->writes, vars);
            int first = story::StoryState::Arrive(*c, 0, vars, changed);
            if (first < 0) {
                Refuse(reply, req, 500, "SERVER_ERROR");
                return reply;
            }
            const auto& firstStep = c->steps[static_cast<size_t>(first)];
            // Entry price and first step are one payment. With a price of 5 and a first step
            // costing 2, the player needs 7, or nothing begins.
            if (!EnergyRules::Pay(avatar, c->price + firstStep.cost)) {
                NotEnoughEnergy(reply, req);
                return reply;
            }
            progress = Progress {};
            progress->chapterId = chapterId;
            progress->startedAt = app_.Clock().Now();
            // The new progress has no step name yet, so the trail starts empty.
            MoveTo(*c, *progress, first);
            if (!firstStep.image.empty())
                ProgressStore::UnlockPicture(s, avatar.id, firstStep.image, chapterId, app_.Clock().Now());
        } else {
            // Changes made while finding the place again go into the same `vars` and `changed` and
            // are saved below like those of a new start.
            Locate(avatar.id, *c, *progress, vars, changed, true);
        }
        SaveVariables(s, avatar.id, vars, changed);
        avatar.chapterId = chapterId;
        ProgressStore::Save(s, avatar.id, *progress);
        AccountStore::SaveAvatar(s, avatar);
        // Still inside the session, because an ending step may read all progress from the
        // database.
        source = Source(s, *player, req, *c, *progress, &vars, nullptr, app_.Clock().Now());
        if (!s.Commit()) {
            Refuse(reply, req, 500, "SERVER_ERROR");
            return reply;
        }
        reply.avatar = avatar;
    }
    // Rendered after the commit: on SQLite every writer waits for the transaction.
    reply.payloadText = Render(req, source);
    return reply;
}

// Plays a chapter again from its start, for a chapter finished at least once. A replay left
// halfway may be restarted too, since everCompleted stays true. The restart price and the first
// step's cost are paid together.
Reply ChapterService::Restart(const RequestInfo& req, int chapterId)
{
    Reply reply;
    StepSource source;
    {
        auto [s, player] = SessionGuard::Begin(app_, req, reply);
        if (!player)
            return reply;
        // A retried restart whose reply was lost is answered again, not charged again.
        const std::string scope = "restart:" + std::to_string(chapterId);
        if (auto replay = ReplayStore::Find(s, player->avatar.id, scope, req.idempotencyKey)) {
            s.Commit();
            return *replay;
        }
        // The scope above holds the chapter id, as in "restart:3", so a key used for one chapter
        // does not bring back the reply of another.
        const story::Chapter* c = app_.Story().FindChapter(chapterId);
        if (!c) {
            Refuse(reply, req, 400, "CHAPTER_NOT_FOUND");
            return reply;
        }
        auto progress = ProgressStore::Get(s, player->avatar.id, chapterId);
        if (!progress || !progress->everCompleted) {
            Refuse(reply, req, 400, "CHAPTER_NOT_COMPLETED");
            return reply;
        }
        Avatar& avatar = player->avatar;
        // A replay begins from the chapter's own start: the variables it changes
        // go back to what they were when the player first began it.
        ProgressStore::RestoreChapterStart(s, avatar.id, chapterId);
        // Read only after the restore above, or Arrive would branch on the values of the finished
        // run.
        auto vars = ProgressStore::Variables(s, avatar.id);
        std::set<std::string> changed;
        int first = story::StoryState::Arrive(*c, 0, vars, changed);
        if (first < 0) {
            Refuse(reply, req, 500, "SERVER_ERROR");
            return reply;
        }
        if (!EnergyRules::Pay(avatar, c->restartPrice + c->steps[static_cast<size_t>(first)].cost)) {
            NotEnoughEnergy(reply, req);
            return reply;
        }
        SaveVariables(s, avatar.id, vars, changed);
        // Name and trail are cleared before MoveTo; otherwise the last step of the old run would
        // enter the new trail and could be taken as a place to resume.
        progress->stepName.clear();
        progress->trail.clear();
        MoveTo(*c, *progress, first);
        progress->completed = false;
        // A reward not yet collected for the earlier run is given up with the restart.
        progress->rewardPending = false;
        progress->startedAt = app_.Clock().Now();
        progress->completedAt = 0;
        avatar.chapterId = chapterId;
        // The messages of the old run go, or the replay would show them a second time.
        ProgressStore::ClearSms(s, avatar.id, chapterId);
        ProgressStore::Save(s, avatar.id, *progress);
        AccountStore::SaveAvatar(s, avatar);
        source = Source(s, *player, req, *c, *progress, &vars, nullptr, app_.Clock().Now());
        reply.avatar = avatar;
        // The stored reply holds the document; without a key it is rendered after the commit.
        if (!req.idempotencyKey.empty()) {
            // Save stores the whole reply, so avatar and document must both be in it before this
            // call.
            reply.payloadText = Render(req, source);
            ReplayStore::Save(s, avatar.id, scope, req.idempotencyKey, reply, app_.Clock().Now());
        }
        // The reply was filled before the commit. When that fails, document and avatar are taken
        // out again, so the client does not see a restart that did not happen.
        if (!s.Commit()) {
            Refuse(reply, req, 500, "SERVER_ERROR");
            reply.payloadText.clear();
            reply.avatar.reset();
            return reply;
        }
    }
    if (reply.payloadText.empty())
        reply.payloadText = Render(req, source);
    return reply;
}

// Works out everything an answer leads to and puts it into `plan`, without writing to the
// database. On false, `reply` holds the refusal. Both PrepareAnswer and the transaction in Answer
// run it, so a write added here would happen outside the transaction as well.
bool ChapterService::PlanAnswer(db::Connection::Session& s, const Player& p, const RequestInfo& req, int value,
    const std::optional<std::string>& typed, std::int64_t now, bool log, AnswerPlan& plan, Reply& reply) const
{
    // Kept unchanged next to the working copy, so ApplyAnswer can tell whether the avatar's row
    // needs saving.
    plan.before = p.avatar;
    plan.avatar = p.avatar;
    Avatar& avatar = plan.avatar;
    const story::Chapter* c = app_.Story().FindChapter(avatar.chapterId);
    auto progress = c ? ProgressStore::Get(s, avatar.id, c->id) : std::nullopt;
    if (!c || !progress) {
        Refuse(reply, req, 400, "NO_CHAPTER_IN_PROGRESS");
        return false;
    }
    plan.chapter = c;
    plan.progress = std::move(*progress);
    plan.vars = ProgressStore::Variables(s, avatar.id);
    auto& vars = plan.vars;
    auto& changed = plan.changed;
    // Must precede the use of progress.step: the saved index may point elsewhere in a changed
    // script.
    Locate(avatar.id, *c, plan.progress, vars, changed, log);
    const story::Step& step = c->steps[static_cast<size_t>(plan.progress.step)];
    if (plan.progress.completed || step.kind == StepKind::End) {
        // Answering the last step again only repeats the end of the chapter.
        plan.repeatEnd = true;
        plan.source = Source(s, p, req, *c, plan.progress, &vars, nullptr, now);
        return true;
    }

    // Steps other than choices simply go on to `next`; a choice replaces the target and adds its
    // price.
    int target = step.next;
    int price = 0;
    int option = -1;
    std::string cleaned;
    if (step.kind == StepKind::Choice) {
        // `value` counts the options offered, which leave out those whose condition fails.
        auto offered = story::StoryState::OfferedOptions(step, vars);
        if (value < 1 || static_cast<size_t>(value) > offered.size()) {
            Refuse(reply, req, 400, "INVALID_ANSWER");
            return false;
        }
        // Example: of options 0, 1 and 2 the condition of 1 fails, so 0 and 2 are offered. Value 2
        // then means option 2, and that script index is what gets stored and priced.
        option = offered[static_cast<size_t>(value - 1)];
        target = step.options[static_cast<size_t>(option)].target;
        price = step.options[static_cast<size_t>(option)].price;
    } else if (step.kind == StepKind::Input) {
        if (!typed) {
            Refuse(reply, req, 400, "INPUT_REQUIRED");
            return false;
        }
        if (!ValidTypedText(*typed, cleaned)) {
            Refuse(reply, req, 400, "INPUT_INVALID");
            return false;
        }
        // Set before Arrive, so that a branch right after the input already sees what the player
        // typed.
        vars[step.inputVariable] = cleaned;
        changed.insert(step.inputVariable);
    }
    // The target may be a step the player never sees, one that sets variables or branches. Arrive
    // passes over those and returns the step to show, or a negative number when it finds none.
    target = story::StoryState::Arrive(*c, target, vars, changed);
    if (target < 0) {
        Refuse(reply, req, 500, "SERVER_ERROR");
        return false;
    }
    const story::Step& nextStep = c->steps[static_cast<size_t>(target)];
    // An option for 3 that leads to a step costing 1 takes 4 at once. Pay changes only the plan's
    // avatar, so a refusal leaves the stored energy alone.
    if (!EnergyRules::Pay(avatar, price + nextStep.cost)) {
        NotEnoughEnergy(reply, req);
        return false;
    }
    // Records the step being left, not the one arrived at, since a message becomes history once it
    // is answered. The entry keeps the step's index and name, the option (-1 without a choice) and
    // the typed text.
    if (step.mode == story::PhoneMode::Sms &&
        (step.kind == StepKind::Npc || step.kind == StepKind::Me || step.kind == StepKind::Choice || step.kind == StepKind::Input)) {
        plan.smsNpc = app_.Story().characters.at(step.modeCharacter).npcId;
        plan.sms = {c->id, step.index, step.name, option, cleaned};
    }
    plan.picture = nextStep.image;
    MoveTo(*c, plan.progress, target);
    std::map<int, Progress> all;
    // Arriving at the end completes the chapter at once, without waiting for a further answer. The
    // chapter's reward becomes collectable with it.
    if (nextStep.kind == StepKind::End) {
        plan.completes = true;
        plan.progress.completed = true;
        plan.progress.everCompleted = true;
        plan.progress.rewardPending = true;
        plan.progress.completedAt = now;
        // The home screen offers the chapter that comes next; at the end of
        // the story it stays on the last one.
        if (const auto* n = app_.Story().NextChapter(c->id))
            avatar.chapterId = n->id;
        // The next chapter's record sees this one finished, as it will be once saved.
        all = ProgressStore::All(s, avatar.id);
        all[c->id] = plan.progress;
    }
    // The avatar after payment goes in, so the next chapter's price lock is judged by the energy
    // left: with 6 before and 4 spent, a chapter for 5 shows as locked.
    plan.source = Source(s, Player {p.user, avatar}, req, *c, plan.progress, &vars, plan.completes ? &all : nullptr, now);
    return true;
}

// Writes a plan made by PlanAnswer in the same session; the caller commits.
void ChapterService::ApplyAnswer(db::Connection::Session& s, const AnswerPlan& plan, std::int64_t now) const
{
    const std::int64_t avatarId = plan.avatar.id;
    SaveVariables(s, avatarId, plan.vars, plan.changed);
    // The place may have been found anew by Locate, so progress is saved even though the story did
    // not advance.
    if (plan.repeatEnd) {
        ProgressStore::Save(s, avatarId, plan.progress);
        return;
    }
    // PlanAnswer fills the entry only for steps in Sms mode, so other steps add nothing to the
    // history.
    if (plan.smsNpc >= 0)
        ProgressStore::AddSms(s, avatarId, plan.smsNpc, plan.sms, now);
    if (!plan.picture.empty())
        ProgressStore::UnlockPicture(s, avatarId, plan.picture, plan.chapter->id, now);
    // Clear first, save second: the call takes no chapter, so after the save it would wipe the
    // reward this chapter has just earned. Rewards left over from earlier chapters lapse here.
    if (plan.completes)
        ProgressStore::ClearPendingRewards(s, avatarId);
    ProgressStore::Save(s, avatarId, plan.progress);
    // Most steps are free and stay in the chapter: the avatar's row is left as it is.
    if (!(plan.avatar == plan.before))
        AccountStore::SaveAvatar(s, plan.avatar);
}

// Works an answer out ahead of the transaction and renders its document and the text to store. It
// returns nothing for an unknown player, an answer already stored, a refusal or a repeated end;
// Answer then deals with these itself, and the refusal written here is dropped.
std::optional<ChapterService::PreparedAnswer> ChapterService::PrepareAnswer(
    const RequestInfo& req, int value, const std::optional<std::string>& typed, std::int64_t now) const
{
    // Reads only, outside any write transaction: other players' answers go on meanwhile.
    auto s = app_.Database().Lock();
    auto player = SessionGuard::Peek(app_, s, req);
    if (!player || ReplayStore::Find(s, player->avatar.id, "answer", req.idempotencyKey))
        return std::nullopt;
    AnswerPlan plan;
    Reply refused;
    // Logging is off because the transaction plans the same answer again and would report the move
    // a second time.
    if (!PlanAnswer(s, *player, req, value, typed, now, false, plan, refused) || plan.repeatEnd)
        return std::nullopt;
    PreparedAnswer prepared;
    prepared.avatar = plan.avatar;
    prepared.source = std::move(plan.source);
    // Filled with the avatar and the document, the same fields the transaction sets, so that the
    // serialized text matches what it would store itself.
    Reply reply;
    reply.avatar = prepared.avatar;
    reply.payloadText = Render(req, prepared.source);
    prepared.replayText = ReplayStore::Serialize(reply);
    // Moved out only after Serialize has read it.
    prepared.payload = std::move(reply.payloadText);
    return prepared;
}

Reply ChapterService::Answer(const RequestInfo& req, int value, const std::optional<std::string>& typed)
{
    // Read once and used by both passes. The time is part of the source, so two clock readings
    // could make equal answers differ and waste the prepared document.
    const std::int64_t now = app_.Clock().Now();
    // The reply kept under an idempotency key holds the step document, so that
    // document is made before the write transaction (on SQLite every writer
    // waits for it), from the state as read then. The transaction works the
    // answer out again and uses it only when it comes to the same document.
    return Answer(req, value, typed, now, req.idempotencyKey.empty() ? std::nullopt : PrepareAnswer(req, value, typed, now));
}

// The writing half: replay check, plan, write, store the reply, commit. `prepared` is only a
// saving of time. It is used when avatar and source equal the fresh plan, and rendered anew when
// another request changed the state in between.
Reply ChapterService::Answer(
    const RequestInfo& req, int value, const std::optional<std::string>& typed, std::int64_t now, std::optional<PreparedAnswer> prepared)
{
    Reply reply;
    StepSource source;
    {
        auto [s, player] = SessionGuard::Begin(app_, req, reply);
        if (!player)
            return reply;
        // A resend of an answer whose reply the client never heard: same reply, story not advanced.
        if (auto replay = ReplayStore::Find(s, player->avatar.id, "answer", req.idempotencyKey)) {
            s.Commit();
            return *replay;
        }
        AnswerPlan plan;
        if (!PlanAnswer(s, *player, req, value, typed, now, true, plan, reply))
            return reply;
        ApplyAnswer(s, plan, now);
        source = std::move(plan.source);
        // Repeating the end stores no reply and sends no avatar; doing it again has the same
        // effect.
        if (plan.repeatEnd) {
            s.Commit();
        } else {
            reply.avatar = plan.avatar;
            if (!req.idempotencyKey.empty()) {
                // Kept in the same transaction as the step it answers, so a stored reply always
                // matches the story's state.
                std::string text;
                if (prepared && prepared->avatar == plan.avatar && prepared->source == source) {
                    reply.payloadText = std::move(prepared->payload);
                    text = std::move(prepared->replayText);
                } else {
                    reply.payloadText = Render(req, source);
                    text = ReplayStore::Serialize(reply);
                }
                ReplayStore::SaveText(s, plan.avatar.id, "answer", req.idempotencyKey, text, now);
            }
            if (!s.Commit()) {
                Refuse(reply, req, 500, "SERVER_ERROR");
                reply.payloadText.clear();
                reply.avatar.reset();
                return reply;
            }
        }
    }
    // Empty when the request had no key or only repeated the end. The session is closed by now, so
    // rendering holds no one up.
    if (reply.payloadText.empty())
        reply.payloadText = Render(req, source);
    return reply;
}

// Lists the files the current chapter can show, so the client can fetch them ahead. It goes
// through all steps, whichever branch the player takes; the sets keep a character or place used
// many times to one entry.
Reply ChapterService::Assets(const RequestInfo& req)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    const auto& story = app_.Story();
    const story::Chapter* c = story.FindChapter(player->avatar.chapterId);
    if (!c) {
        Refuse(reply, req, 400, "NO_CHAPTER_IN_PROGRESS");
        return reply;
    }
    std::set<std::string> characters;
    std::set<std::string> places;
    for (const auto& step : c->steps) {
        for (const auto& e : step.stage)
            characters.insert(e.character);
        if (!step.place.empty())
            places.insert(step.place);
    }
    const auto& renderer = app_.Renderer();
    story::RenderContext ctx;
    ctx.baseUrl = req.baseUrl;
    json npcs = json::array();
    for (const auto& id : characters) {
        // at() throws for a character the story does not define, so steps may only name known
        // ones; the same goes for places below.
        const auto& ch = story.characters.at(id);
        json items = json::array();
        for (const auto& [face, file] : ch.faces)
            items.push_back({{"token", renderer.AssetToken(file)}, {"url", renderer.AssetUrl(file, ctx)}});
        npcs.push_back({{"id", ch.npcId}, {"items", items}});
    }
    json placeList = json::array();
    for (const auto& id : places) {
        const auto& p = story.places.at(id);
        placeList.push_back({{"id", p.placeId},
            {"items", json::array({{{"token", renderer.AssetToken(p.file)}, {"url", renderer.AssetUrl(p.file, ctx)}}})}});
    }
    reply.payload = json {{"npcs", npcs}, {"places", placeList}};
    s.Commit();
    return reply;
}

// Rebuilds the phone conversation with one character. The history holds references to steps, not
// their text, so messages appear in the language of this request and with the variables as they
// are now. Typed answers are the exception and come back as entered.
Reply ChapterService::Sms(const RequestInfo& req, int npcId)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    const auto& story = app_.Story();
    const story::Character* npc = story.FindCharacterByNpc(npcId);
    if (!npc) {
        Refuse(reply, req, 400, "CHARACTER_NOT_FOUND");
        return reply;
    }
    std::map<std::string, std::string> vars = ProgressStore::Variables(s, player->avatar.id);
    story::RenderContext ctx;
    ctx.language = req.language;
    ctx.baseUrl = req.baseUrl;
    ctx.playerName = player->user.username;
    ctx.variables = &vars;
    const auto& renderer = app_.Renderer();
    json items = json::array();
    for (const auto& e : ProgressStore::Sms(s, player->avatar.id, npcId, SMS_HISTORY_LIMIT)) {
        const story::Chapter* c = story.FindChapter(e.chapterId);
        if (!c)
            continue;
        int index = e.step;
        // The name decides where there is one, since indexes shift when steps are inserted. An
        // entry without a name falls back on its index.
        if (!e.stepName.empty()) {
            auto it = c->stepByName.find(e.stepName);
            index = it == c->stepByName.end() ? -1 : it->second;
        }
        if (index < 0 || static_cast<size_t>(index) >= c->steps.size())
            continue; // the story changed since; drop what no longer exists
        const story::Step& step = c->steps[static_cast<size_t>(index)];
        std::string text;
        // Choices, inputs and the player's own lines count as sent by the player; only Npc steps
        // come from the character.
        bool fromMe = step.kind != StepKind::Npc;
        if (step.kind == StepKind::Choice) {
            // The option may have been removed from the script since it was chosen.
            if (e.option < 0 || static_cast<size_t>(e.option) >= step.options.size())
                continue;
            text = renderer.Text(step.options[static_cast<size_t>(e.option)].text, ctx);
        } else if (step.kind == StepKind::Input) {
            text = e.typed;
        } else {
            text = renderer.Text(step.text, ctx);
        }
        const std::string& face = npc->faces.at(npc->defaultFace);
        items.push_back({{"name", fromMe ? renderer.PlayerName(ctx) : npc->displayName.Get(req.language)},
            {"texts", json::array({{{"text", text}}})},
            {"media",
                fromMe ? json {{"image", ""}, {"token", ""}, {"thumb", ""}}
                       : json {{"image", renderer.AssetUrl(face, ctx)}, {"token", renderer.AssetToken(face)}, {"thumb", ""}}},
            {"thumb", ""}, {"type", fromMe ? "me" : "npc"}, {"npc_id", fromMe ? 0 : npc->npcId}, {"gender", fromMe ? "" : npc->gender}});
    }
    reply.payload = json {{"items", items}};
    s.Commit();
    return reply;
}

// Grants the reward of a finished chapter once. However many chapters are marked, one grant is
// paid and all marks are cleared with it, in the transaction that also stores the reply for a
// retry.
Reply ChapterService::ChapterReward(const RequestInfo& req)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    // A retried grant gets the reply of the one that went through, not "no reward".
    if (auto replay = ReplayStore::Find(s, player->avatar.id, "reward:chapter", req.idempotencyKey)) {
        s.Commit();
        return *replay;
    }
    bool pending = false;
    for (const auto& [id, p] : ProgressStore::All(s, player->avatar.id))
        pending = pending || p.rewardPending;
    if (!pending) {
        Refuse(reply, req, 400, "NO_REWARD_AVAILABLE");
        return reply;
    }
    Avatar& avatar = player->avatar;
    int reward = app_.Config().Rules().chapterVideoReward;
    avatar.energyDaily += reward; // may go above the ceiling: the ceiling only limits the daily refill
    ProgressStore::ClearPendingRewards(s, avatar.id);
    AccountStore::SaveAvatar(s, avatar);
    reply.avatar = avatar;
    reply.payload = json {{"reward", reward},
        {"avatar",
            {{"id", avatar.id}, {"energy_daily", avatar.energyDaily}, {"energy_premium", avatar.energyPremium}, {"coins", avatar.coins},
                {"chapter_id", avatar.chapterId}}}};
    ReplayStore::Save(s, avatar.id, "reward:chapter", req.idempotencyKey, reply, app_.Clock().Now());
    // Nothing was granted, so avatar and payload, already showing the higher energy, are taken
    // back out of the reply.
    if (!s.Commit()) {
        Refuse(reply, req, 500, "SERVER_ERROR");
        reply.avatar.reset();
        reply.payload = nullptr;
        return reply;
    }
    return reply;
}

} // namespace quillora::server::game

namespace quillora::server::game {

// Puts the player at a label of any chapter with the variables given. Unlike Start it asks for no
// energy and does not check the chapter before. An empty label means the first step.
Reply ChapterService::StartFrom(const RequestInfo& req, int chapterId, const std::string& label, const json& variables)
{
    Reply reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    const story::Chapter* c = app_.Story().FindChapter(chapterId);
    if (!c) {
        Refuse(reply, req, 400, "CHAPTER_NOT_FOUND");
        return reply;
    }
    int at = 0;
    if (!label.empty()) {
        auto it = c->labels.find(label);
        // The error lists close matches from the chapter's labels, to help with a mistyped one.
        if (it == c->labels.end()) {
            std::vector<std::string> labels;
            for (const auto& [name, step] : c->labels)
                labels.push_back(name);
            reply.status = 400;
            reply.errors.push_back(
                "chapter " + std::to_string(chapterId) + " has no label '" + label + "'" + story::Suggestions::Help(label, labels, 30));
            return reply;
        }
        at = it->second;
    }
    Avatar& avatar = player->avatar;
    auto vars = ProgressStore::Variables(s, avatar.id);
    auto progress = ProgressStore::Get(s, avatar.id, chapterId);
    // Taken before the requested variables are mixed in. For a chapter completed earlier the
    // values kept then stay, so Restart still goes back to the first real start.
    if (!progress || !progress->everCompleted)
        ProgressStore::KeepChapterStart(s, avatar.id, chapterId, c->writes, vars);
    std::set<std::string> changed;
    if (!variables.is_object()) {
        Refuse(reply, req, 400, "BAD_JSON");
        return reply;
    }
    for (const auto& [name, value] : variables.items()) {
        // Fractions, null, lists and objects are refused, because variables are kept as text and
        // only these kinds have a plain text form.
        if (!story::ScriptReader::IsWord(name) || name.size() > 40 ||
            !(value.is_number_integer() || value.is_string() || value.is_boolean())) {
            reply.status = 400;
            reply.errors.push_back("variables are NAME: whole number, true/false or text");
            return reply;
        }
        // Text stays as it is, true becomes "1", false "0", and the number 7 becomes "7".
        std::string text = value.is_string() ? value.get<std::string>()
            : value.is_boolean()             ? (value.get<bool>() ? "1" : "0")
                                             : std::to_string(value.get<long long>());
        if (text.size() > 200) {
            reply.status = 400;
            reply.errors.push_back("variable '" + name + "' is too long");
            return reply;
        }
        vars[name] = text;
        changed.insert(name);
    }
    // Runs after the variables are in place, so branches at the label follow the values asked for.
    // It adds its own changes to the same set.
    at = story::StoryState::Arrive(*c, at, vars, changed);
    if (at < 0) {
        Refuse(reply, req, 500, "SERVER_ERROR");
        return reply;
    }
    SaveVariables(s, avatar.id, vars, changed);
    // An existing row keeps everCompleted, so jumping back into a finished chapter does not lock
    // the one after it. Everything that belongs to a single run is reset below.
    Progress p = progress.value_or(Progress {});
    p.chapterId = chapterId;
    p.completed = false;
    p.rewardPending = false;
    p.completedAt = 0;
    p.startedAt = app_.Clock().Now();
    p.stepName.clear();
    p.trail.clear();
    // Name and trail are empty at this point, so the new run remembers no step from before the
    // jump.
    MoveTo(*c, p, at);
    avatar.chapterId = chapterId;
    ProgressStore::Save(s, avatar.id, p);
    AccountStore::SaveAvatar(s, avatar);
    const StepSource source = Source(s, *player, req, *c, p, &vars, nullptr, app_.Clock().Now());
    if (!s.Commit()) {
        Refuse(reply, req, 500, "SERVER_ERROR");
        return reply;
    }
    reply.avatar = avatar;
    reply.payloadText = Render(req, source);
    std::clog << "development start: avatar " << avatar.id << " at chapter " << chapterId << (label.empty() ? "" : " @" + label) << "\n";
    return reply;
}

} // namespace quillora::server::game

/*
 * Compiles one chapter script into a list of steps linked by index. Text lines create steps and
 * options; command lines mostly collect scene commands, media and conditions that wait for the
 * next step. Links to the following step are filled when that step is created, while links to
 * labels wait for Finish, since a label may be used before it is defined. Mistakes go to the error
 * list and reading continues, so one run can report many. Finish then resolves the labels, checks
 * the flow and lists the variables the chapter writes.
 */
#include "story/ChapterCompiler.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "story/SceneFlow.h"
#include "story/ScriptReader.h"
#include "story/StepNames.h"
#include "story/StoryState.h"
#include "story/Suggestions.h"
#include "util/Languages.h"

namespace quillora::server::story {

namespace {

const std::vector<std::string> WEATHERS = {"rain", "snow", "fire"};
const std::vector<std::string> FILTERS = {"black", "black-and-white", "blood", "flashback", "blur", "trauma", "drunk", "thoughts"};
// The message in OptionLine spells this number out; change both together.
constexpr size_t MAX_OPTIONS = 8;

// How each command is written, for the message when one is written wrong.
const std::map<std::string, std::string> COMMAND_FORMS = {{"chapter", "chapter N"}, {"season", "season N"}, {"slug", "slug NAME"},
    {"price", "price N"}, {"restart", "restart N"}, {"length", "length SECONDS"}, {"next", "next N' or 'next none"},
    {"place", "place NAME"}, {"enter", "enter CHARACTER [FACE]"}, {"leave", "leave CHARACTER' or 'leave all"},
    {"weather", "weather rain|snow|fire ...' or 'weather none"}, {"filter", "filter NAME ...' or 'filter none"},
    {"phone", "phone sms CHARACTER', 'phone call CHARACTER' or 'phone off"}, {"image", "image PICTURE"}, {"sound", "sound NAME"},
    {"vibrate", "vibrate MS ..."}, {"zoom", "zoom"}, {"cost", "cost N"}, {"choice", "choice"}, {"goto", "goto LABEL"}, {"end", "end"},
    {"set", "set NAME', 'set NAME = N' or 'set NAME += N"}, {"if", "if CONDITION' or 'if CONDITION goto LABEL"}};
// Used only for spelling hints. TextLine matches the heads by its own tests, so a new head has to
// be added in both places.
const std::vector<std::string> TEXT_HEADS = {"narrate", "me", "think", "option", "input", "placeholder", "title", "description"};

template <typename Map> std::vector<std::string> Keys(const Map& m)
{
    std::vector<std::string> out;
    for (const auto& [k, v] : m)
        out.push_back(k);
    return out;
}

// A link that waits for the next step: a step's `next`, or an option's target.
struct PendingLink {
    // An index into the chapter's steps rather than a pointer, because the vector may move its
    // elements as it grows.
    int step;
    int option; // -1: the step's own next
};

// The state of one compilation, used for a single Run. It holds references to the story, file
// name, chapter, facts and errors, which must outlive it.
class Builder {
public:
    Builder(const Story& story, const std::string& file, Chapter& chapter, ChapterCompiler::Facts& facts, std::vector<ScriptError>& errors)
        : story_(story), file_(file), chapter_(chapter), facts_(facts), errors_(errors)
    {
    }

    void Run(const std::string& source)
    {
        for (const auto& l : ScriptReader::Read(source)) {
            if (l.isText)
                TextLine(l);
            else
                CommandLine(l);
        }
        Finish();
    }

private:
    // Only records the error; the caller decides whether to drop the line or carry on with what it
    // has.
    void Fail(int line, std::string message) { errors_.push_back({file_, line, std::move(message)}); }
    // The trailing true marks a warning, which Compile does not count as a failure.
    void Warn(int line, std::string message) { errors_.push_back({file_, line, std::move(message), true}); }

    bool HasStep() const { return !chapter_.steps.empty(); }

    // Collects the variables a text mentions, with the line for later checks. "Hi {me}, you have
    // {coins}" records coins only, since {me} is built in, but both set usesVariables on the step.
    // Header texts pass a null step.
    void NoteVariables(const std::string& text, int line, Step* step)
    {
        size_t pos = 0;
        while ((pos = text.find('{', pos)) != std::string::npos) {
            size_t end = text.find('}', pos);
            if (end == std::string::npos) {
                // Without a closing brace there is no name to cut out, so the scan stops here.
                Fail(line, "'{' without '}' in text");
                return;
            }
            std::string name = text.substr(pos + 1, end - pos - 1);
            if (!ScriptReader::IsWord(name))
                Fail(line, "'{" + name + "}' is not a variable name");
            else if (name != "me")
                facts_.textUses.push_back({name, line});
            if (step)
                step->usesVariables = true;
            pos = end + 1;
        }
        if (text.find('}') != std::string::npos && text.find('{') == std::string::npos)
            Fail(line, "'}' without '{' in text");
    }

    void SetText(LocalText& target, const std::string& language, const std::string& text, int line, Step* step)
    {
        if (text.empty())
            Fail(line, "empty text");
        // Counts bytes, not characters: a letter that takes two bytes in UTF-8 counts twice.
        if (text.size() > 600)
            Fail(line, "text longer than 600 bytes");
        NoteVariables(text, line, step);
        target.Set(language, text);
        // Remembered so that a translation line right after this one can add its language to the
        // same text. Title and description belong to no step, hence -1.
        lastText_ = &target;
        lastTextStep_ = step ? step->index : -1;
    }

    // Scene commands written since the last step go along the links still
    // waiting, so that a path jumping to the next label does not get them.
    void OpsToPendingLinks(int line)
    {
        if (pendingOps_.empty())
            return;
        // Before the first step there is no link to carry the commands, so they become what the
        // chapter starts with.
        if (!HasStep()) {
            chapter_.startOps = std::exchange(pendingOps_, {});
            return;
        }
        // Steps exist but none leads on, as after a goto or an end; the commands are then dropped
        // with a warning.
        if (pending_.empty())
            Warn(pendingOps_.front().line, "this scene command never takes effect: no step before it leads here");
        for (const auto& link : pending_) {
            auto& from = chapter_.steps[static_cast<size_t>(link.step)];
            auto& ops = link.option < 0 ? from.nextOps : from.options[static_cast<size_t>(link.option)].ops;
            ops.insert(ops.end(), pendingOps_.begin(), pendingOps_.end());
        }
        (void)line;
        pendingOps_.clear();
    }

    // Creates a step and hands it what has been waiting: condition, scene commands, media,
    // incoming links and labels. The returned reference is valid only until the next call, which
    // may move the steps.
    Step& NewStep(StepKind kind, int line)
    {
        // Steps the player does not see; they take no image, sound, vibration, zoom or cost.
        const bool invisible = kind == StepKind::Set || kind == StepKind::Branch;
        Step s;
        s.index = static_cast<int>(chapter_.steps.size());
        s.line = line;
        s.kind = kind;
        if (!pendingCondition_.Empty()) {
            if (kind == StepKind::Choice || kind == StepKind::Input || kind == StepKind::End)
                Fail(pendingCondition_.line,
                    "a choice, an input or the end cannot depend on a condition; "
                    "jump around it with 'if CONDITION goto LABEL'");
            else
                s.condition = pendingCondition_;
            // Cleared in both cases, so a refused condition does not attach itself to a later
            // step.
            pendingCondition_ = {};
        }
        s.ops = std::exchange(pendingOps_, {});
        if (kind == StepKind::Branch && (!image_.empty() || !sound_.empty() || !vibration_.empty() || zoom_ || cost_)) {
            Fail(line, "image, sound, vibrate, zoom and cost belong to the line after 'if … goto', not before it");
            // Dropped after the report, so the same leftovers do not cause a second error further
            // down.
            image_.clear();
            sound_.clear();
            vibration_.clear();
            zoom_ = false;
            cost_ = 0;
        }
        // A 'set' leaves the media waiting for the next visible step: after "sound bell", "set
        // met" and a narrate line, the bell belongs to the narrate step.
        if (!invisible) {
            s.image = std::exchange(image_, {});
            s.sound = std::exchange(sound_, {});
            s.vibration = std::exchange(vibration_, {});
            s.zoom = std::exchange(zoom_, false);
            s.cost = std::exchange(cost_, 0);
        }
        // Several links can wait at once. If step 3 is a choice with two 'next' options, {3, 0}
        // and {3, 1} are pending, and creating step 4 makes it the target of both.
        for (const auto& link : pending_) {
            auto& from = chapter_.steps[static_cast<size_t>(link.step)];
            if (link.option < 0)
                from.next = s.index;
            else
                from.options[static_cast<size_t>(link.option)].target = s.index;
        }
        pending_.clear();
        for (const auto& label : labels_)
            chapter_.labels[label] = s.index;
        s.labels = std::exchange(labels_, {});
        // A choice goes on only through its options, and the end goes nowhere. A branch does wait
        // for a next step: that is its way on besides the label.
        if (kind != StepKind::Choice && kind != StepKind::End)
            pending_.push_back({s.index, -1});
        if (kind == StepKind::End && (!s.image.empty() || !s.sound.empty() || !s.vibration.empty() || s.cost))
            Fail(line, "image, sound, vibrate and cost need a step after them, not the end");
        chapter_.steps.push_back(std::move(s));
        // Adding the step may have moved the others, and lastText_ may point into one of them. The
        // caller's SetText sets it again.
        lastText_ = nullptr;
        return chapter_.steps.back();
    }

    // Returns null after reporting an unknown id, so callers only skip their own work. The pointer
    // refers to the story's entry.
    const Character* CharacterOrFail(int line, const std::string& id)
    {
        auto it = story_.characters.find(id);
        if (it == story_.characters.end()) {
            Fail(line, "unknown character '" + id + "'" + Suggestions::Help(id, Keys(story_.characters)));
            return nullptr;
        }
        return &it->second;
    }

    // Speech passes allowVoice and so accepts "voice" and "hide" besides the character's own
    // faces; 'enter' does not.
    bool FaceOk(int line, const Character& c, const std::string& face, bool allowVoice)
    {
        if (c.faces.count(face) || (allowVoice && (face == "voice" || face == "hide")))
            return true;
        auto faces = Keys(c.faces);
        if (allowVoice) {
            faces.push_back("voice");
            faces.push_back("hide");
        }
        Fail(line, "character '" + c.id + "' has no face '" + face + "'" + Suggestions::Help(face, faces));
        return false;
    }

    // Tries the meanings of a head in a fixed order, and the first match wins: language code,
    // header and step keywords, then character. A one-word head that is a language code is
    // therefore a translation even if a character has the same id.
    void TextLine(const ScriptLine& l)
    {
        const auto& w = l.words;
        const std::string en = util::LocalText::FALLBACK_LANGUAGE;
        if (w.size() == 1) {
            std::string lang = util::LanguageFromShortCode(w[0]);
            if (!lang.empty()) {
                if (!lastText_) {
                    Fail(l.number, "translation '" + w[0] + ":' follows no text");
                    return;
                }
                // The step is passed along so that variables used only in a translation are noted
                // too.
                Step* step = lastTextStep_ >= 0 ? &chapter_.steps[static_cast<size_t>(lastTextStep_)] : nullptr;
                LocalText* keep = lastText_;
                SetText(*keep, lang, l.text, l.number, step);
                return;
            }
        }
        const std::string& head = w[0];
        // Any text line but an option closes the choice. Translations have returned above, so they
        // may stand between options.
        if (head != "option") {
            inChoice_ = false;
            if (!optionCondition_.Empty()) {
                Fail(optionCondition_.line, "this 'if' inside a choice has no option after it");
                optionCondition_ = {};
            }
        }
        if ((head == "title" || head == "description") && w.size() == 1) {
            if (HasStep())
                Fail(l.number, head + " belongs before the first step");
            SetText(head == "title" ? chapter_.title : chapter_.description, en, l.text, l.number, nullptr);
            return;
        }
        if (head == "narrate" && w.size() == 1) {
            auto& s = NewStep(StepKind::Narrative, l.number);
            SetText(s.text, en, l.text, l.number, &s);
            return;
        }
        if ((head == "me" || head == "think") && w.size() == 1) {
            auto& s = NewStep(head == "me" ? StepKind::Me : StepKind::Thought, l.number);
            SetText(s.text, en, l.text, l.number, &s);
            return;
        }
        if (head == "option") {
            OptionLine(l);
            return;
        }
        if (head == "input" && w.size() == 2) {
            // "me" is reserved: NoteVariables does not treat {me} as a story variable.
            if (!ScriptReader::IsWord(w[1]) || w[1] == "me") {
                Fail(l.number, "'" + w[1] + "' cannot name a variable");
                return;
            }
            auto& s = NewStep(StepKind::Input, l.number);
            s.inputVariable = w[1];
            facts_.inputs.push_back({w[1], l.number});
            SetText(s.inputLabel, en, l.text, l.number, &s);
            return;
        }
        if (head == "placeholder" && w.size() == 1) {
            // A placeholder creates no step of its own; it fills in the input that is still the
            // last step.
            if (chapter_.steps.empty() || chapter_.steps.back().kind != StepKind::Input) {
                Fail(l.number, "placeholder must follow an input");
                return;
            }
            auto& s = chapter_.steps.back();
            SetText(s.placeholder, en, l.text, l.number, &s);
            return;
        }
        // Speech: CHARACTER [FACE]: text
        if (w.size() <= 2) {
            auto it = story_.characters.find(head);
            if (it != story_.characters.end()) {
                const Character& c = it->second;
                std::string face = w.size() == 2 ? w[1] : std::string();
                if (!face.empty() && !FaceOk(l.number, c, face, true))
                    return;
                SceneOp speak;
                speak.kind = SceneOp::Kind::Speak;
                speak.name = c.id;
                speak.face = face;
                speak.line = l.number;
                // Queued before NewStep, so the new step takes it along, after the scene commands
                // written above this line.
                pendingOps_.push_back(speak);
                auto& s = NewStep(StepKind::Npc, l.number);
                s.speaker = c.id;
                s.face = face;
                SetText(s.text, en, l.text, l.number, &s);
                return;
            }
        }
        std::vector<std::string> heads = TEXT_HEADS;
        auto characters = Keys(story_.characters);
        heads.insert(heads.end(), characters.begin(), characters.end());
        Fail(l.number,
            "'" + head + ":' is neither a character, 'narrate', 'me', 'think', 'option', 'input' nor a header" +
                Suggestions::DidYouMean(head, heads));
    }

    void OptionLine(const ScriptLine& l)
    {
        const auto& w = l.words;
        // Taken before any check, so an option that is refused does not leave its condition to the
        // next one.
        Condition condition = std::exchange(optionCondition_, {});
        if (!inChoice_) {
            Fail(l.number, "option outside a choice (write 'choice' first)");
            return;
        }
        // The last step is the choice itself: inChoice_ stays set only across options, their
        // translations and 'if' lines without goto, and none of these creates a step.
        auto& choice = chapter_.steps.back();
        Option o;
        o.line = l.number;
        o.condition = condition;
        // Two or four words: "option shop" has two, "option shop price 5" has four.
        if (w.size() != 2 && !(w.size() == 4 && w[2] == "price")) {
            Fail(l.number, "write 'option LABEL: text' or 'option LABEL price N: text'");
            return;
        }
        o.targetLabel = w[1];
        // "next" is no label, so it is left out of the label check; its link is queued below, once
        // the option has an index.
        if (w[1] != "next")
            optionLabels_.push_back({w[1], l.number});
        if (w.size() == 4 && (!ScriptReader::ParseInt(w[3], o.price) || o.price <= 0)) {
            Fail(l.number, "option price must be a positive whole number");
            return;
        }
        if (choice.options.size() >= MAX_OPTIONS) {
            Fail(l.number, "a choice has at most 8 options");
            return;
        }
        // SetText sets this only for variables in the text, so a condition has to set it here.
        if (!condition.Empty())
            choice.usesVariables = true;
        choice.options.push_back(std::move(o));
        SetText(choice.options.back().text, en(), l.text, l.number, &choice);
        if (w[1] == "next")
            pending_.push_back({choice.index, static_cast<int>(choice.options.size()) - 1});
    }

    static std::string en() { return util::LocalText::FALLBACK_LANGUAGE; }

    void NoteCondition(const Condition& c)
    {
        for (const auto& name : StoryState::ConditionVariables(c))
            facts_.conditionUses.push_back({name, c.line});
    }

    // Handles both forms of 'if'. With goto it becomes a branch step at once; without, the
    // condition is kept for the following option or step.
    void IfLine(const ScriptLine& l)
    {
        const auto& w = l.words;
        auto go = std::find(w.begin(), w.end(), "goto");
        Condition condition;
        condition.line = l.number;
        std::string error;
        // Parses the words between 'if' and 'goto', or all the rest when there is no goto.
        if (!StoryState::ParseCondition(std::vector<std::string>(w.begin() + 1, go), condition, error)) {
            Fail(l.number, error);
            return;
        }
        NoteCondition(condition);
        if (go == w.end()) {
            if (!pendingCondition_.Empty() || !optionCondition_.Empty())
                Fail(l.number, "two 'if' lines in a row: join them with 'and'");
            // Inside a choice the condition belongs to the next option, elsewhere to the next
            // step. After a doubled 'if' the later one replaces the earlier.
            if (inChoice_)
                optionCondition_ = condition;
            else
                pendingCondition_ = condition;
            return;
        }
        // Exactly one word must follow goto.
        if (go + 2 != w.end()) {
            Fail(l.number, "write 'if CONDITION goto LABEL'");
            return;
        }
        if (!pendingCondition_.Empty()) {
            Fail(pendingCondition_.line, "this 'if' is followed by another 'if': join them with 'and'");
            // Cleared before NewStep, which would otherwise take the old condition for the branch;
            // the branch gets its own below.
            pendingCondition_ = {};
        }
        std::string label = *(go + 1);
        auto& s = NewStep(StepKind::Branch, l.number);
        s.condition = condition;
        s.branchLabel = label;
        branchLines_.push_back({label, l.number});
    }

    void SetLine(const ScriptLine& l)
    {
        SetEffect effect;
        std::string error;
        if (!StoryState::ParseSet(std::vector<std::string>(l.words.begin() + 1, l.words.end()), effect, error)) {
            Fail(l.number, error);
            return;
        }
        auto& s = NewStep(StepKind::Set, l.number);
        s.effect = effect;
        facts_.sets.push_back({effect.variable, l.number});
        // NewStep has moved a waiting 'if' into the step by now. The flag stands for that
        // condition, not for the variable being set.
        if (!s.condition.Empty())
            s.usesVariables = true;
    }

    // The last resort of CommandLine. A known command gets here when its words do not fit, so
    // "place" alone is answered with "write 'place NAME'".
    void MalformedOrUnknown(const ScriptLine& l)
    {
        const std::string& cmd = l.words[0];
        auto form = COMMAND_FORMS.find(cmd);
        if (form != COMMAND_FORMS.end()) {
            // The outer quotes are added here, which is why entries with alternatives hold the
            // inner ones: "next N' or 'next none" reads as two quoted forms.
            Fail(l.number, "write '" + form->second + "'");
            return;
        }
        std::string hint = Suggestions::DidYouMean(cmd, Keys(COMMAND_FORMS));
        if (hint.empty() && cmd.size() > 1 && cmd.back() == ':')
            hint = " (a text line needs a colon right after its head, like 'narrate: ...')";
        Fail(l.number, "unknown command '" + cmd + "'" + hint);
    }

    // Stamps the line and queues the command. It takes effect with the next step, or along the
    // waiting links if a label or goto comes first.
    void SceneCommand(const ScriptLine& l, SceneOp op)
    {
        op.line = l.number;
        pendingOps_.push_back(std::move(op));
    }

    void CommandLine(const ScriptLine& l)
    {
        const auto& w = l.words;
        const std::string& cmd = w[0];
        // A translation must directly follow its text, so any command ends that chance.
        lastText_ = nullptr;
        // An 'if' without goto is the one command that leaves a choice open, because it applies to
        // the next option.
        const bool keepChoice = inChoice_ && cmd == "if" && std::find(w.begin(), w.end(), "goto") == w.end();
        if (!keepChoice && !optionCondition_.Empty()) {
            Fail(optionCondition_.line, "this 'if' inside a choice has no option after it");
            optionCondition_ = {};
        }
        inChoice_ = keepChoice || (cmd == "choice" && w.size() == 1);
        // Reads the single number of a command. Zero is a matter of the command: "price 0" is
        // accepted, "chapter 0" is not.
        auto intArg = [&](int& out, bool allowZero) {
            if (w.size() != 2 || !ScriptReader::ParseInt(w[1], out) || out < 0 || (!allowZero && out == 0)) {
                Fail(l.number, cmd + " needs one whole number" + (allowZero ? "" : " above zero"));
                return false;
            }
            return true;
        };
        bool header =
            cmd == "chapter" || cmd == "season" || cmd == "slug" || cmd == "price" || cmd == "restart" || cmd == "length" || cmd == "next";
        if (header && HasStep()) {
            Fail(l.number, cmd + " belongs before the first step");
            return;
        }
        if (cmd[0] == '@' && w.size() == 1) {
            std::string label = cmd.substr(1);
            if (!ScriptReader::IsWord(label) || label == "next") {
                Fail(l.number, "'" + label + "' cannot be a label");
                return;
            }
            // A repeated label is reported but still recorded, so the later definition wins in the
            // step index.
            if (labelLine_.count(label))
                Fail(l.number, "label '" + label + "' already defined on line " + std::to_string(labelLine_[label]));
            // Commands before a label go along the waiting links, those after it into the labelled
            // step. With "narrate: A", "place park", "@x" and "narrate: B", the park is set only
            // on the way from A, not for a goto x. Between two labels neither rule fits, hence the
            // error.
            if (!pendingOps_.empty() && !labels_.empty())
                Fail(pendingOps_.front().line, "scene commands between two labels: move them after '@" + label + "'");
            else
                OpsToPendingLinks(l.number);
            labelLine_[label] = l.number;
            // Several labels can gather here; the next step created takes them all.
            labels_.push_back(label);
        } else if (cmd == "chapter") {
            intArg(chapter_.id, false);
        } else if (cmd == "season") {
            if (intArg(chapter_.season, false)) {
                bool known =
                    std::any_of(story_.seasons.begin(), story_.seasons.end(), [&](const Season& s) { return s.id == chapter_.season; });
                if (!known) {
                    std::vector<std::string> ids;
                    for (const auto& s : story_.seasons)
                        ids.push_back(std::to_string(s.id));
                    Fail(l.number, "season " + w[1] + " is not declared in the story" + Suggestions::OneOf(ids));
                }
            }
        } else if (cmd == "slug" && w.size() == 2) {
            chapter_.slug = w[1];
        } else if (cmd == "price") {
            intArg(chapter_.price, true);
        } else if (cmd == "restart") {
            intArg(chapter_.restartPrice, true);
        } else if (cmd == "length") {
            intArg(chapter_.length, true);
        } else if (cmd == "next" && w.size() == 2 && w[1] == "none") {
            // Zero stores "none", which is why the number form does not accept 0.
            chapter_.next = 0;
        } else if (cmd == "next") {
            intArg(chapter_.next, false);
        } else if (cmd == "place" && w.size() == 2) {
            // An unknown place still counts as a place, so later lines are not reported too.
            if (!story_.places.count(w[1]))
                Fail(l.number, "unknown place '" + w[1] + "'" + Suggestions::Help(w[1], Keys(story_.places)));
            SceneCommand(l, {SceneOp::Kind::Place, w[1], {}, {}, PhoneMode::None, 0});
        } else if (cmd == "enter" && (w.size() == 2 || w.size() == 3)) {
            if (const Character* c = CharacterOrFail(l.number, w[1])) {
                std::string face = w.size() == 3 ? w[2] : std::string();
                if (face.empty() || FaceOk(l.number, *c, face, false))
                    SceneCommand(l, {SceneOp::Kind::Enter, c->id, face, {}, PhoneMode::None, 0});
            }
        } else if (cmd == "leave" && w.size() == 2) {
            if (w[1] == "all")
                SceneCommand(l, {SceneOp::Kind::LeaveAll, {}, {}, {}, PhoneMode::None, 0});
            else if (CharacterOrFail(l.number, w[1]))
                SceneCommand(l, {SceneOp::Kind::Leave, w[1], {}, {}, PhoneMode::None, 0});
        } else if ((cmd == "weather" || cmd == "filter") && w.size() >= 2) {
            const auto& known = cmd == "weather" ? WEATHERS : FILTERS;
            std::vector<std::string> values;
            bool ok = true;
            // "none" queues the command with an empty list. One unknown word means nothing is
            // queued, though every unknown word is reported.
            if (!(w.size() == 2 && w[1] == "none"))
                for (size_t i = 1; i < w.size(); ++i) {
                    if (std::find(known.begin(), known.end(), w[i]) == known.end()) {
                        auto all = known;
                        all.push_back("none");
                        Fail(l.number, "unknown " + cmd + " '" + w[i] + "'" + Suggestions::Help(w[i], all));
                        ok = false;
                    } else {
                        values.push_back(w[i]);
                    }
                }
            if (ok)
                SceneCommand(l, {cmd == "weather" ? SceneOp::Kind::Weather : SceneOp::Kind::Filter, {}, {}, values, PhoneMode::None, 0});
        } else if (cmd == "phone" && w.size() == 2 && w[1] == "off") {
            // Hanging up is the same command with no character and mode None.
            SceneCommand(l, {SceneOp::Kind::Phone, {}, {}, {}, PhoneMode::None, 0});
        } else if (cmd == "phone" && w.size() == 3 && (w[1] == "sms" || w[1] == "call")) {
            if (CharacterOrFail(l.number, w[2]))
                SceneCommand(l, {SceneOp::Kind::Phone, w[2], {}, {}, w[1] == "sms" ? PhoneMode::Sms : PhoneMode::Call, 0});
        } else if (cmd == "image" && w.size() == 2) {
            if (!story_.pictures.count(w[1]))
                Fail(l.number, "unknown picture '" + w[1] + "'" + Suggestions::Help(w[1], Keys(story_.pictures)));
            else
                image_ = w[1];
        } else if (cmd == "sound" && w.size() == 2) {
            if (!story_.sounds.count(w[1]))
                Fail(l.number, "unknown sound '" + w[1] + "'" + Suggestions::Help(w[1], Keys(story_.sounds)));
            else
                sound_ = w[1];
        } else if (cmd == "vibrate" && w.size() >= 2) {
            // Each vibrate line starts a fresh pattern, so the last one before a step counts.
            vibration_.clear();
            for (size_t i = 1; i < w.size(); ++i) {
                int ms = 0;
                if (!ScriptReader::ParseInt(w[i], ms) || ms <= 0 || ms > 5000)
                    Fail(l.number, "vibrate takes durations in milliseconds (1 to 5000)");
                vibration_.push_back(ms);
            }
        } else if (cmd == "zoom" && w.size() == 1) {
            zoom_ = true;
        } else if (cmd == "cost") {
            intArg(cost_, false);
        } else if (cmd == "choice" && w.size() == 1) {
            NewStep(StepKind::Choice, l.number);
        } else if (cmd == "if" && w.size() >= 2) {
            IfLine(l);
        } else if (cmd == "set" && w.size() >= 2) {
            SetLine(l);
        } else if (cmd == "goto" && w.size() == 2) {
            // A goto creates no step; it redirects the waiting links. After step 4, "goto shop"
            // turns the pending {4, -1} into nextLabel "shop" on step 4, which Finish resolves to
            // an index.
            if (pending_.empty())
                Fail(l.number, "goto follows no step that could go there");
            // A label takes its index from the next step, so one directly before goto would name
            // nothing.
            if (!labels_.empty())
                Fail(l.number, "a label needs a step between it and goto");
            if (!pendingCondition_.Empty()) {
                Fail(pendingCondition_.line, "for a jump that depends on a condition write 'if CONDITION goto LABEL' on one line");
                pendingCondition_ = {};
            }
            // Has to come before pending_ is cleared, or the commands would have no link to travel
            // on.
            OpsToPendingLinks(l.number);
            for (const auto& link : pending_) {
                auto& from = chapter_.steps[static_cast<size_t>(link.step)];
                if (link.option < 0)
                    from.nextLabel = w[1];
                else
                    from.options[static_cast<size_t>(link.option)].targetLabel = w[1];
            }
            gotoLines_.push_back({w[1], l.number});
            // Nothing falls through a goto; the step after it gets no link from here.
            pending_.clear();
        } else if (cmd == "end" && w.size() == 1) {
            NewStep(StepKind::End, l.number);
        } else {
            MalformedOrUnknown(l);
        }
    }

    void Finish()
    {
        if (chapter_.id <= 0)
            Fail(1, "the chapter has no 'chapter N' line");
        if (chapter_.season <= 0)
            Fail(1, "the chapter has no 'season N' line");
        if (chapter_.title.Empty())
            Fail(1, "the chapter has no 'title:' line");
        // A chapter without a slug uses its number: chapter 7 gets "7".
        if (chapter_.slug.empty())
            chapter_.slug = std::to_string(chapter_.id);
        if (chapter_.steps.empty()) {
            Fail(1, "the chapter has no steps");
            // The checks below read the last step, so an empty chapter stops here.
            return;
        }
        if (!pendingCondition_.Empty())
            Fail(pendingCondition_.line, "this 'if' has no line after it");
        // Becomes false when any link has no target; the flow check is told, and the test for a
        // missing end depends on it.
        bool linksOk = true;
        for (auto& s : chapter_.steps) {
            if (!s.nextLabel.empty())
                s.next = Resolve(s.nextLabel, s.line, linksOk);
            if (!s.branchLabel.empty())
                s.branch = Resolve(s.branchLabel, s.line, linksOk);
            for (auto& o : s.options) {
                // A goto after the choice has replaced "next" by a real label, which is resolved
                // like the others. A plain "next" got its target from NewStep, and a negative one
                // means no step followed.
                if (o.targetLabel != "next")
                    o.target = Resolve(o.targetLabel, o.line, linksOk);
                else if (o.target < 0) {
                    Fail(o.line, "option 'next' has no step after the choice");
                    linksOk = false;
                }
            }
            if (s.kind == StepKind::Choice) {
                if (s.options.size() < 2)
                    Fail(s.line, "a choice needs at least two options");
                // Options with a price or a condition may be closed to a player, so one must have
                // neither.
                bool open =
                    std::any_of(s.options.begin(), s.options.end(), [](const Option& o) { return o.price == 0 && o.condition.Empty(); });
                if (!open && !s.options.empty())
                    Fail(s.line, "every choice needs one option without a price and without a condition, so nobody gets stuck");
            }
        }
        auto known = Keys(chapter_.labels);
        // Goes by the lines that name a label rather than by links: a goto that redirects three
        // waiting options is one mistake, not three.
        auto report = [&](const std::vector<std::pair<std::string, int>>& uses, const char* what) {
            for (const auto& [label, line] : uses)
                if (!chapter_.labels.count(label))
                    Fail(line, std::string(what) + " unknown label '" + label + "'" + Suggestions::DidYouMean(label, known));
        };
        report(gotoLines_, "goto to");
        report(branchLines_, "jump to");
        report(optionLabels_, "option goes to");
        auto reached = SceneFlow::Run(story_, file_, chapter_, linksOk, errors_);
        // Lines left dangling after the end are reported as unreachable, not twice.
        bool dangling = !labels_.empty();
        // Steps still waiting for a successor mean a missing end, but only if the player can get
        // there. When some links are unresolved, reached is not consulted and every waiting link
        // counts.
        for (const auto& link : pending_)
            dangling = dangling || !linksOk || reached[static_cast<size_t>(link.step)];
        if (dangling)
            Fail(chapter_.steps.back().line, "the chapter runs off its end: finish it with 'end' or 'goto'");
        StepNames::Assign(chapter_);
        // The set sorts the names and drops repeats, so a variable set in two places is listed
        // once.
        std::set<std::string> writes;
        for (const auto& s : chapter_.steps) {
            if (s.kind == StepKind::Set)
                writes.insert(s.effect.variable);
            if (s.kind == StepKind::Input)
                writes.insert(s.inputVariable);
        }
        chapter_.writes.assign(writes.begin(), writes.end());
    }

    // Unknown labels are reported once, on the line that names them.
    int Resolve(const std::string& label, int, bool& ok)
    {
        // ok is only ever lowered here, so one missing label keeps it false through all later
        // calls.
        auto it = chapter_.labels.find(label);
        if (it == chapter_.labels.end()) {
            ok = false;
            return -1;
        }
        return it->second;
    }

    const Story& story_;
    const std::string& file_;
    Chapter& chapter_;
    ChapterCompiler::Facts& facts_;
    std::vector<ScriptError>& errors_;

    // Scene commands in written order, until a step or the waiting links take them.
    std::vector<SceneOp> pendingOps_;
    // This and the next four fields wait for the next visible step, which takes them and resets
    // them.
    std::string image_;
    std::string sound_;
    std::vector<int> vibration_;
    bool zoom_ = false;
    int cost_ = 0;
    // From an 'if' line outside a choice, for the next step.
    Condition pendingCondition_;
    // From an 'if' line inside a choice, for the next option.
    Condition optionCondition_;

    // Links without a target yet; NewStep and goto empty the list.
    std::vector<PendingLink> pending_;
    bool inChoice_ = false;
    std::vector<std::string> labels_;
    // Where each label was defined, for the message about a duplicate.
    std::map<std::string, int> labelLine_;
    // Label and line of each use, kept so that Finish can report unknown ones.
    std::vector<std::pair<std::string, int>> gotoLines_;
    std::vector<std::pair<std::string, int>> branchLines_;
    // Where a following translation goes. It points into the chapter, so it must be dropped before
    // the steps can move.
    LocalText* lastText_ = nullptr;
    int lastTextStep_ = -1;
    std::vector<std::pair<std::string, int>> optionLabels_;
};

} // namespace

// True when this chapter added no errors. The list may already hold entries from other chapters,
// so the counts before and after are compared; warnings do not count. The chapter may be partly
// filled when the result is false.
bool ChapterCompiler::Compile(
    const std::string& file, const std::string& source, Chapter& chapter, Facts& facts, std::vector<ScriptError>& errors)
{
    auto isError = [](const ScriptError& e) { return !e.warning; };
    auto before = std::count_if(errors.begin(), errors.end(), isError);
    chapter.file = file;
    Builder(story_, file, chapter, facts, errors).Run(source);
    return std::count_if(errors.begin(), errors.end(), isError) == before;
}

} // namespace quillora::server::story

#include "story/ChapterCompiler.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "story/ScriptReader.h"
#include "util/Languages.h"

namespace quillora::server::story {

namespace {

const std::set<std::string> WEATHERS = {"rain", "snow", "fire"};
const std::set<std::string> FILTERS = {"black", "black-and-white", "blood", "flashback", "blur", "trauma", "drunk", "thoughts"};
constexpr int MAX_OPTIONS = 8;

// A link that waits for the next step: a step's `next`, or an option's target.
struct PendingLink {
    int step;
    int option; // -1: the step's own next
};

class Builder {
public:
    Builder(const Story& story, const std::string& file, Chapter& chapter,
            std::vector<ChapterCompiler::VariableUse>& uses, std::vector<std::string>& inputs,
            std::vector<ScriptError>& errors)
        : story_(story), file_(file), chapter_(chapter), uses_(uses), inputs_(inputs), errors_(errors)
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
    void Fail(int line, std::string message) { errors_.push_back({file_, line, std::move(message)}); }

    static bool HasStep(const Builder& b) { return !b.chapter_.steps.empty(); }

    void NoteVariables(const std::string& text, int line, Step* step)
    {
        size_t pos = 0;
        while ((pos = text.find('{', pos)) != std::string::npos) {
            size_t end = text.find('}', pos);
            if (end == std::string::npos) {
                Fail(line, "'{' without '}' in text");
                return;
            }
            std::string name = text.substr(pos + 1, end - pos - 1);
            if (!ScriptReader::IsWord(name))
                Fail(line, "'{" + name + "}' is not a variable name");
            else if (name != "me")
                uses_.push_back({name, line});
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
        if (text.size() > 600)
            Fail(line, "text longer than 600 bytes");
        NoteVariables(text, line, step);
        target.Set(language, text);
        lastText_ = &target;
        lastTextStep_ = step ? step->index : -1;
    }

    Step& NewStep(StepKind kind, int line)
    {
        if (ended_ && pending_.empty() && labels_.empty())
            Fail(line, "this step can never be reached (add a label before it or remove it)");
        Step s;
        s.index = static_cast<int>(chapter_.steps.size());
        s.line = line;
        s.kind = kind;
        s.place = place_;
        s.stage = stage_;
        s.weather = weather_;
        s.filters = filters_;
        s.mode = mode_;
        s.modeCharacter = modeCharacter_;
        s.image = std::exchange(image_, {});
        s.sound = std::exchange(sound_, {});
        s.vibration = std::exchange(vibration_, {});
        s.zoom = std::exchange(zoom_, false);
        s.cost = std::exchange(cost_, 0);
        for (const auto& link : pending_) {
            auto& from = chapter_.steps[static_cast<size_t>(link.step)];
            if (link.option < 0)
                from.next = s.index;
            else
                from.options[static_cast<size_t>(link.option)].target = s.index;
        }
        pending_.clear();
        for (const auto& label : labels_)
            labelIndex_[label] = s.index;
        labels_.clear();
        if (kind != StepKind::Choice && kind != StepKind::End)
            pending_.push_back({s.index, -1});
        ended_ = kind == StepKind::Choice || kind == StepKind::End;
        if (kind == StepKind::End && (!s.image.empty() || !s.sound.empty() || !s.vibration.empty() || s.cost))
            Fail(line, "image, sound, vibrate and cost need a step after them, not the end");
        if (place_.empty() && kind != StepKind::End)
            Fail(line, "no place yet: start the chapter with 'place NAME'");
        chapter_.steps.push_back(std::move(s));
        lastText_ = nullptr;
        return chapter_.steps.back();
    }

    const Character* CharacterOrFail(int line, const std::string& id)
    {
        auto it = story_.characters.find(id);
        if (it == story_.characters.end()) {
            Fail(line, "unknown character '" + id + "'");
            return nullptr;
        }
        return &it->second;
    }

    bool FaceOk(int line, const Character& c, const std::string& face, bool allowVoice)
    {
        if (c.faces.count(face) || (allowVoice && (face == "voice" || face == "hide")))
            return true;
        Fail(line, "character '" + c.id + "' has no face '" + face + "'");
        return false;
    }

    void PutOnStage(const std::string& id, const std::string& face)
    {
        for (auto& e : stage_)
            if (e.character == id) {
                e.face = face;
                return;
            }
        stage_.push_back({id, face});
    }

    std::string StageFace(const Character& c) const
    {
        for (const auto& e : stage_)
            if (e.character == c.id)
                return e.face;
        return c.defaultFace;
    }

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
                Step* step = lastTextStep_ >= 0 ? &chapter_.steps[static_cast<size_t>(lastTextStep_)] : nullptr;
                LocalText* keep = lastText_;
                SetText(*keep, lang, l.text, l.number, step);
                return;
            }
        }
        const std::string& head = w[0];
        if (head != "option")
            inChoice_ = false;
        if ((head == "title" || head == "description") && w.size() == 1) {
            if (HasStep(*this))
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
            if (!inChoice_) {
                Fail(l.number, "option outside a choice (write 'choice' first)");
                return;
            }
            auto& choice = chapter_.steps.back();
            Option o;
            o.line = l.number;
            if (w.size() != 2 && !(w.size() == 4 && w[2] == "price")) {
                Fail(l.number, "write 'option LABEL: text' or 'option LABEL price N: text'");
                return;
            }
            o.targetLabel = w[1];
            if (w.size() == 4 && (!ScriptReader::ParseInt(w[3], o.price) || o.price <= 0)) {
                Fail(l.number, "option price must be a positive whole number");
                return;
            }
            if (choice.options.size() >= MAX_OPTIONS) {
                Fail(l.number, "a choice has at most 8 options");
                return;
            }
            choice.options.push_back(std::move(o));
            SetText(choice.options.back().text, en, l.text, l.number, &choice);
            if (w[1] == "next")
                pending_.push_back({choice.index, static_cast<int>(choice.options.size()) - 1});
            return;
        }
        if (head == "input" && w.size() == 2) {
            if (!ScriptReader::IsWord(w[1]) || w[1] == "me") {
                Fail(l.number, "'" + w[1] + "' cannot name a variable");
                return;
            }
            auto& s = NewStep(StepKind::Input, l.number);
            s.inputVariable = w[1];
            inputs_.push_back(w[1]);
            SetText(s.inputLabel, en, l.text, l.number, &s);
            return;
        }
        if (head == "placeholder" && w.size() == 1) {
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
                std::string face = w.size() == 2 ? w[1] : StageFace(c);
                if (!FaceOk(l.number, c, face, true))
                    return;
                if (face != "voice" && face != "hide")
                    PutOnStage(c.id, face);
                auto& s = NewStep(StepKind::Npc, l.number);
                s.speaker = c.id;
                s.face = face;
                if (face == "voice" || face == "hide") {
                    bool onStage = std::any_of(s.stage.begin(), s.stage.end(),
                                               [&](const StageEntry& e) { return e.character == c.id; });
                    if (!onStage)
                        s.stage.push_back({c.id, c.defaultFace});
                }
                SetText(s.text, en, l.text, l.number, &s);
                return;
            }
        }
        Fail(l.number, "'" + head + ":' is neither a character, 'narrate', 'me', 'think', 'option', 'input' nor a header");
    }

    void CommandLine(const ScriptLine& l)
    {
        const auto& w = l.words;
        const std::string& cmd = w[0];
        lastText_ = nullptr;
        inChoice_ = cmd == "choice" && w.size() == 1;
        auto intArg = [&](int& out, bool allowZero) {
            if (w.size() != 2 || !ScriptReader::ParseInt(w[1], out) || out < 0 || (!allowZero && out == 0)) {
                Fail(l.number, cmd + " needs one whole number" + (allowZero ? "" : " above zero"));
                return false;
            }
            return true;
        };
        bool header = cmd == "chapter" || cmd == "season" || cmd == "slug" || cmd == "price" || cmd == "restart" ||
                      cmd == "length" || cmd == "next";
        if (header && HasStep(*this)) {
            Fail(l.number, cmd + " belongs before the first step");
            return;
        }
        if (cmd[0] == '@' && w.size() == 1) {
            std::string label = cmd.substr(1);
            if (!ScriptReader::IsWord(label) || label == "next") {
                Fail(l.number, "'" + label + "' cannot be a label");
                return;
            }
            if (labelLine_.count(label))
                Fail(l.number, "label '" + label + "' already defined on line " + std::to_string(labelLine_[label]));
            labelLine_[label] = l.number;
            labels_.push_back(label);
        } else if (cmd == "chapter") {
            intArg(chapter_.id, false);
        } else if (cmd == "season") {
            if (intArg(chapter_.season, false)) {
                bool known = std::any_of(story_.seasons.begin(), story_.seasons.end(),
                                         [&](const Season& s) { return s.id == chapter_.season; });
                if (!known)
                    Fail(l.number, "season " + w[1] + " is not declared in the story");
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
            chapter_.next = 0;
        } else if (cmd == "next") {
            intArg(chapter_.next, false);
        } else if (cmd == "place" && w.size() == 2) {
            if (!story_.places.count(w[1]))
                Fail(l.number, "unknown place '" + w[1] + "'");
            place_ = w[1];
        } else if (cmd == "enter" && (w.size() == 2 || w.size() == 3)) {
            if (const Character* c = CharacterOrFail(l.number, w[1])) {
                std::string face = w.size() == 3 ? w[2] : StageFace(*c);
                if (FaceOk(l.number, *c, face, false)) {
                    if (stage_.size() >= 10 && std::none_of(stage_.begin(), stage_.end(), [&](const StageEntry& e) { return e.character == c->id; }))
                        Fail(l.number, "at most ten characters fit on stage");
                    else
                        PutOnStage(c->id, face);
                }
            }
        } else if (cmd == "leave" && w.size() == 2) {
            if (w[1] == "all") {
                stage_.clear();
            } else if (CharacterOrFail(l.number, w[1])) {
                auto before = stage_.size();
                std::erase_if(stage_, [&](const StageEntry& e) { return e.character == w[1]; });
                if (before == stage_.size())
                    Fail(l.number, "'" + w[1] + "' is not on stage");
            }
        } else if (cmd == "weather" && w.size() >= 2) {
            weather_.clear();
            if (!(w.size() == 2 && w[1] == "none"))
                for (size_t i = 1; i < w.size(); ++i) {
                    if (!WEATHERS.count(w[i]))
                        Fail(l.number, "unknown weather '" + w[i] + "' (rain, snow, fire or none)");
                    else
                        weather_.push_back(w[i]);
                }
        } else if (cmd == "filter" && w.size() >= 2) {
            filters_.clear();
            if (!(w.size() == 2 && w[1] == "none"))
                for (size_t i = 1; i < w.size(); ++i) {
                    if (!FILTERS.count(w[i]))
                        Fail(l.number, "unknown filter '" + w[i] + "'");
                    else
                        filters_.push_back(w[i]);
                }
        } else if (cmd == "phone" && w.size() == 2 && w[1] == "off") {
            mode_ = PhoneMode::None;
            modeCharacter_.clear();
        } else if (cmd == "phone" && w.size() == 3 && (w[1] == "sms" || w[1] == "call")) {
            if (CharacterOrFail(l.number, w[2])) {
                mode_ = w[1] == "sms" ? PhoneMode::Sms : PhoneMode::Call;
                modeCharacter_ = w[2];
            }
        } else if (cmd == "image" && w.size() == 2) {
            if (!story_.pictures.count(w[1]))
                Fail(l.number, "unknown picture '" + w[1] + "'");
            image_ = w[1];
        } else if (cmd == "sound" && w.size() == 2) {
            if (!story_.sounds.count(w[1]))
                Fail(l.number, "unknown sound '" + w[1] + "'");
            sound_ = w[1];
        } else if (cmd == "vibrate" && w.size() >= 2) {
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
        } else if (cmd == "goto" && w.size() == 2) {
            if (pending_.empty())
                Fail(l.number, "goto follows no step that could go there");
            if (!labels_.empty())
                Fail(l.number, "a label needs a step between it and goto");
            for (const auto& link : pending_) {
                auto& from = chapter_.steps[static_cast<size_t>(link.step)];
                if (link.option < 0)
                    from.nextLabel = w[1];
                else
                    from.options[static_cast<size_t>(link.option)].targetLabel = w[1];
            }
            gotoLines_.push_back({w[1], l.number});
            pending_.clear();
            ended_ = true;
        } else if (cmd == "end" && w.size() == 1) {
            NewStep(StepKind::End, l.number);
        } else {
            Fail(l.number, "unknown or malformed command '" + cmd + "'");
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
        if (chapter_.slug.empty())
            chapter_.slug = std::to_string(chapter_.id);
        if (chapter_.steps.empty()) {
            Fail(1, "the chapter has no steps");
            return;
        }
        if (!pending_.empty() || !labels_.empty())
            Fail(chapter_.steps.back().line, "the chapter runs off its end: finish it with 'end' or 'goto'");
        for (auto& s : chapter_.steps) {
            if (!s.nextLabel.empty())
                s.next = Resolve(s.nextLabel, s.line);
            for (auto& o : s.options) {
                if (o.targetLabel != "next")
                    o.target = Resolve(o.targetLabel, o.line);
                else if (o.target < 0)
                    Fail(o.line, "option 'next' has no step after the choice");
            }
            if (s.kind == StepKind::Choice) {
                if (s.options.size() < 2)
                    Fail(s.line, "a choice needs at least two options");
                bool free = std::any_of(s.options.begin(), s.options.end(), [](const Option& o) { return o.price == 0; });
                if (!free)
                    Fail(s.line, "every choice needs one option without a price, so nobody gets stuck");
            }
        }
        for (const auto& [label, line] : gotoLines_)
            if (!labelIndex_.count(label))
                Fail(line, "goto to unknown label '" + label + "'");
    }

    int Resolve(const std::string& label, int line)
    {
        auto it = labelIndex_.find(label);
        if (it == labelIndex_.end()) {
            Fail(line, "unknown label '" + label + "'");
            return -1;
        }
        return it->second;
    }

    const Story& story_;
    const std::string& file_;
    Chapter& chapter_;
    std::vector<ChapterCompiler::VariableUse>& uses_;
    std::vector<std::string>& inputs_;
    std::vector<ScriptError>& errors_;

    std::string place_;
    std::vector<StageEntry> stage_;
    std::vector<std::string> weather_;
    std::vector<std::string> filters_;
    PhoneMode mode_ = PhoneMode::None;
    std::string modeCharacter_;
    std::string image_;
    std::string sound_;
    std::vector<int> vibration_;
    bool zoom_ = false;
    int cost_ = 0;

    std::vector<PendingLink> pending_;
    bool inChoice_ = false;
    std::vector<std::string> labels_;
    std::map<std::string, int> labelIndex_;
    std::map<std::string, int> labelLine_;
    std::vector<std::pair<std::string, int>> gotoLines_;
    bool ended_ = false;
    LocalText* lastText_ = nullptr;
    int lastTextStep_ = -1;
};

} // namespace

bool ChapterCompiler::Compile(const std::string& file, const std::string& source, Chapter& chapter,
                              std::vector<VariableUse>& variableUses, std::vector<std::string>& inputVariables,
                              std::vector<ScriptError>& errors)
{
    size_t before = errors.size();
    chapter.file = file;
    Builder(story_, file, chapter, variableUses, inputVariables, errors).Run(source);
    return errors.size() == before;
}

} // namespace quillora::server::story

/*
 * Walks a chapter's step graph and writes into each reachable step the scene it is shown in. Edges
 * are first gathered by target, then steps are visited so that, loops aside, a step comes after
 * those leading to it and the scenes it receives are already known. A visit applies the step's
 * commands to every arriving scene, reports a disagreement, and keeps two results: the scene after
 * the step and the scene for a path that skips it. The story is only read; the chapter's steps and
 * the error list are changed in place.
 */
#include "story/SceneFlow.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace quillora::server::story {

namespace {

struct Scene {
    std::string place;
    std::vector<StageEntry> stage;
    std::vector<std::string> weather;
    std::vector<std::string> filters;
    PhoneMode mode = PhoneMode::None;
    std::string modeCharacter;

    const StageEntry* Find(const std::string& id) const
    {
        for (const auto& e : stage)
            if (e.character == id)
                return &e;
        return nullptr;
    }
    // A change of face keeps the character's position on stage; a newcomer goes to the end.
    void Put(const std::string& id, const std::string& face)
    {
        for (auto& e : stage)
            if (e.character == id) {
                e.face = face;
                return;
            }
        stage.push_back({id, face});
    }
};

std::string Join(std::vector<std::string> v)
{
    if (v.empty())
        return "none";
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

std::string PhoneText(const Scene& s)
{
    if (s.mode == PhoneMode::None)
        return "the phone is off";
    return std::string("the phone is in a ") + (s.mode == PhoneMode::Sms ? "text conversation" : "call") + " with " + s.modeCharacter;
}

// The first way two scenes differ, with the command that settles it; empty when they agree.
std::string Difference(const Scene& a, const Scene& b, const std::string& fromA, const std::string& fromB)
{
    auto say = [&](const std::string& x, const std::string& y, const std::string& fix) {
        return fromA + " " + x + ", " + fromB + " " + y + "; say how it stands here, for example '" + fix + "'";
    };
    if (a.place != b.place)
        return say("the place is " + a.place, "it is " + b.place, "place " + a.place);
    // Both casts are merged into one set of ids, so the order on stage does not count as a
    // difference and a character missing from either side is still checked.
    std::set<std::string> ids;
    for (const auto& e : a.stage)
        ids.insert(e.character);
    for (const auto& e : b.stage)
        ids.insert(e.character);
    for (const auto& id : ids) {
        const auto* ea = a.Find(id);
        const auto* eb = b.Find(id);
        if (!ea || !eb) {
            const auto* present = ea ? ea : eb;
            // The inner quotes join those added by say, giving 'enter mara smile' or 'leave mara'.
            return say(id + (ea ? " is on stage" : " is not on stage"), id + (eb ? " is" : " is not"),
                "enter " + id + " " + present->face + "' or 'leave " + id);
        }
        if (ea->face != eb->face)
            return say(id + " has the face " + ea->face, id + " has " + eb->face, "enter " + id + " " + ea->face);
    }
    // Sorted copies make the order of the values irrelevant: 'rain wind' agrees with 'wind rain'.
    if (Sorted(a.weather) != Sorted(b.weather))
        return say("the weather is " + Join(a.weather), "it is " + Join(b.weather), "weather " + Join(a.weather));
    if (Sorted(a.filters) != Sorted(b.filters))
        return say("the filter is " + Join(a.filters), "it is " + Join(b.filters), "filter " + Join(a.filters));
    if (a.mode != b.mode || a.modeCharacter != b.modeCharacter)
        return say(PhoneText(a), PhoneText(b), "phone off");
    return {};
}

// Holds the state of one pass over one chapter. It refers to the caller's objects and must not
// outlive them, and its edges point into the steps' command lists, so no step may be added or
// removed during the run.
class Flow {
public:
    Flow(const Story& story, const std::string& file, Chapter& chapter, std::vector<ScriptError>& errors)
        : story_(story), file_(file), chapter_(chapter), errors_(errors)
    {
    }

    std::vector<bool> Run(bool linksResolved)
    {
        const size_t n = chapter_.steps.size();
        if (n == 0)
            return {};
        incoming_.assign(n, {});
        // Edges whose target lies outside the chapter are dropped here, so Visit can use the rest
        // as indexes unchecked.
        for (const auto& s : chapter_.steps)
            for (const auto& e : Edges(s))
                if (e.to >= 0 && static_cast<size_t>(e.to) < n)
                    incoming_[static_cast<size_t>(e.to)].push_back(e);
        std::vector<int> order = TopologicalOrder();
        std::vector<bool> reached(n, false);
        for (int i : order)
            reached[static_cast<size_t>(i)] = true;
        through_.assign(n, std::nullopt);
        skip_.assign(n, std::nullopt);
        for (int i : order)
            Visit(i);
        // With unresolved links a step could look dead only because a jump to it is missing, so
        // nothing is reported then. If steps 4 to 6 are unreached and 3 is reached, only step 4
        // gets a message.
        if (linksResolved)
            for (size_t i = 0; i < n; ++i)
                if (!reached[i] && (i == 0 || reached[i - 1])) // once per stretch of dead lines
                    Fail(chapter_.steps[i].line, "this line can never be reached: no step before it leads here");
        return reached;
    }

private:
    struct Edge {
        int from;
        int to;
        const std::vector<SceneOp>* ops;
        bool skipped; // the path passes over `from` because its condition failed
    };

    // A command is applied once per arriving path, so the same mistake can turn up several times;
    // the set of line and message lets it through once.
    void Fail(int line, std::string message)
    {
        if (reported_.insert({line, message}).second)
            errors_.push_back({file_, line, std::move(message)});
    }

    // Lists the ways out of a step. Edge ends are used as positions, so a step's index must equal
    // its place in the chapter. A plain step with a condition gets two edges to the same next
    // step, one for playing it and one for skipping it.
    std::vector<Edge> Edges(const Step& s) const
    {
        std::vector<Edge> out;
        switch (s.kind) {
        case StepKind::End:
            break;
        case StepKind::Choice:
            for (const auto& o : s.options)
                out.push_back({s.index, o.target, &o.ops, false});
            break;
        case StepKind::Branch:
            out.push_back({s.index, s.branch, nullptr, false});
            out.push_back({s.index, s.next, &s.nextOps, false});
            break;
        default:
            out.push_back({s.index, s.next, &s.nextOps, false});
            if (!s.condition.Empty())
                out.push_back({s.index, s.next, &s.nextOps, true});
        }
        return out;
    }

    // Steps reachable from the first one, each after every step that leads
    // to it (a loop, reported elsewhere, is cut where it closes).
    std::vector<int> TopologicalOrder() const
    {
        const size_t n = chapter_.steps.size();
        std::vector<int> state(n, 0), post;
        // A step joins post only after the steps it leads to, so the reversed list puts sources
        // first: with edges 0 to 1, 0 to 2 and 1 to 2, post is 2, 1, 0 and the result 0, 1, 2. A
        // step already entered is not entered again, which ends loops.
        std::function<void(int)> dfs = [&](int i) {
            state[static_cast<size_t>(i)] = 1;
            for (const auto& e : Edges(chapter_.steps[static_cast<size_t>(i)]))
                if (e.to >= 0 && static_cast<size_t>(e.to) < n && state[static_cast<size_t>(e.to)] == 0)
                    dfs(e.to);
            state[static_cast<size_t>(i)] = 2;
            post.push_back(i);
        };
        dfs(0);
        std::reverse(post.begin(), post.end());
        return post;
    }

    void Apply(const SceneOp& op, Scene& s)
    {
        switch (op.kind) {
        case SceneOp::Kind::Place:
            s.place = op.name;
            break;
        case SceneOp::Kind::Enter: {
            const Character& c = story_.characters.at(op.name);
            const auto* e = s.Find(op.name);
            // The face named by the command wins, then the one already worn, then the character's
            // default.
            std::string face = !op.face.empty() ? op.face : e ? e->face : c.defaultFace;
            // The limit concerns newcomers only; a character already present can change face on a
            // full stage.
            if (!e && s.stage.size() >= 10)
                Fail(op.line, "at most ten characters fit on stage");
            else
                s.Put(op.name, face);
            break;
        }
        case SceneOp::Kind::Leave: {
            auto before = s.stage.size();
            std::erase_if(s.stage, [&](const StageEntry& e) { return e.character == op.name; });
            if (before == s.stage.size())
                Fail(op.line, "'" + op.name + "' is not on stage here");
            break;
        }
        case SceneOp::Kind::LeaveAll:
            s.stage.clear();
            break;
        case SceneOp::Kind::Weather:
            s.weather = op.values;
            break;
        case SceneOp::Kind::Filter:
            s.filters = op.values;
            break;
        case SceneOp::Kind::Phone:
            s.mode = op.mode;
            s.modeCharacter = op.name;
            break;
        case SceneOp::Kind::Speak:
            // Only where paths meet: a face the line gives settles that character (see Visit).
            if (!op.face.empty() && op.face != "voice" && op.face != "hide" && s.mode == PhoneMode::None)
                s.Put(op.name, op.face);
            break;
        }
    }

    void ApplyAll(const std::vector<SceneOp>* ops, Scene& s)
    {
        if (ops)
            for (const auto& op : *ops)
                Apply(op, s);
    }

    // Merges the scenes arriving at a step, fills in the step's own scene and stores what it hands
    // on. Run must call it in topological order, or the scenes of earlier steps would still be
    // empty and be passed over.
    void Visit(int index)
    {
        Step& step = chapter_.steps[static_cast<size_t>(index)];
        // Every way in, with the scene it brings once this step's commands are applied.
        std::vector<std::pair<Scene, std::string>> ins;
        if (index == 0) {
            Scene start;
            ApplyAll(&chapter_.startOps, start);
            ins.push_back({start, "from the start"});
        }
        for (const auto& e : incoming_[static_cast<size_t>(index)]) {
            // The stored scene is also empty when the source step is itself unreachable, since
            // such steps are not visited.
            const auto& out = e.skipped ? skip_[static_cast<size_t>(e.from)] : through_[static_cast<size_t>(e.from)];
            if (!out)
                continue; // a loop's closing edge
            Scene s = *out;
            ApplyAll(e.ops, s);
            const std::string line = std::to_string(chapter_.steps[static_cast<size_t>(e.from)].line);
            ins.push_back(
                {std::move(s), e.skipped ? "when line " + line + " is skipped (its condition fails)" : "coming from line " + line});
        }
        if (ins.empty())
            return;
        // Paths are compared as the step shows them (a face the speaker's
        // line gives counts); the step's scene before the speaker enters is
        // what a path that skips the line carries on with.
        std::optional<Scene> before;
        // Speaker faces come in a second round so that phone commands have already settled the
        // mode, which decides whether a face counts. Only the first path's scene is kept in
        // before, taken between the two rounds.
        for (auto& [scene, line] : ins) {
            for (const auto& op : step.ops)
                if (op.kind != SceneOp::Kind::Speak)
                    Apply(op, scene);
            if (!before)
                before = scene;
            for (const auto& op : step.ops)
                if (op.kind == SceneOp::Kind::Speak)
                    Apply(op, scene);
        }
        // Comparing with the first path is enough, because scenes that agree with it also agree
        // with each other.
        for (size_t i = 1; i < ins.size(); ++i) {
            std::string diff = Difference(ins[0].first, ins[i].first, ins[0].second, ins[i].second);
            if (!diff.empty()) {
                Fail(step.line, "the paths that meet here disagree about the scene: " + diff);
                break;
            }
        }
        Scene scene = *before;
        // Stored before the speaker comes on, whereas through_ is filled last, with the speaker
        // included.
        skip_[static_cast<size_t>(index)] = scene;
        step.place = scene.place;
        step.weather = scene.weather;
        step.filters = scene.filters;
        step.mode = scene.mode;
        step.modeCharacter = scene.modeCharacter;
        step.stage = scene.stage;
        if (step.kind == StepKind::Npc)
            Speak(step, scene);
        // End, Set and Branch steps do without a place. One message serves the whole chapter,
        // since a missing place carries over to the steps that follow.
        if (scene.place.empty() && step.kind != StepKind::End && step.kind != StepKind::Set && step.kind != StepKind::Branch &&
            !noPlaceReported_) {
            Fail(step.line,
                "no place yet: start the chapter with 'place NAME'" +
                    std::string(story_.places.empty() ? "" : " (for example 'place " + story_.places.begin()->first + "')"));
            noPlaceReported_ = true;
        }
        through_[static_cast<size_t>(index)] = scene;
    }

    // A speaker steps on stage with the face the line gives; `voice` and
    // `hide`, and anyone on the phone, speak without staying on stage.
    void Speak(Step& step, Scene& scene)
    {
        const Character& c = story_.characters.at(step.speaker);
        const auto* onStage = scene.Find(c.id);
        std::string face = !step.face.empty() ? step.face : onStage ? onStage->face : c.defaultFace;
        step.face = face;
        // The entry goes on the step's stage only, so the next step does not inherit it. It
        // carries the default face while step.face keeps 'voice' or 'hide'.
        if (face == "voice" || face == "hide") {
            if (!onStage)
                step.stage.push_back({c.id, c.defaultFace});
            return;
        }
        if (scene.mode != PhoneMode::None) {
            bool found = false;
            for (auto& e : step.stage)
                if (e.character == c.id) {
                    e.face = face;
                    found = true;
                }
            if (!found)
                step.stage.push_back({c.id, face});
            return;
        }
        // Here the scene itself changes, so the step's stage, copied before this call, has to be
        // taken again.
        scene.Put(c.id, face);
        step.stage = scene.stage;
    }

    const Story& story_;
    const std::string& file_;
    Chapter& chapter_;
    std::vector<ScriptError>& errors_;
    std::vector<std::vector<Edge>> incoming_;
    std::vector<std::optional<Scene>> through_;
    std::vector<std::optional<Scene>> skip_;
    std::set<std::pair<int, std::string>> reported_;
    bool noPlaceReported_ = false;
};

} // namespace

std::vector<bool> SceneFlow::Run(
    const Story& story, const std::string& file, Chapter& chapter, bool linksResolved, std::vector<ScriptError>& errors)
{
    return Flow(story, file, chapter, errors).Run(linksResolved);
}

} // namespace quillora::server::story

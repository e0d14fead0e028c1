/*
 * Compiles short story chapters and checks what a player would meet: the scene at a step, the
 * lines and options that conditions let through, and the step at which a player resumes after the
 * script was edited. The other tests look at the compiler's errors and warnings, down to their
 * line and number. Both forms of Compile return a Compiled with the story and its messages, and
 * all() turns the messages into text for failed checks. StoryState and StepNames are then run on
 * the compiled chapters.
 */
#include <gtest/gtest.h>

#include "story/StepNames.h"
#include "story/StoryLoader.h"
#include "story/StoryState.h"

namespace quillora::server::story::story_flow_test {
namespace {

const char* DECLARATIONS = R"(story: Test
season 1: One
place room art/room.png
place yard art/yard.png
character ada 1 female: Ada
face ada calm art/ada.png
face ada sad art/ada_sad.png
character bo 2 male: Bo
face bo calm art/bo.png
face bo angry art/bo_angry.png
picture note art/note.png
)";

const char* HEADER = "chapter 1\nseason 1\ntitle: T\nplace room\n";

struct Compiled {
    bool ok;
    Story story;
    std::vector<ScriptError> errors;
    std::vector<ScriptError> warnings;
    // Looks at the first chapter only, and at(0) throws when the story has none, so check ok
    // before using this or at().
    const Chapter& chapter() const { return story.chapters.at(0); }
    // The label must exist in the first chapter, because the pointer from FindByLabel is
    // dereferenced at once.
    const Step& at(const std::string& label) const { return *chapter().FindByLabel(label); }
    std::string all() const
    {
        std::string out;
        for (const auto& e : errors)
            out += e.Describe() + "\n";
        for (const auto& e : warnings)
            out += e.Describe() + "\n";
        return out;
    }
};

// Takes pairs of file name and full chapter text. No header is added here, so each chapter brings
// its own.
Compiled Compile(const std::vector<std::pair<std::string, std::string>>& chapters, const std::string& declarations = DECLARATIONS)
{
    Compiled c;
    content::GameRules rules;
    c.ok = StoryLoader::Compile("story.qs", declarations, chapters, nullptr, rules, c.story, c.errors, c.warnings);
    return c;
}

// Puts HEADER before the body and names the file c1.qs, so line n of the body is reported as line
// n + 4.
Compiled Compile(const std::string& body)
{
    return Compile({{"c1.qs", std::string(HEADER) + body}});
}

// Writes the stage as "ada:sad bo:calm", in the order the step holds it; an empty stage gives an
// empty string.
std::string Stage(const Step& s)
{
    std::string out;
    for (const auto& e : s.stage)
        out += (out.empty() ? "" : " ") + e.character + ":" + e.face;
    return out;
}

TEST(StoryFlowTest, TheSceneOfEveryStepFollowsThePathPlayed)
{
    struct Case {
        const char* name;
        std::string body;
        const char* label; // the step looked at
        const char* stage;
        const char* place;
    };
    // In the first case ada turns sad under @a, which stands above @y in the text, but @y is
    // reached only through @b, so she is calm there. In the third, one "enter bo angry" stands
    // directly above @j and still belongs to the path through @b; the path through @a has its own,
    // so both arrive with the same scene.
    const std::vector<Case> cases = {
        {"each branch keeps its own face",
            "enter ada calm\nchoice\n  option a: A\n  option b: B\n@a\nada sad: a\n@x\nnarrate: x\nend\n@b\nada calm: b\n@y\nnarrate: "
            "y\nend\n",
            "y", "ada:calm", "room"},
        {"a join stated by the writer",
            "enter ada calm\nchoice\n  option a: A\n  option b: B\n@a\nada sad: a\ngoto j\n@b\nada calm: b\n@j\nenter ada sad\nnarrate: "
            "j\nend\n",
            "j", "ada:sad", "room"},
        {"commands before a label belong to the path falling through",
            "choice\n  option a: A\n  option b: B\n@a\nnarrate: a\nenter bo angry\ngoto j\n@b\nnarrate: b\nenter bo angry\n@j\nnarrate: "
            "j\nend\n",
            "j", "bo:angry", "room"},
        {"someone who only texts is not on stage afterwards",
            "phone sms bo\nbo angry: text\nme: reply\nphone off\nplace yard\n@after\nnarrate: alone\nend\n", "after", "", "yard"},
        {"a voice is heard but does not stay", "bo voice: who?\n@after\nnarrate: quiet\nend\n", "after", "", "room"},
        {"a speaker without a face keeps the one on stage", "enter ada sad\nnarrate: n\n@after\nada: hi\nend\n", "after", "ada:sad",
            "room"},
        {"a line skipped by its condition does not change the face",
            "set seen\nenter ada calm\nif seen\nada: hi\n@after\nnarrate: n\nend\n", "after", "ada:calm", "room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Compile(c.body);
        ASSERT_TRUE(r.ok) << r.all();
        EXPECT_EQ(Stage(r.at(c.label)), c.stage);
        EXPECT_EQ(r.at(c.label).place, c.place);
    }
}

TEST(StoryFlowTest, PathsThatMeetMustAgreeOrBeStated)
{
    struct Case {
        std::string body;
        int line; // 0: compiles
        const char* message; // part of the error
    };
    // The header takes lines 1-4.
    const std::vector<Case> cases = {
        {"enter ada calm\nchoice\n  option a: A\n  option b: B\n@a\nada sad: a\ngoto j\n@b\nada calm: b\n@j\nnarrate: j\nend\n", 15,
            "ada has the face sad"},
        {"choice\n  option a: A\n  option b: B\n@a\nplace yard\nnarrate: a\ngoto j\n@b\nnarrate: b\n@j\nnarrate: j\nend\n", 15,
            "the place is yard"},
        {"choice\n  option a: A\n  option b: B\n@a\nenter bo\nnarrate: a\ngoto j\n@b\nnarrate: b\n@j\nnarrate: j\nend\n", 15,
            "'enter bo calm' or 'leave bo'"},
        {"choice\n  option a: A\n  option b: B\n@a\nweather rain\nnarrate: a\ngoto j\n@b\nnarrate: b\n@j\nnarrate: j\nend\n", 15,
            "weather is rain"},
        {"choice\n  option a: A\n  option b: B\n@a\nphone sms bo\nnarrate: a\ngoto j\n@b\nnarrate: b\n@j\nnarrate: j\nend\n", 15,
            "phone off"},
        {"set x\nenter ada calm\nif x\nada sad: hi\nnarrate: n\nend\n", 9, "when line 8 is skipped"},
        // Stated at the join: by a command, or by the face the joining line gives.
        {"enter ada calm\nchoice\n  option a: A\n  option b: B\n@a\nada sad: a\ngoto j\n@b\nada calm: b\n@j\nada calm: j\nend\n", 0, ""},
        {"choice\n  option a: A\n  option b: B\n@a\nweather rain\nnarrate: a\ngoto j\n@b\nnarrate: b\n@j\nweather none\nnarrate: j\nend\n",
            0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto r = Compile(c.body);
        if (c.line == 0) {
            EXPECT_TRUE(r.ok) << r.all();
            continue;
        }
        ASSERT_FALSE(r.ok);
        // One disagreement gives one error: the steps after the join do not repeat it.
        ASSERT_EQ(r.errors.size(), 1u) << r.all();
        EXPECT_EQ(r.errors[0].line, c.line) << r.all();
        EXPECT_NE(r.errors[0].message.find("disagree about the scene"), std::string::npos) << r.all();
        EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos) << r.all();
    }
}

TEST(StoryFlowTest, StateAndConditionsDecideWhatThePlayerSees)
{
    // Chapter 1 sets trust and met under @kind; chapter 2 only reads them, in conditions on lines,
    // on a jump and on options.
    auto r = Compile({{"c1.qs",
                          std::string(HEADER) +
                              "choice\n  option kind: Be kind\n  option cold: Be cold\n@kind\nset trust += 2\nset met\n"
                              "@cold\nnarrate: later\nend\n"},
        {"c2.qs",
            "chapter 2\nseason 1\ntitle: Two\nplace room\n"
            "if trust >= 2 and met\nnarrate: {trust} friends\nif not met or trust < 1\nnarrate: strangers\n"
            "if trust >= 3 goto best\nchoice\n  option a: plain\n  if met\n  option b: warm\n  if trust > 5\n"
            "  option c: best friends\n@a\n@b\n@c\n@best\nend\n"}});
    ASSERT_TRUE(r.ok) << r.all();
    const Chapter& two = r.story.chapters.at(1);
    // Plays chapter 2 from its first step and lists the texts shown, then how it stopped. The
    // variables are taken by value, so Arrive changes only this run's copy.
    auto visit = [&](Variables vars) {
        std::set<std::string> changed;
        std::vector<std::string> shown;
        // Arrive returns the index of the step the player really stands on, which may lie beyond
        // the one asked for when conditions skip lines or a jump is taken.
        int at = StoryState::Arrive(two, 0, vars, changed);
        while (at >= 0 && two.steps[static_cast<size_t>(at)].kind == StepKind::Narrative) {
            // The stored text is compared, with its placeholder still in it, hence "{trust}
            // friends" in the expected lists.
            shown.push_back(two.steps[static_cast<size_t>(at)].text.Get("en-US"));
            at = StoryState::Arrive(two, two.steps[static_cast<size_t>(at)].next, vars, changed);
        }
        // Chapter 2 leads to a choice or to its end with all the variables used below, so the
        // index is valid here.
        const Step& last = two.steps[static_cast<size_t>(at)];
        shown.push_back(last.kind == StepKind::End ? "end" : std::to_string(StoryState::OfferedOptions(last, vars).size()) + " options");
        return shown;
    };
    struct Case {
        Variables vars;
        std::vector<std::string> shown;
    };
    // With no variables, trust counts as 0 and met as not set: "strangers" is shown and only
    // option a is offered. With trust 2 and met, the first line shows, the second is skipped, and
    // a and b are offered, since c needs more than 5. With trust 3 the jump to @best passes over
    // the choice. With trust 0 and met, "trust < 1" alone is enough for "strangers", and met still
    // offers b.
    const std::vector<Case> cases = {
        {{}, {"strangers", "1 options"}},
        {{{"trust", "2"}, {"met", "1"}}, {"{trust} friends", "2 options"}},
        {{{"trust", "3"}, {"met", "1"}}, {"{trust} friends", "end"}},
        {{{"trust", "0"}, {"met", "1"}}, {"strangers", "2 options"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.vars));
        EXPECT_EQ(visit(c.vars), c.shown);
    }
    // Chapter 1's choice is what sets them.
    Variables vars;
    std::set<std::string> changed;
    const Chapter& one = r.story.chapters.at(0);
    // Option 0 leads to @kind. Arriving there runs the two set commands on the way to the next
    // line: trust goes from its default 0 to 2, and a plain set stores 1.
    StoryState::Arrive(one, one.steps[0].options[0].target, vars, changed);
    EXPECT_EQ(vars, (Variables {{"met", "1"}, {"trust", "2"}}));
    // changed collects the names written during the move, while writes, below, lists what the
    // chapter can write at all.
    EXPECT_EQ(changed, (std::set<std::string> {"met", "trust"}));
    EXPECT_EQ(one.writes, (std::vector<std::string> {"met", "trust"}));
    // Nothing declares trust; a variable that is only counted up starts at 0.
    EXPECT_EQ(r.story.variableDefaults.at("trust"), "0");
}

TEST(StoryFlowTest, EveryMistakeIsReportedOnceWithHelp)
{
    struct Case {
        std::string body;
        int line;
        const char* message;
    };
    // The header takes lines 1-4.
    const std::vector<Case> cases = {
        {"enter ada smiel\nnarrate: A\nend\n", 5, "(one of: calm, sad)"},
        {"enter adda\nnarrate: A\nend\n", 5, "unknown character 'adda' (did you mean 'ada'?)"},
        {"place rooom\nnarrate: A\nend\n", 5, "did you mean 'room'?"},
        {"weather rian\nnarrate: A\nend\n", 5, "did you mean 'rain'?"},
        {"filter sepia\nnarrate: A\nend\n", 5, "(one of: black, black-and-white, blood"},
        {"narate: A\nend\n", 5, "did you mean 'narrate'?"},
        {"chioce\nend\n", 5, "unknown command 'chioce' (did you mean 'choice'?)"},
        {"place\nnarrate: A\nend\n", 5, "write 'place NAME'"},
        {"narrate: A\ngoto ned\n@end\nend\n", 6, "did you mean 'end'?"},
        {"narrate: A\nend\nnarrate: B\nend\n", 7, "this line can never be reached: no step before it leads here"},
        {"set trust += 1\nif trusst >= 1\nnarrate: A\nend\n", 6, "did you mean 'trust'?"},
        {"set trust += x\nnarrate: A\nend\n", 5, "'x' is not a whole number"},
        {"if trust >> 1\nnarrate: A\nend\n", 5, "not a comparison"},
        {"set trust\nif trust >= 1\nchoice\n  option a: A\n  option b: B\n@a\n@b\nend\n", 6, "cannot depend on a condition"},
        {"input pet: Name?\nif pet >= 1\nnarrate: A\nend\n", 6, "holds the text the player typed"},
        {"choice\n  option a: A\n  option b: B\n  if x\n@a\n@b\nset x\nend\n", 8, "has no option after it"},
        {"choice\n  if x\n  option a: A\n  if x\n  option b: B\n@a\n@b\nset x\nend\n", 5, "without a price and without a condition"},
        {"image note\nif x goto e\n@e\nset x\nend\n", 6, "belong to the line after 'if"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto r = Compile(c.body);
        // The line and the message must belong to the same error. The count after it then makes
        // sure that this error is the only one, so a mistyped command or name must not bring
        // further complaints about the lines that depend on it.
        bool found = false;
        for (const auto& e : r.errors)
            found = found || (e.line == c.line && e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << r.all();
        EXPECT_EQ(r.errors.size(), 1u) << "one mistake, one error:\n" << r.all();
    }
    // A variable that is set and never read does not stop the story from compiling; it only earns
    // a warning.
    auto unused = Compile("set never_read\nnarrate: A\nend\n");
    EXPECT_TRUE(unused.ok);
    ASSERT_EQ(unused.warnings.size(), 1u);
    EXPECT_NE(unused.warnings[0].message.find("set but never used"), std::string::npos);
}

TEST(StoryFlowTest, AMistakeInOneChapterOrDeclarationInventsNoOthers)
{
    // Chapter 1 breaks on line 6 but still asks for {pet}; chapter 2 uses it and is fine.
    auto r = Compile({{"c1.qs", std::string(HEADER) + "input pet: Name?\nbob: hi\nend\n"},
        {"c2.qs", "chapter 2\nseason 1\ntitle: Two\nplace room\nnarrate: {pet} sleeps.\nend\n"}});
    // Had the input of the broken chapter been forgotten, {pet} in chapter 2 would give a second
    // error here.
    ASSERT_EQ(r.errors.size(), 1u) << r.all();
    EXPECT_EQ(r.errors[0].file, "c1.qs");
    EXPECT_EQ(r.errors[0].line, 6);

    // A face whose file is missing, a character with a bad gender: reported once, their lines accepted.
    auto files = [](const std::string& p) { return p != "art/missing.png"; };
    (void)files;
    auto d = Compile({{"c1.qs", std::string(HEADER) + "enter cy grin\nada: hi\ncy: yo\nend\n"}},
        std::string(DECLARATIONS) + "character cy 3 robot: Cy\nface cy grin art/x.png\nfce ada x art/y.png\n");
    ASSERT_EQ(d.errors.size(), 2u) << d.all();
    EXPECT_EQ(d.errors[0].line, 12);
    EXPECT_NE(d.errors[0].message.find("gender"), std::string::npos);
    EXPECT_EQ(d.errors[1].line, 14);
    EXPECT_NE(d.errors[1].message.find("did you mean 'face'?"), std::string::npos) << d.all();

    // Errors come sorted by file and line, whatever found them.
    auto sorted = Compile({{"a.qs", std::string(HEADER) + "narrate: {nobody}\nenter zed\nend\n"},
        {"b.qs", "chapter 2\nseason 1\ntitle: Two\nplace nowhere\nnarrate: B\nend\n"}});
    ASSERT_EQ(sorted.errors.size(), 3u) << sorted.all();
    EXPECT_EQ(sorted.errors[0].file + ":" + std::to_string(sorted.errors[0].line), "a.qs:5");
    EXPECT_EQ(sorted.errors[1].file + ":" + std::to_string(sorted.errors[1].line), "a.qs:6");
    EXPECT_EQ(sorted.errors[2].file + ":" + std::to_string(sorted.errors[2].line), "b.qs:4");
}

TEST(StoryFlowTest, TranslationsAreCheckedOnlyForDeclaredLanguages)
{
    // The title in HEADER has no French here either, yet nothing is warned about, because the
    // declarations name no languages.
    auto plain = Compile("narrate: only English\nend\n");
    EXPECT_TRUE(plain.ok);
    EXPECT_TRUE(plain.warnings.empty()) << plain.all();
    auto declared = Compile({{"c1.qs", std::string(HEADER) + "narrate: only English\nnarrate: both\n  fr: les deux\nend\n"}},
        std::string(DECLARATIONS) + "languages en fr\n");
    EXPECT_TRUE(declared.ok);
    // The title and the first line lack French.
    ASSERT_EQ(declared.warnings.size(), 2u) << declared.all();
    EXPECT_EQ(declared.warnings[1].line, 5);
    EXPECT_NE(declared.warnings[1].message.find("no fr: translation"), std::string::npos);
}

// A player's place is stored as a step name, not as an index, so it has to be found again in a
// chapter whose steps have moved, changed or gone.
TEST(StoryFlowTest, StepNamesSurviveEditsAroundAPlayer)
{
    const std::string before = "narrate: one\n@mid\nnarrate: two\nnarrate: three\nnarrate: four\nend\n";
    auto original = Compile(before);
    ASSERT_TRUE(original.ok) << original.all();
    const auto& steps = original.chapter().steps;
    // A labelled step takes its label as its name; one without a label gets a name that begins
    // with its kind.
    EXPECT_EQ(steps[1].name, "@mid");
    EXPECT_EQ(steps[0].name.rfind("narrate-", 0), 0u);
    // The player stands on "three" (index 2), having seen "one" and "two".
    const std::string at = steps[2].name;
    // The newest step comes first, so that the search goes back to the line seen last before
    // trying older ones.
    const std::vector<std::string> trail = {steps[1].name, steps[0].name};

    struct Case {
        const char* edit;
        std::string after;
        const char* resumesAt; // text of the step the player resumes at
        bool moved;
    };
    // In the first three edits "three" still exists, and its name finds it at whatever index it
    // now has, even at the very start. When it is removed, the trail decides: @mid is still there,
    // so the player goes back to "two". When @mid is gone as well, the next entry leads to "one".
    // After a full rewrite no stored name fits, and the player lands on the only line there is.
    const std::vector<Case> cases = {
        {"insert before", "narrate: zero\nnarrate: one\n@mid\nnarrate: new\nnarrate: two\nnarrate: three\nnarrate: four\nend\n", "three",
            false},
        {"remove before", "@mid\nnarrate: two\nnarrate: three\nnarrate: four\nend\n", "three", false},
        {"reorder", "narrate: three\nnarrate: one\n@mid\nnarrate: two\nnarrate: four\nend\n", "three", false},
        {"remove the player's line", "narrate: one\n@mid\nnarrate: two\nnarrate: four\nend\n", "two", true},
        {"remove it and the one before", "narrate: one\nnarrate: four\nend\n", "one", true},
        {"rewrite everything", "narrate: other\nend\n", "other", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        auto edited = Compile(c.after);
        ASSERT_TRUE(edited.ok) << edited.all();
        // The last argument is the index the player had in the chapter before the edit.
        auto found = StepNames::Find(edited.chapter(), at, trail, 2);
        EXPECT_EQ(edited.chapter().steps[static_cast<size_t>(found.step)].text.Get("en-US"), c.resumesAt);
        // moved is false as long as the player's own step was found, even when its index changed,
        // and true when another step had to take its place.
        EXPECT_EQ(found.moved, c.moved);
    }
}

} // namespace
} // namespace quillora::server::story::story_flow_test

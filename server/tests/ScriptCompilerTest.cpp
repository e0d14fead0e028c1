/*
 * Gives small story scripts, held as strings, to StoryLoader::Compile and checks the steps that
 * come out, or the file, line and message of the errors. The local Compile joins the shared
 * declarations with one chapter, and each chapter text starts with HEADER, so the line numbers
 * expected below depend on the length of both constants. Nothing is kept between the tests.
 */
#include <gtest/gtest.h>

#include "story/StoryLoader.h"

namespace quillora::server::story::script_compiler_test {
namespace {

const char* DECLARATIONS = R"(story: Test
season 1: One
place room art/room.png
character ada 1 female: Ada
face ada calm art/ada.png
face ada sad art/ada_sad.png
picture note art/note.png
sound tick sounds/tick.mp3
)";

const char* HEADER = "chapter 1\nseason 1\ntitle: T\n  fr: T\nplace room\n";

struct Compiled {
    bool ok;
    Story story;
    std::vector<ScriptError> errors;
};

// Warnings are collected but not handed back. The rules are default-built, which the budget test
// at the end relies on.
Compiled Compile(const std::string& chapter, const std::string& declarations = DECLARATIONS)
{
    Compiled c;
    std::vector<ScriptError> warnings;
    content::GameRules rules;
    c.ok = StoryLoader::Compile("story.qs", declarations, {{"c1.qs", chapter}}, nullptr, rules, c.story, c.errors, warnings);
    return c;
}

TEST(ScriptCompilerTest, EveryStepKindCompilesWithItsScene)
{
    auto c = Compile(std::string(HEADER) + R"(
weather rain snow
filter flashback
image note
sound tick
vibrate 300 150
narrate: Once.
  fr: Une fois.
enter ada sad
zoom
ada: Hello {me}.
filter none
phone sms ada
me: Hi.
think: Hm.
phone call ada
ada voice: Who?
phone off
choice
  option a: A
  option b price 2: B
@a
input pet: Name?
placeholder: Rex
goto b
@b
ada calm: {pet}!
end
)");
    ASSERT_TRUE(c.ok) << (c.errors.empty() ? "" : c.errors[0].ToString());
    const auto& steps = c.story.chapters.at(0).steps;
    // Commands such as weather, enter, phone and goto make no step of their own. The nine are the
    // narration, ada's greeting, the reply by me, the thought, the voice on the call, the choice,
    // the input, ada's last line and the end.
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].kind, StepKind::Narrative);
    EXPECT_EQ(steps[0].weather, (std::vector<std::string> {"rain", "snow"}));
    EXPECT_EQ(steps[0].filters, (std::vector<std::string> {"flashback"}));
    EXPECT_EQ(steps[0].image, "note");
    EXPECT_EQ(steps[0].vibration, (std::vector<int> {300, 150}));
    EXPECT_EQ(steps[0].text.Get("fr-FR"), "Une fois.");
    // The picture belonged to the narration before; ada's line must not show it again.
    EXPECT_TRUE(steps[1].image.empty()) << "events belong to one step only";
    EXPECT_EQ(steps[1].kind, StepKind::Npc);
    EXPECT_TRUE(steps[1].zoom);
    EXPECT_EQ(steps[1].face, "sad");
    EXPECT_EQ(steps[2].mode, PhoneMode::Sms);
    EXPECT_EQ(steps[3].kind, StepKind::Thought);
    EXPECT_EQ(steps[4].mode, PhoneMode::Call);
    EXPECT_EQ(steps[4].face, "voice");
    EXPECT_EQ(steps[5].kind, StepKind::Choice);
    EXPECT_EQ(steps[5].options[1].price, 2);
    // Targets are indexes into steps: @a leads to the input at 6 and @b to ada's line at 7. The
    // goto after the input makes 7 its next step too.
    EXPECT_EQ(steps[5].options[0].target, 6);
    EXPECT_EQ(steps[5].options[1].target, 7);
    EXPECT_EQ(steps[6].kind, StepKind::Input);
    EXPECT_EQ(steps[6].next, 7);
    // The placeholder of an input becomes the default of the variable it fills.
    EXPECT_EQ(c.story.variableDefaults.at("pet"), "Rex");
    EXPECT_TRUE(steps[7].usesVariables);
    EXPECT_EQ(steps[8].kind, StepKind::End);
}

TEST(ScriptCompilerTest, ErrorsNameFileLineAndProblem)
{
    struct Case {
        std::string body;
        int line; // line in the chapter file
        const char* message;
    };
    // The header takes lines 1-5.
    const std::vector<Case> cases = {
        {"bob: Hi.\nend\n", 6, "neither a character"},
        {"ada grin: Hi.\nend\n", 6, "has no face 'grin'"},
        {"narrate: A\ngoto nowhere\n", 7, "unknown label 'nowhere'"},
        {"narrate: A\n", 6, "runs off its end"},
        {"choice\n  option x: only one\n@x\nend\n", 6, "at least two options"},
        {"choice\n  option x price 1: A\n  option y price 2: B\n@x\n@y\nend\n", 6, "without a price"},
        {"weather hail\nnarrate: A\nend\n", 6, "unknown weather"},
        {"filter sepia\nnarrate: A\nend\n", 6, "unknown filter"},
        {"narrate: {dog} barks.\nend\n", 6, "never asked for"},
        {"narrate: A\nend\nnarrate: B\nend\n", 8, "can never be reached"},
        {"@top\nnarrate: A\ngoto top\n", 7, "loop"},
        {"fr: Bonjour\nnarrate: A\nend\n", 6, "follows no text"},
        {"image nothing\nnarrate: A\nend\n", 6, "unknown picture"},
        {"narrate: A\nimage note\nend\n", 8, "need a step after them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto r = Compile(std::string(HEADER) + c.body);
        ASSERT_FALSE(r.ok);
        bool found = false;
        for (const auto& e : r.errors)
            found = found || (e.file == "c1.qs" && e.line == c.line && e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << r.errors[0].ToString();
    }
}

TEST(ScriptCompilerTest, DeclarationErrorsAndTheFirstChapterBudget)
{
    auto badFace = Compile(std::string(HEADER) + "narrate: A\nend\n", std::string(DECLARATIONS) + "face bob calm art/x.png\n");
    ASSERT_FALSE(badFace.ok);
    EXPECT_EQ(badFace.errors[0].file, "story.qs");
    EXPECT_EQ(badFace.errors[0].line, 9);
    auto escape = Compile(std::string(HEADER) + "narrate: A\nend\n", std::string(DECLARATIONS) + "place out ../secret.png\n");
    ASSERT_FALSE(escape.ok);
    EXPECT_NE(escape.errors[0].message.find("not a plain path"), std::string::npos);

    // Default rules give 6 + 2 energy; a first chapter that can cost 9 is refused.
    auto expensive = Compile(std::string(HEADER) + "cost 5\nnarrate: A\nchoice\n  option a: a\n  option b price 4: b\n@a\n@b\nend\n");
    ASSERT_FALSE(expensive.ok);
    EXPECT_NE(expensive.errors[0].message.find("new player"), std::string::npos);
    // 5 + 3 = 8 is exactly what a new player has, so the limit itself is still allowed; the price
    // of 4 above made 9.
    auto affordable = Compile(std::string(HEADER) + "cost 5\nnarrate: A\nchoice\n  option a: a\n  option b price 3: b\n@a\n@b\nend\n");
    EXPECT_TRUE(affordable.ok) << (affordable.errors.empty() ? "" : affordable.errors[0].ToString());
}

} // namespace
} // namespace quillora::server::story::script_compiler_test

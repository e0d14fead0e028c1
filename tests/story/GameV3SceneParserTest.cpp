/*
 * Pins down how the scene parser turns a chapter document into the state the gameplay screen
 * shows. Most tests pass JSON text through ParseText, which reads it into a document object and
 * runs the parser on a fresh state; ParseElements adds the surrounding plan so that a test can
 * list its elements alone. Tests that compare the document with the result, or parse it twice,
 * hold the root object themselves. The last test calls the text compaction step directly on a set
 * of slots.
 */
#include "scene/GameV3SceneParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/JsonRead.h"

using Quillora::GamePlay::GamePlayScreenState;
using Quillora::GamePlay::GameV3SceneParser;
namespace CDR = Quillora::GamePlay::ChapterDataResponse;

namespace {

using Strings = std::vector<std::string>;

// The document dies when this returns while the state lives on, so whatever the state shares with
// it, such as the filter list, must be kept alive by the state.
GamePlayScreenState ParseText(const std::string& text) {
    CDR::RootObject root;
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void. After a failed read the parser still runs, on whatever the root holds.
    EXPECT_TRUE(Quillora::Api::JsonRead::ParseDocument(text, root)) << text;
    GameV3SceneParser parser;
    GamePlayScreenState state;
    parser.Parse(root, state);
    return state;
}

// A document whose plan holds the given elements (JSON array text) and filters.
GamePlayScreenState ParseElements(const std::string& elements, const std::string& filters = "[]") {
    // Both arguments are pasted in as raw JSON, so they must be complete arrays; filters of "[]"
    // end up as "filters":[] inside the plan.
    return ParseText(R"({"status":"success","payload":{"plan":{"elements":)" + elements + R"(,"filters":)" + filters +
                     "}}}");
}

// A file that cannot be opened gives an empty string, so the failure appears later, when the
// caller parses it.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/tests/story/fixtures/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(GameV3SceneParser, FullDocumentFillsEveryPart) {
    auto s = ParseText(ReadFixture("step_npc_end.json"));
    EXPECT_TRUE(s.weather.isWeatherRain);
    EXPECT_FALSE(s.weather.isWeatherSnow);  // "snow" came from a function that is not weather
    EXPECT_FALSE(s.weather.isWeatherFire);

    EXPECT_TRUE(s.endOfChapter_Completed);
    EXPECT_EQ(s.endOfChapter_Timestamp, "2024-05-01 10:00:00");
    EXPECT_EQ(s.endOfChapter_currentTitle, "The Letter");
    EXPECT_EQ(s.endOfChapter_currentSlug, "the-letter");
    EXPECT_EQ(s.endOfChapter_Next, 12);
    EXPECT_EQ(s.endOfChapter_NextSlug, "the-reply");
    EXPECT_EQ(s.endOfChapter_NextTitle, "The Reply");

    EXPECT_EQ(s.sceneBackgroundUrl, "place-harbour");

    // Fatal, because the lines below index the list.
    ASSERT_EQ(s.characters->size(), 2u);
    EXPECT_FALSE((*s.characters)[0].isAnimation);
    EXPECT_EQ((*s.characters)[0].characterName, "mara");
    EXPECT_EQ((*s.characters)[0].npc_id, 4);
    // A still character takes its media from the token, an animated one from the animation's name,
    // as with "leo_idle" below.
    EXPECT_EQ((*s.characters)[0].mediaUrl, "tok-mara");
    EXPECT_TRUE((*s.characters)[1].isAnimation);
    EXPECT_EQ((*s.characters)[1].characterName, "leo");
    EXPECT_EQ((*s.characters)[1].mediaUrl, "leo_idle");

    EXPECT_TRUE(s.events_hasSound);
    EXPECT_EQ(s.events_soundUrl, "https://cdn.example.com/s/door.mp3");
    EXPECT_TRUE(s.events_hasVibrate);
    EXPECT_EQ(s.events_vibrationPlan, "0,300,25,150,25");
    EXPECT_TRUE(s.events_hasImage);
    EXPECT_EQ(s.events_imageUrl, "https://cdn.example.com/i/letter.png");

    EXPECT_TRUE(s.isSMSMode);
    EXPECT_FALSE(s.isCallMode);
    EXPECT_EQ(s.npc_id, 4);
    EXPECT_EQ(*s.filters, Strings{"black"});

    EXPECT_TRUE(s.sceneHasNPC);
    EXPECT_FALSE(s.sceneHasMe);
    EXPECT_EQ(s.npcHeaderText, "Mara");
    EXPECT_EQ(s.text, "Hello there!");  // markup stripped, emoji removed, no separator added
    EXPECT_EQ(s.gender, "female");
    EXPECT_EQ(s.npcName, "mara");
    EXPECT_EQ(s.npcFace, "smile");
    EXPECT_TRUE(s.npcZoom);
    EXPECT_EQ(s.backgroundParallaxType, 0);
    EXPECT_EQ(s.sceneInputPanelLabelText, "");
}

TEST(GameV3SceneParser, EmptyOrSparseDocumentsGiveResetValues) {
    // From nothing at all, through nulls at several depths, to wrong types: an array for the plan,
    // a number for the place, a string for the events. ParseText expects each to read
    // successfully, so a mistyped section counts as absent and not as an error.
    for (const char* text :
         {"{}", R"({"payload": null})", R"({"payload": {"plan": null, "events": {"chapter": null}}})",
          R"({"payload": {"plan": {"elements": null, "events": null, "functions": null}}})",
          R"({"payload": {"plan": [], "place": 5, "events": "x"}})"}) {
        auto s = ParseText(text);
        EXPECT_FALSE(s.endOfChapter_Completed) << text;
        // -1 stands for no next chapter.
        EXPECT_EQ(s.endOfChapter_Next, -1) << text;
        EXPECT_EQ(s.sceneBackgroundUrl, "") << text;
        // The lists are dereferenced without a check here, so the parser must leave them non-null
        // even when the document has nothing to put in them.
        EXPECT_TRUE(s.characters->empty()) << text;
        EXPECT_TRUE(s.filters->empty()) << text;
        EXPECT_FALSE(s.sceneHasMe || s.sceneHasNPC || s.sceneHasNarrative || s.sceneHasAnswers) << text;
    }
}

TEST(GameV3SceneParser, EndOfChapterWithoutNextHasNoNextChapter) {
    auto s = ParseText(R"({"payload": {"chapter": {"title": "T", "slug": "t"},
                          "events": {"chapter": {"state": "completed", "timestamp": "now"}}}})");
    // Completion does not depend on a next chapter: the title is filled while the next id stays at
    // -1.
    EXPECT_TRUE(s.endOfChapter_Completed);
    EXPECT_EQ(s.endOfChapter_Next, -1);
    EXPECT_EQ(s.endOfChapter_currentTitle, "T");

    // The state is matched with case, so "Completed" does not count as "completed", and next id 3
    // is then ignored.
    auto notDone = ParseText(R"({"payload": {"events": {"chapter": {"state": "Completed", "next": {"id": 3}}}}})");
    EXPECT_FALSE(notDone.endOfChapter_Completed);
    EXPECT_EQ(notDone.endOfChapter_Next, -1);
}

TEST(GameV3SceneParser, WeatherModesAndEvents) {
    // Flags add up here: both modes and three kinds of weather are set at once, and "hail" is
    // passed over. The event without a name is skipped, so its file never reaches the sound.
    auto s = ParseText(R"({"payload": {"plan": {
        "modes": ["call", "sms"], "npc_id": 8,
        "functions": [{"method": "weather", "parameters": ["snow", "fire", "rain", "hail"]}],
        "events": [{"name": "vibrate"}, {"file": "nameless.mp3"}, {"name": "sound", "file": "a.mp3"},
                   {"name": "sound", "file": "b.mp3"}, {"name": "vibrate", "parameters": ["100"]}]}}})");
    EXPECT_TRUE(s.weather.isWeatherRain && s.weather.isWeatherSnow && s.weather.isWeatherFire);
    EXPECT_TRUE(s.isCallMode);
    EXPECT_TRUE(s.isSMSMode);
    EXPECT_EQ(s.npc_id, 8);
    EXPECT_EQ(s.events_soundUrl, "b.mp3");  // the later event wins
    // The plan starts with 0, and each duration is followed by 25, so the parameter 100 gives
    // "0,100,25". This comes from the second vibrate event; the first has no parameters.
    EXPECT_EQ(s.events_vibrationPlan, "0,100,25");

    // An empty parameter list still counts as a vibration: the flag is set and the plan is just
    // the leading 0.
    auto once = ParseText(R"({"payload": {"plan": {"events": [{"name": "vibrate", "parameters": []}]}}})");
    EXPECT_TRUE(once.events_hasVibrate);
    EXPECT_EQ(once.events_vibrationPlan, "0");
}

TEST(GameV3SceneParser, CharactersFollowMediaAndAnimation) {
    // Elements with a media token become characters, so c and d drop out. The image then decides
    // the media: b has an empty one and g has none, so both are listed without media, and g's
    // animation is ignored. With an image, a named animation wins over the token (e), while an
    // animation without a name falls back to the token (f).
    auto s = ParseElements(R"([
        {"name": "a", "npc_id": 1, "media": {"image": "http://x/a.png", "token": "ta"}},
        {"name": "b", "npc_id": 2, "media": {"image": "", "token": "tb"}},
        {"name": "c", "npc_id": 3, "media": {"image": "http://x/c.png"}},
        {"name": "d", "npc_id": 4},
        {"name": "e", "npc_id": 5, "media": {"image": "http://x/e.png", "token": "te"}, "animation": {"name": "wave"}},
        {"name": "f", "npc_id": 6, "media": {"image": "http://x/f.png", "token": "tf"}, "animation": {}},
        {"name": "g", "npc_id": 7, "media": {"token": "tg"}, "animation": {"name": "ignored"}}
    ])");
    struct Expect {
        const char* name;
        bool animated;
        // nullopt demands that the media is unset, which is not the same as an empty string.
        std::optional<std::string> media;
    };
    std::vector<Expect> expected{{"a", false, "ta"},
                                 {"b", false, std::nullopt},
                                 {"e", true, "wave"},
                                 {"f", false, "tf"},
                                 {"g", false, std::nullopt}};
    // Shows that c and d were dropped and keeps the indexing below in range.
    ASSERT_EQ(s.characters->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& c = (*s.characters)[i];
        EXPECT_EQ(c.characterName, expected[i].name);
        EXPECT_EQ(c.isAnimation, expected[i].animated) << expected[i].name;
        EXPECT_EQ(c.mediaUrl, expected[i].media) << expected[i].name;
    }
    // No element here has a speaker flag, so the characters are listed but no text is produced.
    EXPECT_FALSE(s.sceneHasNPC);  // nobody speaks
    EXPECT_EQ(s.text, "");
}

TEST(GameV3SceneParser, MeSpeakerGivesSpeechThoughtAnswersOrInput) {
    // One row per outcome. Rows are filled by position, so the member order must match the tables
    // below. At most one of the four flags is true in a row: a single text gives speech, or a
    // thought under the "thoughts" filter, two or more give answers, and a labelled input beats
    // both.
    struct Case {
        const char* what;
        const char* element;
        const char* filters;
        bool me, thoughts, answers, input;
        const char* text;
        const char* header;
        // Texts and values are parallel lists without gaps: a2 and a4 with 20 and 40 give {"Yes",
        // "No"} and {20, 40}. An item with an empty text still counts and gets value 0 if it has
        // none, while an item with a value but no text is left out.
        Strings answerTexts;
        std::vector<int> answerValues;
        // Comes from the first input whose label is not empty. In the "input wins over texts" row
        // a1 is passed over for a3, giving "Your name"; if no label is filled, the texts are used
        // as if there were no inputs.
        const char* placeholder;
    } cases[] = {
        {"one text",
         R"({"type":"me","speaker":true,"name":"ava","texts":{"a1":{"text":"Hi","value":1}}})",
         "[]",
         true,
         false,
         false,
         false,
         "Hi",
         "ava",
         {},
         {},
         ""},
        {"one text as a thought",
         R"({"type":"me","speaker":true,"name":"ava","name_alias":"Ava","texts":{"a1":{"text":"Hm"}}})",
         R"(["black","thoughts"])",
         false,
         true,
         false,
         false,
         "Hm",
         "Ava",
         {},
         {},
         ""},
        {"text in a0 only",
         R"({"type":"me","speaker":true,"name":"ava","texts":{"a0":{"text":"Zero"}}})",
         "[]",
         true,
         false,
         false,
         false,
         "Zero",
         "ava",
         {},
         {},
         ""},
        {"gapped answers",
         R"({"type":"me","speaker":true,"texts":{"a2":{"text":"Yes","value":20},"a4":{"text":"No","value":40}}})",
         "[]",
         false,
         false,
         true,
         false,
         "",
         "",
         {"Yes", "No"},
         {20, 40},
         ""},
        {"empty string is a text",
         R"({"type":"me","speaker":true,"texts":{"a1":{"text":""},"a2":{"text":"B","value":2},"a3":{"value":3}}})",
         "[]",
         false,
         false,
         true,
         false,
         "",
         "",
         {"", "B"},
         {0, 2},
         ""},
        {"input wins over texts",
         R"({"type":"me","speaker":true,"texts":{"a1":{"text":"x"},"a2":{"text":"y"}},
           "inputs":{"a1":{"label":"","placeholder":"skipped"},"a3":{"label":"Name","placeholder":"Your name"}}})",
         "[]",
         false,
         false,
         false,
         true,
         "",
         "",
         {},
         {},
         "Your name"},
        {"input with empty labels only",
         R"({"type":"me","speaker":true,"texts":{"a1":{"text":"x"}},
           "inputs":{"a1":{"label":"","placeholder":"p"}}})",
         "[]",
         true,
         false,
         false,
         false,
         "x",
         "",
         {},
         {},
         ""},
        {"no text and no input",
         R"({"type":"me","speaker":true,"name":"ava","texts":{}})",
         "[]",
         false,
         false,
         false,
         false,
         "",
         "",
         {},
         {},
         ""},
        {"not speaking",
         R"({"type":"me","speaker":false,"texts":{"a1":{"text":"Hi"}}})",
         "[]",
         false,
         false,
         false,
         false,
         "",
         "",
         {},
         {},
         ""},
    };
    // Every row checks every field, so a branch that also writes what belongs to another one fails
    // here. The row's description is printed to identify it.
    for (const auto& c : cases) {
        auto s = ParseElements(std::string("[") + c.element + "]", c.filters);
        EXPECT_EQ(s.sceneHasMe, c.me) << c.what;
        EXPECT_EQ(s.sceneHasMeThoughts, c.thoughts) << c.what;
        EXPECT_EQ(s.sceneHasAnswers, c.answers) << c.what;
        EXPECT_EQ(s.sceneHasInputPanel, c.input) << c.what;
        EXPECT_EQ(s.text, c.text) << c.what;
        EXPECT_EQ(s.npcHeaderText, c.header) << c.what;
        // Dereferenced for rows without answers too, so both lists must exist and be empty there.
        EXPECT_EQ(*s.answerTexts, c.answerTexts) << c.what;
        EXPECT_EQ(*s.answerTextsValue, c.answerValues) << c.what;
        EXPECT_EQ(s.sceneInputPanelPlaceholderText, c.placeholder) << c.what;
        EXPECT_FALSE(s.sceneHasNPC || s.sceneHasNarrative) << c.what;
    }
}

TEST(GameV3SceneParser, TenAnswersKeepTheirOwnTextsAndValues) {
    std::string texts;
    // Builds entries such as "a1":{"text":"<div>t1</div>","value":10}, with a comma before each
    // one but the first. Ten entries matter because sorting the keys as strings would put a10
    // ahead of a2.
    for (int n = 1; n <= 10; ++n)
        texts += (n > 1 ? "," : "") + std::string("\"a") + std::to_string(n) + "\":{\"text\":\"<div>t" +
                 std::to_string(n) + "</div>\",\"value\":" + std::to_string(n * 10) + "}";
    auto s = ParseElements(R"([{"type":"me","speaker":true,"texts":{)" + texts + "}}]");
    ASSERT_TRUE(s.sceneHasAnswers);
    // Must hold before the loop, which reads indexes 0 to 9.
    ASSERT_EQ(s.answerTexts->size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        // Slot n lands at index n - 1 with its div markup removed: a10 becomes "t10" at index 9,
        // with value 100.
        EXPECT_EQ((*s.answerTexts)[n - 1], "t" + std::to_string(n));
        EXPECT_EQ((*s.answerTextsValue)[n - 1], n * 10);
    }
}

TEST(GameV3SceneParser, NarrativeAndNpcBuildTheirTextFromEveryItem) {
    auto narrative = ParseElements(
        R"([{"type":"narrative","speaker":true,"texts":{"a1":{"text":"One. "},"a3":{"text":"Three."}}}])");
    EXPECT_TRUE(narrative.sceneHasNarrative);
    // The items are joined with nothing between them; the space comes from "One. " itself, and the
    // missing a2 leaves no trace.
    EXPECT_EQ(narrative.text, "One. Three.");

    // a0 leads and is not repeated.
    auto withZero =
        ParseElements(R"([{"type":"narrative","speaker":true,"texts":{"a0":{"text":"Zero "},"a2":{"text":"Two"}}}])");
    EXPECT_EQ(withZero.text, "Zero Two");

    auto npc = ParseElements(R"([{"type":"npc","speaker":true,"name":"bo","name_alias":"","gender":"male",
                                  "texts":{"a1":{"text":"Yo"}}}])");
    EXPECT_TRUE(npc.sceneHasNPC);
    // An empty alias counts as no alias, so the header falls back to the name.
    EXPECT_EQ(npc.npcHeaderText, "bo");
    EXPECT_EQ(npc.gender, "male");
    EXPECT_FALSE(npc.npcZoom);

    // Later speakers overwrite earlier ones; unknown types write nothing.
    auto both = ParseElements(R"([{"type":"narrative","speaker":true,"texts":{"a1":{"text":"First"}}},
                                  {"type":"ghost","speaker":true,"texts":{"a1":{"text":"Boo"}}},
                                  {"type":"npc","speaker":true,"name":"n","texts":{"a1":{"text":"Second"}}}])");
    // A later speaker replaces the text but does not clear the flag of an earlier one, so both
    // flags are set while only the NPC's text remains.
    EXPECT_TRUE(both.sceneHasNarrative);
    EXPECT_TRUE(both.sceneHasNPC);
    EXPECT_EQ(both.text, "Second");
}

TEST(GameV3SceneParser, FiltersAreThePlansOwnList) {
    CDR::RootObject root;
    ASSERT_TRUE(
        Quillora::Api::JsonRead::ParseDocument(R"({"payload":{"plan":{"filters":["blur","thoughts"]}}})", root));
    GameV3SceneParser parser;
    GamePlayScreenState s;
    parser.Parse(root, s);
    // Compares addresses: the state shares the plan's list and does not copy it, so a change made
    // through one shows in the other.
    EXPECT_EQ(s.filters.get(), root.payload.plan.filters.get());
    EXPECT_EQ(*s.filters, (Strings{"blur", "thoughts"}));
}

TEST(GameV3SceneParser, ParsingLeavesTheDocumentAsItWas) {
    // Parsing the same root twice shows that the work is done on a copy of the texts.
    // SortAndCleanTextsArray edits its argument in place, so run on the document itself it would
    // empty a0 and strip the span.
    CDR::RootObject root;
    ASSERT_TRUE(Quillora::Api::JsonRead::ParseDocument(
        R"({"payload":{"plan":{"elements":[{"type":"narrative","speaker":true,"texts":{"a0":{"text":"A"},"a5":{"text":"<span>B</span>"}}}]}}})",
        root));
    GameV3SceneParser parser;
    GamePlayScreenState first, second;
    parser.Parse(root, first);
    parser.Parse(root, second);
    EXPECT_EQ(first.text, "AB");
    EXPECT_EQ(second.text, "AB");
    // The document must still have a0 filled and the markup in a5, although both states show the
    // cleaned "AB".
    const auto& texts = root.payload.plan.elements[0].texts;
    EXPECT_EQ(texts.a0->text, "A");
    EXPECT_EQ(texts.a5->text, "<span>B</span>");
}

TEST(SortAndCleanTextsArray, CompactsInOrderAndEmptiesA0) {
    GameV3SceneParser parser;
    CDR::Texts t;
    // Each value repeats the number of the slot it starts in, so after the call it tells where an
    // item came from.
    t.a0 = CDR::TextItem{"zero", 0};
    t.a2 = CDR::TextItem{"<span class=\"x\">two</span>", 2};
    t.a3 = CDR::TextItem{std::nullopt, 3};  // no text: empty
    t.a7 = CDR::TextItem{"", 7};            // "" is a text
    t.a10 = CDR::TextItem{"ten", 10};
    parser.SortAndCleanTextsArray(t);
    // The four items with a text move up in slot order: a0 to a1, a2 stays, a7 to a3 and a10 to
    // a4. The old a3 has no text and is dropped, which is why slot 3 now has value 7.
    EXPECT_FALSE(t.a0);
    // Fatal, because the checks below read through these slots.
    ASSERT_TRUE(t.a1 && t.a2 && t.a3 && t.a4);
    EXPECT_EQ(t.a1->text, "zero");
    EXPECT_EQ(t.a2->text, "two");
    EXPECT_EQ(t.a2->value, 2);
    EXPECT_EQ(t.a3->text, "");
    EXPECT_EQ(t.a3->value, 7);
    EXPECT_EQ(t.a4->text, "ten");
    // Slot gives a pointer to the slot, so it is dereferenced once to ask whether the slot is
    // filled. The old places of a7 and a10 must be cleared, or their items would appear twice.
    for (int n = 5; n <= 10; ++n) EXPECT_FALSE(*t.Slot(n)) << n;

    // With all eleven keys filled the last item has no key left.
    CDR::Texts full;
    // Eleven items compete for the ten slots a1 to a10. Each moves up by one, so "t0" lands in a1
    // and "t9" in a10, and "t10" is lost.
    for (int n = 0; n <= 10; ++n) *full.Slot(n) = CDR::TextItem{"t" + std::to_string(n), n};
    parser.SortAndCleanTextsArray(full);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ((*full.Slot(n))->text, "t" + std::to_string(n - 1));
    EXPECT_FALSE(full.a0);
}

/*
 * Checks the JSON view of a gameplay step in three situations: a state built with its defaults, a
 * step document given as text, and texts that hold no step at all. The first fixes the set of
 * keys, the second the values taken from a document, and the third the shape of an error.
 */
#include "shell/StepDump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scene/GamePlayScreenState.h"

using Quillora::GamePlay::GamePlayScreenState;
using Quillora::GamePlay::InspectStep;
using Quillora::GamePlay::StateToJson;

TEST(StepDump, ReportsEveryFieldOfTheState) {
    auto j = StateToJson(GamePlayScreenState());
    const char* fields[] = {"isCallMode",
                            "isSMSMode",
                            "npc_id",
                            "sceneHasNarrative",
                            "sceneHasNPC",
                            "sceneHasMe",
                            "sceneHasMeThoughts",
                            "sceneHasAnswers",
                            "sceneHasInputPanel",
                            "npcHeaderText",
                            "text",
                            "gender",
                            "npcName",
                            "npcFace",
                            "npcZoom",
                            "answerTexts",
                            "answerTextsValue",
                            "endOfChapter_Completed",
                            "endOfChapter_Next",
                            "endOfChapter_NextSlug",
                            "endOfChapter_NextTitle",
                            "endOfChapter_Timestamp",
                            "endOfChapter_currentTitle",
                            "endOfChapter_currentSlug",
                            "backgroundParallaxType",
                            "weather",
                            "sceneBackgroundUrl",
                            "characters",
                            "events_hasSound",
                            "events_soundUrl",
                            "events_hasImage",
                            "events_imageUrl",
                            "events_hasVibrate",
                            "events_vibrationPlan",
                            "filters",
                            "sceneInputPanelPlaceholderText",
                            "sceneInputPanelLabelText"};
    // The count and the loop work together: an added key breaks the count, a missing or renamed
    // one breaks the loop. A new field in the dump therefore has to be listed above as well.
    EXPECT_EQ(j.size(), std::size(fields));
    for (const char* f : fields) EXPECT_TRUE(j.contains(f)) << f;
    EXPECT_EQ(j["endOfChapter_Next"], -1);
    EXPECT_EQ(j["weather"],
              nlohmann::json::parse(R"({"isWeatherRain":false,"isWeatherSnow":false,"isWeatherFire":false})"));
}

TEST(StepDump, InspectsADocument) {
    // The path starts at the source folder, so the test does not depend on the working directory.
    // If the file can't be opened, the text stays empty and the first comparison fails.
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/tests/story/fixtures/step_npc_end.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = InspectStep(ss.str());
    EXPECT_EQ(j["text"], "Hello there!");
    EXPECT_EQ(j["sceneBackgroundUrl"], "place-harbour");
    EXPECT_EQ(j["filters"], nlohmann::json::parse(R"(["black"])"));
    // The whole object is compared, so an extra key in a character entry fails here too.
    EXPECT_EQ(j["characters"][1],
              nlohmann::json::parse(R"({"isAnimation":true,"characterName":"leo","npc_id":5,"mediaUrl":"leo_idle"})"));

    // An element whose media holds just a token has no picture to name, so mediaUrl reads as null.
    auto noPicture = InspectStep(R"({"payload":{"plan":{"elements":[{"name":"x","media":{"token":"t"}}]}}})");
    EXPECT_TRUE(noPicture["characters"][0]["mediaUrl"].is_null());
}

TEST(StepDump, RefusesTextsThatAreNoDocument) {
    // The first two fail to parse; the last two are valid JSON, but not objects. Both kinds must
    // come back as an error entry with no step fields beside it.
    for (const char* text : {"", "{", "[]", "42"}) {
        auto j = InspectStep(text);
        EXPECT_TRUE(j.contains("error")) << text;
        EXPECT_FALSE(j.contains("text")) << text;
    }
}

/*
 * Checks the value object that holds one story step: its reset values, how it is copied and how
 * its characters are made. Filled builds a state that differs from the reset one everywhere
 * ExpectReset looks, and the tests pass such states through Reset and CopyTo. The point to keep in
 * mind is that copies share their lists, which limits how Reset may empty them.
 */
#include "scene/GamePlayScreenState.h"

#include <gtest/gtest.h>

using Quillora::GamePlay::GamePlayScreenState;

namespace {

// A new field needs a line here with a value other than its reset value, and a matching check in
// ExpectReset; otherwise a Reset that forgets it goes unnoticed. That is why the next chapter is
// 9, not -1, and the parallax type 2, not 0.
GamePlayScreenState Filled() {
    GamePlayScreenState s;
    s.isCallMode = s.isSMSMode = true;
    s.npc_id = 4;
    s.sceneHasNarrative = s.sceneHasNPC = s.sceneHasMe = s.sceneHasMeThoughts = true;
    s.sceneHasAnswers = s.sceneHasInputPanel = true;
    s.npcHeaderText = "H";
    s.text = "T";
    s.gender = "female";
    s.npcName = "n";
    s.npcFace = "f";
    s.npcZoom = true;
    s.answerTexts->push_back("yes");
    s.answerTextsValue->push_back(3);
    s.endOfChapter_Completed = true;
    s.endOfChapter_Next = 9;
    s.endOfChapter_NextSlug = "ns";
    s.endOfChapter_NextTitle = "nt";
    s.endOfChapter_Timestamp = "ts";
    s.endOfChapter_currentTitle = "ct";
    s.endOfChapter_currentSlug = "cs";
    s.backgroundParallaxType = 2;
    s.weather = {true, true, true};
    s.sceneBackgroundUrl = "bg";
    s.characters->push_back(GamePlayScreenState::Character::NewStatic("c", 1, "tok"));
    s.events_hasSound = s.events_hasImage = s.events_hasVibrate = true;
    s.events_soundUrl = "s";
    s.events_imageUrl = "i";
    s.events_vibrationPlan = "0,1,25";
    s.filters->push_back("black");
    s.sceneInputPanelPlaceholderText = "p";
    s.sceneInputPanelLabelText = "l";
    return s;
}

void ExpectReset(const GamePlayScreenState& s) {
    // The flags are joined into one check, so a failure says that some flag is still set but not
    // which one.
    EXPECT_FALSE(s.isCallMode || s.isSMSMode || s.sceneHasNarrative || s.sceneHasNPC || s.sceneHasMe ||
                 s.sceneHasMeThoughts || s.sceneHasAnswers || s.sceneHasInputPanel || s.npcZoom ||
                 s.endOfChapter_Completed || s.events_hasSound || s.events_hasImage || s.events_hasVibrate);
    EXPECT_FALSE(s.weather.isWeatherRain || s.weather.isWeatherSnow || s.weather.isWeatherFire);
    EXPECT_EQ(s.npc_id, 0);
    // The next chapter resets to -1 while the other numbers reset to 0.
    EXPECT_EQ(s.endOfChapter_Next, -1);
    EXPECT_EQ(s.backgroundParallaxType, 0);
    for (const std::string* str :
         {&s.npcHeaderText, &s.text, &s.gender, &s.npcName, &s.npcFace, &s.endOfChapter_NextSlug,
          &s.endOfChapter_NextTitle, &s.endOfChapter_Timestamp, &s.endOfChapter_currentTitle,
          &s.endOfChapter_currentSlug, &s.sceneBackgroundUrl, &s.events_soundUrl, &s.events_imageUrl,
          &s.events_vibrationPlan, &s.sceneInputPanelPlaceholderText, &s.sceneInputPanelLabelText})
        EXPECT_EQ(*str, "");
    // The lists must exist even when empty, as callers push into them without a null check. The
    // assertion also guards the dereferences below; when it fails it leaves this helper, not the
    // calling test.
    ASSERT_TRUE(s.answerTexts && s.answerTextsValue && s.characters && s.filters);
    EXPECT_TRUE(s.answerTexts->empty());
    EXPECT_TRUE(s.answerTextsValue->empty());
    EXPECT_TRUE(s.characters->empty());
    EXPECT_TRUE(s.filters->empty());
}

}  // namespace

// A fresh state and a used one after Reset have to be indistinguishable.
TEST(GamePlayScreenState, ConstructedAndResetStatesHoldTheResetValues) {
    ExpectReset(GamePlayScreenState());
    auto s = Filled();
    s.Reset();
    ExpectReset(s);
}

TEST(GamePlayScreenState, CopyToSharesListsAndResetLeavesTheCopyIntact) {
    auto current = Filled();
    GamePlayScreenState previous;
    current.CopyTo(previous);

    EXPECT_EQ(previous.text, "T");
    EXPECT_EQ(previous.endOfChapter_Next, 9);
    EXPECT_TRUE(previous.weather.isWeatherFire);
    EXPECT_EQ(previous.sceneInputPanelLabelText, "l");
    EXPECT_EQ(previous.answerTexts, current.answerTexts);  // the same list objects
    EXPECT_EQ(previous.answerTextsValue, current.answerTextsValue);
    EXPECT_EQ(previous.characters, current.characters);
    EXPECT_EQ(previous.filters, current.filters);

    // Both states point at the same lists here, so Reset has to give the current state new ones.
    // Clearing them in place would empty the previous step's answers, characters and filters too.
    current.Reset();
    ExpectReset(current);
    // The previous step keeps everything it showed, answers included.
    EXPECT_EQ(*previous.answerTexts, std::vector<std::string>{"yes"});
    EXPECT_EQ(*previous.answerTextsValue, std::vector<int>{3});
    ASSERT_EQ(previous.characters->size(), 1u);
    EXPECT_EQ((*previous.characters)[0].mediaUrl, "tok");
    EXPECT_EQ(*previous.filters, std::vector<std::string>{"black"});
}

TEST(GamePlayScreenState, CharacterFactories) {
    // mediaUrl is optional: no value is kept as no value, not turned into an empty string.
    auto still = GamePlayScreenState::Character::NewStatic("mara", 3, std::nullopt);
    EXPECT_FALSE(still.isAnimation);
    EXPECT_FALSE(still.mediaUrl);
    auto moving = GamePlayScreenState::Character::NewAnimated("leo", 5, "leo_idle");
    EXPECT_TRUE(moving.isAnimation);
    EXPECT_EQ(moving.characterName, "leo");
    EXPECT_EQ(moving.npc_id, 5);
    EXPECT_EQ(moving.mediaUrl, "leo_idle");
}

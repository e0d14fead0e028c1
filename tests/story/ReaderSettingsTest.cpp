#include "story/ReaderSettings.h"

#include <gtest/gtest.h>

#include "GamePlayTestSupport.h"
#include "platform/storage/Preferences.h"
#include "story/TextTypewriterEffect.h"

namespace QuilloraTest {
namespace {

using Quillora::GamePlay::ReaderSettings;
namespace S = Steps;

class ReaderSettingsTest : public GamePlayTest {
protected:
    // Seconds the narrative line takes to type out after it starts.
    double TypingTime(const std::string& text) {
        Open(S::Narrative(text));
        const double start = clock.Now();
        Frame();
        while (screen->isTextTyping && clock.Now() - start < 60.0) Frame();
        return clock.Now() - start;
    }
};

TEST_F(ReaderSettingsTest, TheStoredTextSpeedDrivesTheTypewriterAtOnce) {
    auto& prefs = Platform::Preferences::Instance();
    const std::string line(100, 'x');
    // Table: the stored step, and the typing time of 100 characters (a few frames of slack).
    const struct {
        int step;
        double seconds;
    } cases[] = {{0, 6.0}, {1, 3.0}, {2, 1.2}, {3, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        prefs.SetInt(ReaderSettings::KEY_TEXT_SPEED, c.step);
        const double took = TypingTime(line);
        EXPECT_NEAR(took, c.seconds, 0.15);
        EXPECT_FLOAT_EQ(screen->parts.npc.typewriter->CharacterInterval(), ReaderSettings::CharacterInterval(c.step));
    }
    // Applied at once, not at the next chapter: instant mid-chapter shows the next line whole.
    prefs.SetInt(ReaderSettings::KEY_TEXT_SPEED, 0);
    Open(S::Narrative(line));
    prefs.SetInt(ReaderSettings::KEY_TEXT_SPEED, ReaderSettings::TEXT_SPEED_INSTANT);
    screen->ApplyReaderSettings();
    screen->parts.narrative.typewriter->TypeText(line);
    EXPECT_FALSE(screen->parts.narrative.typewriter->IsTyping());

    // An unknown stored value falls back inside the range.
    prefs.SetInt(ReaderSettings::KEY_TEXT_SPEED, 42);
    EXPECT_EQ(ReaderSettings::TextSpeedStep(), ReaderSettings::TEXT_SPEEDS - 1);
}

TEST_F(ReaderSettingsTest, TheStoredAutoAdvanceSwitchAndSpeedReachTheScreenAndATapClearsIt) {
    auto& prefs = Platform::Preferences::Instance();
    prefs.SetInt(ReaderSettings::KEY_AUTO_ADVANCE, 1);
    prefs.SetInt(ReaderSettings::KEY_AUTO_ADVANCE_SPEED, 2);
    Open(S::Narrative("Hello."));
    EXPECT_TRUE(screen->autoAdvance.Enabled());
    EXPECT_FLOAT_EQ(screen->autoAdvance.Speed(), ReaderSettings::AutoAdvanceSpeed());
    EXPECT_GT(ReaderSettings::AutoAdvanceSpeed(), 1.f);
    Advance(0.5);
    TapPlayArea();
    EXPECT_FALSE(screen->autoAdvance.Enabled());
    EXPECT_EQ(prefs.GetInt(ReaderSettings::KEY_AUTO_ADVANCE, -1), 0) << "off until switched on again";
}

}  // namespace
}  // namespace QuilloraTest

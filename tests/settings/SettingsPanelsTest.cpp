/*
 * Exercises the settings panel and the in-chapter options panel over a running game: their place
 * in the canvas, their slides, the audio switches, the account entry, signing out and leaving a
 * chapter. Most tests sign in through a stored token, wait for the home screen, open a panel and
 * run the clock past its slide before touching it. Effects are then read from where they land,
 * such as preferences, audio channels, the request list, the screen on top or the recorded service
 * calls.
 */
#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "settings/GameOptionsScreen.h"
#include "settings/SettingsFixture.h"
#include "settings/SettingsScreen.h"

namespace QuilloraTest {
namespace {

using Quillora::Audio::AudioManager;
using Quillora::Settings::GameOptionsScreen;
using Quillora::Settings::SettingsScreen;

class SettingsPanelsTest : public SettingsTest {
protected:
    // The sign-in has to be stored before the launch, because start-up reads it to choose between
    // the home and the title screen.
    void OpenHome() {
        StoreSignIn(11);
        LaunchWithSettings();
        ASSERT_TRUE(WaitForTop("HomeScreen"));
        Settle();
    }
    SettingsScreen* settings() { return SettingsScreen::instance.Get(); }
    GameOptionsScreen* options() { return GameOptionsScreen::instance.Get(); }
    // Audio is shut down after the base teardown, and only if this test started it.
    void TearDown() override {
        SettingsTest::TearDown();
        if (audioStarted) Platform::AudioSystem::Shutdown();
    }
    bool audioStarted = false;
    // Reads the panel's height without a null check, so the path must name an existing object.
    float PanelY(const std::string& path) { return canvas->Find(path)->transform.anchoredPosition.y; }
};

TEST_F(SettingsPanelsTest, PanelsRegisterThemselvesAndStartHidden) {
    LaunchWithSettings();
    for (const char* name :
         {"SettingsScreen", "GameOptionsScreen", "LanguageScreen", "SupportScreen", "SupportSubScreen", "HelpScreen"}) {
        // Find also returns inactive objects, which is what allows a hidden panel to be looked up
        // here.
        auto* go = canvas->Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_FALSE(go->activeSelf()) << name;
    }
    EXPECT_NE(settings(), nullptr);
    EXPECT_NE(options(), nullptr);
    // The panels lie over the screens and under the message boxes.
    EXPECT_GT(canvas->Find("SettingsScreen")->GetSiblingIndex(), canvas->Find("HomeScreen")->GetSiblingIndex());
    EXPECT_LT(canvas->Find("SettingsScreen")->GetSiblingIndex(), canvas->Find("PopupScreen")->GetSiblingIndex());
}

// Both panels carry the same two switches; each flip is stored and reaches the channels.
TEST_F(SettingsPanelsTest, SwitchesAreStoredAndAppliedToTheAudioChannels) {
    // Audio is started before the game launches, and the flag is set only after Init succeeds, so
    // TearDown does not shut down a system that never came up.
    ASSERT_TRUE(Platform::AudioSystem::Init(true));
    audioStarted = true;
    OpenHome();
    auto& audio = AudioManager::Instance();
    // A silent clip gives the music channel something to play, so its state can be followed
    // without a sound file.
    audio.bgClip = Platform::AudioClip::CreateSilent(12.0, "theme");
    audio.PlayBackgroundMusic();
    ASSERT_NE(audio.musicSource.Get(), nullptr);
    ASSERT_TRUE(audio.musicSource->isPlaying());
    struct Panel {
        const char* name;
        std::function<void()> open;
        std::string prefix;
    };
    // The panels run one after the other on the same settings. If music is on at first, the
    // settings panel turns it off and stores 0, then the options panel has to show it off, turns
    // it on and stores 1.
    const std::vector<Panel> panels = {
        {"settings", [this] { settings()->OpenSettingsScreen(); }, "SettingsScreen/Panel/Scroll/Viewport/Items/"},
        {"in-chapter options", [this] { options()->OpenSettingsScreen(); }, "GameOptionsScreen/Panel/Items/"},
    };
    auto& prefs = Platform::Preferences::Instance();
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        panel.open();
        Run(0.4);
        auto* music = ToggleAt(panel.prefix + "Music/Toggle");
        auto* effects = ToggleAt(panel.prefix + "Effects/Toggle");
        ASSERT_TRUE(music && effects);
        // For the second panel this proves that it picks up a change made in the first.
        EXPECT_EQ(music->isOn(), AudioManager::IsMusicEnabled());
        EXPECT_EQ(effects->isOn(), AudioManager::IsSfxEnabled());
        // Both states are copied before the flips, since the getters report the new values
        // afterwards.
        const bool musicBefore = AudioManager::IsMusicEnabled(), sfxBefore = AudioManager::IsSfxEnabled();

        music->SetIsOn(!music->isOn());
        effects->SetIsOn(!effects->isOn());
        Run(0.1);
        EXPECT_EQ(AudioManager::IsMusicEnabled(), !musicBefore);
        EXPECT_EQ(AudioManager::IsSfxEnabled(), !sfxBefore);
        // The default of -1 differs from both stored values, so a key that was never written
        // cannot pass for "off".
        EXPECT_EQ(prefs.GetInt(AudioManager::KEY_MUSIC, -1), musicBefore ? 0 : 1);
        EXPECT_EQ(prefs.GetInt(AudioManager::KEY_SFX, -1), sfxBefore ? 0 : 1);
        EXPECT_EQ(audio.musicSource->isPlaying(), AudioManager::IsMusicEnabled())
            << "the music channel follows its switch";
    }
    // Reopened, each panel shows the stored state.
    options()->EnableDisableObject(false);
    options()->OpenSettingsScreen();
    EXPECT_EQ(ToggleAt("GameOptionsScreen/Panel/Items/Music/Toggle")->isOn(), AudioManager::IsMusicEnabled());
}

TEST_F(SettingsPanelsTest, SlidesInAndIsPutAwayAfterTheSlideOut) {
    OpenHome();
    settings()->OpenSettingsScreen();
    EXPECT_TRUE(settings()->IsOpen());
    // No time has passed since opening, so the panel must still be near its starting height.
    EXPECT_GT(PanelY("SettingsScreen/Panel"), 100);
    Run(0.35);
    EXPECT_NEAR(PanelY("SettingsScreen/Panel"), 0, 0.5);
    settings()->SettingsScreenClickEvent();
    // The slide out is sampled twice: after 0.35 s the panel is still active, and after 0.35 +
    // 0.15 = 0.5 s it must be switched off. Hiding it at the click would cut the movement short.
    Run(0.35);
    EXPECT_TRUE(settings()->IsOpen()) << "still sliding out";
    Run(0.15);
    EXPECT_FALSE(settings()->IsOpen());
    // The panel has to rest at its hidden position, from where the next opening starts.
    EXPECT_NEAR(PanelY("SettingsScreen/Panel"), settings()->panel.hiddenPosition.y, 0.5);

    options()->OpenSettingsScreen();
    EXPECT_NEAR(PanelY("GameOptionsScreen/Panel"), 500, 0.5) << "slides from 500 units above";
    Run(0.35);
    EXPECT_NEAR(PanelY("GameOptionsScreen/Panel"), 0, 0.5);
    Frame(1.0 / 60, true);  // the device Back key closes it
    Run(0.5);
    EXPECT_FALSE(options()->IsOpen());
}

TEST_F(SettingsPanelsTest, AccountEntryShowsTheKnownNameOrAsksTheServerOnce) {
    OpenHome();
    Settle();
    // The root loads the name once at start-up; opening the panel then asks nothing more.
    const int atStart = RequestsTo("/username");
    Quillora::GameManager::Instance->gameData->SetUsername("Guest");
    settings()->OpenSettingsScreen();
    Settle();
    EXPECT_EQ(RequestsTo("/username"), atStart) << "the name is known";
    EXPECT_EQ(TextAt("SettingsScreen/Panel/Scroll/Viewport/Items/BtnAccount/Label"), "My account <i>(Guest)</i>");

    // An empty name counts as unknown, so this opening must send exactly one more request.
    Quillora::GameManager::Instance->gameData->SetUsername("");
    settings()->OpenSettingsScreen();
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo("/username") == atStart + 1; }));
    Settle();
    // The fixture answers with spaces around the name, and the stored value must be without them.
    EXPECT_EQ(Quillora::GameManager::Instance->gameData->Username(), "Kim") << "trimmed";
    EXPECT_EQ(TextAt("SettingsScreen/Panel/Scroll/Viewport/Items/BtnAccount/Label"), "My account <i>(Kim)</i>");
    EXPECT_EQ(server.Requests().back().authorization, "Bearer stored-token");

    Press("SettingsScreen/Panel/Scroll/Viewport/Items/BtnAccount");
    EXPECT_EQ(services->calls, std::vector<std::string>{"account"});
}

TEST_F(SettingsPanelsTest, SignOutForgetsThePlayerAndRestartsFromTheSplash) {
    OpenHome();
    settings()->OpenSettingsScreen();
    Run(0.4);
    Press("SettingsScreen/Panel/Scroll/Viewport/Items/BtnLogout");
    // Gives the sign-out time to finish before the state is read; the restart itself is awaited at
    // the end of the test.
    Run(0.5);
    EXPECT_FALSE(Quillora::GameManager::Instance->gameData->IsUserLoggedIn());
    EXPECT_FALSE(settings()->IsOpen()) << "the panel switches off on sign-out";
    EXPECT_EQ(services->calls, std::vector<std::string>{"social sign-out"});
    ASSERT_TRUE(WaitForTop("TitleScreen", 10)) << "start-up runs again and, signed out, ends on the title screen";
}

TEST_F(SettingsPanelsTest, LeavingTheChapterReturnsToTheScreenBelow) {
    OpenHome();
    // Opens the chapter list over the home screen, so that leaving has a screen below to return
    // to.
    Press("HomeScreen/ChapterCard/BtnSeasons");
    Run(0.6);
    ASSERT_EQ(Top(), "ChaptersListScreen");
    options()->OpenSettingsScreen();
    Run(0.4);
    Press("GameOptionsScreen/Panel/Items/BtnExit");
    Run(0.6);
    EXPECT_EQ(Top(), "HomeScreen");
    EXPECT_FALSE(options()->IsOpen());
    // Leaving must trigger the promotion call once and no other service call.
    EXPECT_EQ(services->calls, std::vector<std::string>{"promote"});
}

}  // namespace
}  // namespace QuilloraTest

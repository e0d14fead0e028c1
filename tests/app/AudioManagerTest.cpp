/*
 * Drives the audio manager against a silent mixer and checks what each of its three channels
 * plays, at what volume and from what position. Time moves only through Run, which steps the app
 * and then the mixer, so fades and clip ends fall on predictable frames. The switches live in
 * Preferences, which the base fixture reloads from an empty folder, so each test starts with
 * music, effects and vibration on.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/AudioManager.h"
#include "app/ButtonSound.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/DeviceInfo.h"

namespace {

using Quillora::Audio::AudioManager;

// The silent mixer keeps every voice's state by the frame clock, so fades and the ends of
// clips can be stepped frame by frame.
class AudioManagerTest : public QuilloraTest::AppTest {
protected:
    // The base SetUp comes first because it resets Time, and the mixer's first Tick then takes its
    // starting time from there.
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Platform::AudioSystem::Init(true));
        Platform::AudioSystem::Tick(Platform::Time::time());
        AudioManager::SetCachedSoundPlayer(nullptr);
    }
    void TearDown() override {
        // The player callback is static and can capture a test's locals by reference, so it must
        // not outlive the test.
        AudioManager::SetCachedSoundPlayer(nullptr);
        AppTest::TearDown();
        // The mixer shuts down last, after the base TearDown has destroyed the scene with its
        // audio sources.
        Platform::AudioSystem::Shutdown();
    }

    // Same stepping as Advance, with a mixer tick after each frame. Advance alone would leave the
    // voices standing still: no clip would progress or end.
    void Run(double seconds) {
        while (seconds > 1e-9) {
            double dt = seconds < 1.0 / 60.0 ? seconds : 1.0 / 60.0;
            Frame(dt);
            Platform::AudioSystem::Tick(Platform::Time::time());
            seconds -= dt;
        }
    }

    // Tests that depend on clip lengths take the manager from here and not from Instance(), which
    // would leave the packed clips in place.
    AudioManager& Manager() {
        auto& am = AudioManager::Instance();
        // Known lengths make the timing checks exact.
        am.bgClip = Platform::AudioClip::CreateSilent(12.0, "theme");
        am.gameplayBGClip = Platform::AudioClip::CreateSilent(16.0, "game");
        return am;
    }
};

TEST_F(AudioManagerTest, PackedSoundsLoadOnThreeChannels) {
    // Uses Instance() directly, since Manager() would swap the packed music for silent clips and
    // the length checks would prove nothing.
    auto& am = AudioManager::Instance();
    EXPECT_EQ(am.gameObject()->name(), "_AudioManager");
    ASSERT_TRUE(am.musicSource && am.musicExtraSource && am.sfxSource);
    EXPECT_EQ(am.musicSource->gameObject()->name(), "bg music src");
    EXPECT_EQ(am.musicExtraSource->gameObject()->name(), "bg music extra src");
    EXPECT_EQ(am.sfxSource->gameObject()->name(), "sfx src");
    EXPECT_TRUE(am.musicSource->loop);
    // Music loops, while a scene sound plays once, because its end is what brings the music back.
    EXPECT_FALSE(am.musicExtraSource->loop);

    ASSERT_TRUE(am.buttonClip && am.tapClip && am.bgClip && am.gameplayBGClip);
    EXPECT_LT(am.buttonClip->length(), 1.0);
    EXPECT_LT(am.tapClip->length(), 0.5);
    for (const auto& music : {am.bgClip, am.gameplayBGClip}) {
        EXPECT_GE(music->length(), 8.0) << music->name();
        EXPECT_LE(music->length(), 16.5) << music->name();
    }
}

TEST_F(AudioManagerTest, SwitchesStartOnAndAreStored) {
    auto& prefs = Platform::Preferences::Instance();
    EXPECT_TRUE(AudioManager::IsMusicEnabled());
    EXPECT_TRUE(AudioManager::IsSfxEnabled());
    EXPECT_TRUE(AudioManager::IsVibrationEnabled());

    auto& am = Manager();
    am.ToggleMusicSettings();
    AudioManager::ToggleSfxSettings();
    AudioManager::ToggleVibrationSettings();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs.GetInt("_isAudioEnabled", -1), 0);
    EXPECT_EQ(prefs.GetInt("_isSfxEnabled", -1), 0);
    EXPECT_EQ(prefs.GetInt("_isVibrationEnabled", -1), 0);

    // Reloading from the file drops the values held in memory, so the switches have to be found in
    // storage again.
    prefs.Reload(dir / "preferences.json");
    EXPECT_FALSE(AudioManager::IsMusicEnabled()) << "settings survive a restart";
    EXPECT_FALSE(AudioManager::IsSfxEnabled());
    EXPECT_FALSE(AudioManager::IsVibrationEnabled());
    AudioManager::ToggleSfxSettings();
    EXPECT_EQ(prefs.GetInt("_isSfxEnabled", -1), 1);
}

TEST_F(AudioManagerTest, MusicOffSilencesEveryMusicAndTurningItOnResumes) {
    auto& am = Manager();
    am.PlayGamePlayMusic();
    ASSERT_TRUE(am.musicSource->isPlaying());
    // One second of play gives the theme a position that can be told from a restart at 0.
    Run(1.0);

    am.ToggleMusicSettings();  // off: the gameplay theme pauses
    EXPECT_FALSE(am.musicSource->isPlaying());
    // With music off, both the menu theme and the scene sound are refused. A manager that swapped
    // the clip here would later resume the wrong theme.
    am.PlayBackgroundMusic();
    am.PlayExtraSoundClip(Platform::AudioClip::CreateSilent(1.0, "door"));
    EXPECT_FALSE(am.musicSource->isPlaying());
    EXPECT_FALSE(am.musicExtraSource->isPlaying());
    EXPECT_EQ(am.musicSource->clip, am.gameplayBGClip) << "nothing replaced the paused theme";

    am.ToggleMusicSettings();  // on: the paused gameplay theme goes on where it was
    EXPECT_TRUE(am.musicSource->isPlaying());
    EXPECT_EQ(am.musicSource->clip, am.gameplayBGClip);
    EXPECT_NEAR(am.musicSource->time(), 1.0, 0.05);
}

TEST_F(AudioManagerTest, TurningMusicOnWithNothingSetStartsTheMenuTheme) {
    auto& am = Manager();
    // The first toggle turns music off and the second turns it on. No clip was chosen in between,
    // so the manager falls back to bgClip.
    am.ToggleMusicSettings();
    am.ToggleMusicSettings();
    EXPECT_TRUE(am.musicSource->isPlaying());
    EXPECT_EQ(am.musicSource->clip, am.bgClip);
    EXPECT_TRUE(am.musicSource->loop);
}

TEST_F(AudioManagerTest, SceneSoundFadesTheMusicOutAndBack) {
    auto& am = Manager();
    am.PlayBackgroundMusic(false, 0.8f);
    EXPECT_FLOAT_EQ(am.musicSource->volume, 0.8f);
    Run(0.5);

    am.PlayExtraSoundClip(Platform::AudioClip::CreateSilent(2.0, "thunder"));
    EXPECT_TRUE(am.musicExtraSource->isPlaying());
    EXPECT_FLOAT_EQ(am.musicExtraSource->volume, 1.0f);
    Run(0.25);
    // Half of the 0.5 s fade leaves half of 0.8, which is 0.4. One frame changes the volume by
    // about 0.027, so the tolerance of 0.03 allows for being one frame off.
    EXPECT_NEAR(am.musicSource->volume, 0.4f, 0.03) << "half-way through the 0.5 s fade";
    EXPECT_TRUE(am.musicSource->isPlaying());
    // 0.55 s into the sound, just past the end of the fade.
    Run(0.3);
    EXPECT_FALSE(am.musicSource->isPlaying()) << "faded out and stopped";
    EXPECT_FLOAT_EQ(am.musicSource->volume, 0.8f) << "the volume is given back for later";
    Run(1.3);  // 1.85 s into the sound
    EXPECT_FALSE(am.musicSource->isPlaying());
    EXPECT_TRUE(am.musicExtraSource->isPlaying());
    // 2.05 s in total, past the 2 s clip. The music returns at the volume it was started with, not
    // at the default of 1.
    Run(0.2);  // the sound is over
    EXPECT_FALSE(am.musicExtraSource->isPlaying());
    EXPECT_TRUE(am.musicSource->isPlaying()) << "the music came back";
    EXPECT_EQ(am.musicSource->clip, am.bgClip);
    EXPECT_FLOAT_EQ(am.musicSource->volume, 0.8f);
}

// The return of the music is timed by the first sound and isn't moved by the second. The first
// lasts 2 s and the second starts at 1 s, so at 2.05 s the music is back while the second has
// played 1.05 s of its 3 s.
TEST_F(AudioManagerTest, SecondSceneSoundRestartsTheChannelAndMusicReturnsAfterTheFirst) {
    auto& am = Manager();
    am.PlayBackgroundMusic();
    auto second = Platform::AudioClip::CreateSilent(3.0, "rain");
    am.PlayExtraSoundClip(Platform::AudioClip::CreateSilent(2.0, "door"));
    Run(1.0);
    am.PlayExtraSoundClip(second);
    EXPECT_EQ(am.musicExtraSource->clip, second);
    EXPECT_NEAR(am.musicExtraSource->time(), 0.0, 1e-6);
    Run(1.05);  // the first sound's time is over
    EXPECT_TRUE(am.musicSource->isPlaying());
    EXPECT_TRUE(am.musicExtraSource->isPlaying()) << "the second sound goes on";
}

// The 0.2 s clip ends before the 0.5 s fade does. The return has to cancel the running fade and
// restore 0.6, or the fade would go on and stop music that should be playing.
TEST_F(AudioManagerTest, SoundShorterThanTheFadeLeavesTheMusicPlaying) {
    auto& am = Manager();
    am.PlayBackgroundMusic(false, 0.6f);
    am.PlayExtraSoundClip(Platform::AudioClip::CreateSilent(0.2, "tick"));
    Run(1.0);
    EXPECT_TRUE(am.musicSource->isPlaying());
    EXPECT_FLOAT_EQ(am.musicSource->volume, 0.6f);
    EXPECT_FALSE(am.IsFading(am.musicSource.Get()));
}

TEST_F(AudioManagerTest, NewMusicDuringAFadeIsNotSilencedByIt) {
    auto& am = Manager();
    am.PlayBackgroundMusic();
    am.PlayExtraSoundClip(Platform::AudioClip::CreateSilent(5.0, "storm"));
    // The fade is 0.2 s along when the theme changes. The next 0.6 s runs past the point where the
    // old fade would have stopped the source, and the storm clip is still playing, so its end
    // can't be what restored the music.
    Run(0.2);
    am.PlayGamePlayMusic();
    Run(0.6);
    EXPECT_TRUE(am.musicSource->isPlaying());
    EXPECT_EQ(am.musicSource->clip, am.gameplayBGClip);
    EXPECT_FLOAT_EQ(am.musicSource->volume, 1.0f);
}

TEST_F(AudioManagerTest, StoppingASceneSoundFadesItAndBringsTheMusicBack) {
    auto& am = Manager();
    am.PlayBackgroundMusic();
    am.PlayExtraSoundClip(Platform::AudioClip::CreateSilent(10.0, "crowd"));
    Run(1.0);
    ASSERT_FALSE(am.musicSource->isPlaying());
    // The stop fades the extra channel over 0.5 s as well: volume 0.5 after 0.25 s, stopped by
    // 0.55 s. The channel gets its volume of 1 back for the next sound, and the music returns
    // without waiting for the rest of the 10 s clip.
    am.StopAssetCacheSound();
    Run(0.25);
    EXPECT_NEAR(am.musicExtraSource->volume, 0.5f, 0.03);
    Run(0.3);
    EXPECT_FALSE(am.musicExtraSource->isPlaying());
    EXPECT_FLOAT_EQ(am.musicExtraSource->volume, 1.0f);
    EXPECT_TRUE(am.musicSource->isPlaying());
}

TEST_F(AudioManagerTest, CachedSoundsGoThroughTheAssetCache) {
    auto& am = Manager();
    am.PlayAssetCacheSound("nobody-listens");  // no cache yet: logged, nothing plays
    EXPECT_FALSE(am.musicExtraSource->isPlaying());

    std::vector<std::string> asked;
    // Stands in for the asset cache: it notes the key, then hands a clip back to the manager,
    // which plays it on the extra channel.
    AudioManager::SetCachedSoundPlayer([&](const std::string& key) {
        asked.push_back(key);
        AudioManager::Instance().PlayExtraSoundClip(Platform::AudioClip::CreateSilent(1.0, key));
    });
    am.PlayAssetCacheSound("media_door.mp3");
    EXPECT_EQ(asked, std::vector<std::string>{"media_door.mp3"});
    EXPECT_TRUE(am.musicExtraSource->isPlaying());
}

TEST_F(AudioManagerTest, EffectsSwitchSilencesButtonsOnly) {
    auto& am = Manager();
    am.PlayBackgroundMusic();
    Quillora::ButtonSound::Play();
    EXPECT_TRUE(am.sfxSource->isPlaying()) << "buttons reach the manager";
    // Stopped by hand so that the next check sees only what the tap sound started.
    am.sfxSource->Stop();
    am.PlayTapSound();
    EXPECT_TRUE(am.sfxSource->isPlaying());
    am.sfxSource->Stop();

    AudioManager::ToggleSfxSettings();
    Quillora::ButtonSound::Play();
    am.PlayButtonClickedSound();
    am.PlayTapSound();
    EXPECT_FALSE(am.sfxSource->isPlaying());
    EXPECT_TRUE(am.musicSource->isPlaying());
    // Scene sounds follow the music switch, not the effects switch, so this one still plays.
    am.PlayExtraSoundClip(Platform::AudioClip::CreateSilent(1.0, "door"));
    EXPECT_TRUE(am.musicExtraSource->isPlaying());
}

// A plan is a comma-separated list of numbers. Spaces around a number are dropped, and an entry
// that isn't a number becomes 0, so "0, 200 ,x,100" gives 0, 200, 0, 100 and keeps the places of
// the later entries.
TEST_F(AudioManagerTest, VibrationPlansHonourTheSwitch) {
    struct Case {
        const char* plan;
        std::vector<int> pattern;
    };
    const std::vector<Case> cases{
        {"0,300,25,150,25", {0, 300, 25, 150, 25}},
        {"0", {0}},
        {"", {0, 400}},  // one default vibration
        {"0, 200 ,x,100", {0, 200, 0, 100}},
    };
    for (const Case& c : cases) {
        int before = Platform::DeviceInfo::VibrationCount();
        AudioManager::Vibrate(c.plan);
        // Exactly one more vibration per call: the whole pattern goes to the device at once, not
        // entry by entry.
        EXPECT_EQ(Platform::DeviceInfo::VibrationCount(), before + 1) << c.plan;
        EXPECT_EQ(Platform::DeviceInfo::LastVibrationPattern(), c.pattern) << c.plan;
    }
    AudioManager::ToggleVibrationSettings();
    int before = Platform::DeviceInfo::VibrationCount();
    AudioManager::Vibrate("0,300");
    EXPECT_EQ(Platform::DeviceInfo::VibrationCount(), before);
}

}  // namespace

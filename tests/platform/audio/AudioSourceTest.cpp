/*
 * Exercises clip loading and source playback in two modes. Most tests run the audio system
 * silently, where no sound device is involved and playback position follows the times passed to
 * AudioSystem::Tick, so each test moves the clock by hand and checks exact positions. The
 * RealAudio tests open SDL_mixer on its dummy driver instead and check playback against the mixer.
 * All of them share the static AudioSystem, so each test pairs Init with Shutdown and uses the
 * count of active voices to show that nothing was left playing.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Resources.h"
#include "platform/storage/TempDir.h"

using namespace Platform;

namespace {

// A mono 16-bit PCM WAV file of a 440 Hz tone.
std::string MakeWav(double seconds, int rate = 22050) {
    // The fraction of a sample is dropped: 0.5 s at 22050 Hz gives 11025 samples, 0.25 s at 44100
    // Hz also gives 11025.
    auto samples = static_cast<uint32_t>(seconds * rate);
    std::string out;
    // WAV fields are little-endian, so the lowest byte goes out first whatever the byte order of
    // the host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) out += static_cast<char>(v >> (8 * i));
    };
    out += "RIFF";
    // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of
    // the data header, then two bytes per sample. For 11025 samples that is 36 + 22050 = 22086.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame and bits per sample. All three must agree with
    // mono 16-bit data, or the length worked out from the header would be wrong.
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    return out;
}

// Silent audio with one ready source. The object is a member, so it is destroyed after TearDown,
// when the audio system has already been shut down.
class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AudioSystem::Init(true));
        // The clock starts at 100, so a tick of 100.3 means 0.3 s after a Play made at the start
        // of the test.
        AudioSystem::Tick(100.0);
        source = object.AddComponent<AudioSource>();
    }
    void TearDown() override { AudioSystem::Shutdown(); }
    GameObject object{"sfx src"};
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(SilentAudioTest, ClipsDecodeFromBytesFilesAndResourcesWithTheirLength) {
    auto fromBytes = AudioClip::LoadFromBytes(MakeWav(0.5), "tone");
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_NEAR(fromBytes->length(), 0.5, 0.005);
    EXPECT_EQ(fromBytes->name(), "tone");

    TempDir dir;
    auto file = dir.Write("assets/Resources/Sounds/click.wav", MakeWav(0.25, 44100));
    auto fromFile = AudioClip::LoadFromFile(file);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_NEAR(fromFile->length(), 0.25, 0.005);

    // The resource root is shared by the whole process. It is put back before the next ASSERT,
    // because a failing ASSERT leaves the test at once and would keep the temporary root for later
    // tests.
    auto savedRoot = Resources::Root();
    Resources::SetRoot(dir.path / "assets");
    // The name is relative to the Resources folder and has no extension; the lookup finds
    // click.wav by itself.
    auto fromResources = AudioClip::LoadFromResources("Sounds/click");
    Resources::SetRoot(savedRoot);
    ASSERT_NE(fromResources, nullptr);
    EXPECT_NEAR(fromResources->length(), 0.25, 0.005);

    EXPECT_EQ(AudioClip::LoadFromBytes("RIFF not really a sound"), nullptr);
    EXPECT_EQ(AudioClip::LoadFromBytes(""), nullptr);
    EXPECT_EQ(AudioClip::LoadFromFile(dir.path / "missing.wav"), nullptr);

    // Streamed: the length from the header, no samples decoded.
    auto streamed = AudioClip::StreamFromBytes(MakeWav(0.5), "long tone");
    ASSERT_NE(streamed, nullptr);
    EXPECT_NEAR(streamed->length(), 0.5, 0.005);
    // A clip holds either a decoded chunk or a music stream; the streamed one has only the latter.
    EXPECT_EQ(streamed->chunk(), nullptr);
    EXPECT_NE(streamed->music(), nullptr);
    EXPECT_EQ(AudioClip::StreamFromBytes("OggS not really music"), nullptr);
    EXPECT_EQ(AudioClip::StreamFromBytes(""), nullptr);
    EXPECT_EQ(AudioClip::StreamFromResources("Sounds/missing"), nullptr);
}

TEST_F(SilentAudioTest, PlayPauseAndEndOfClipByTheClock) {
    source->clip = AudioClip::LoadFromBytes(MakeWav(0.5));
    ASSERT_NE(source->clip, nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    AudioSystem::Tick(100.3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3, 1e-9);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    AudioSystem::Tick(105.0);  // paused time does not count
    EXPECT_FALSE(source->isPlaying());
    // A paused voice still counts as active, since it keeps its position for UnPause.
    EXPECT_EQ(AudioSystem::ActiveVoices(), 1u);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 0.3 s played before the pause plus 0.15 s after it gives 0.45. The tick to 105.21 makes
    // 0.51, past the 0.5 s clip, so the voice ends there.
    AudioSystem::Tick(105.15);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45, 1e-9);
    AudioSystem::Tick(105.21);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoices(), 0u);

    // Play again restarts from the beginning, also while still playing.
    source->Play();
    AudioSystem::Tick(105.6);
    // The second Play comes 0.39 s into the clip. Without a restart the position at 106.0 would be
    // 0.79 and the clip would be over; with it, 0.4.
    source->Play();
    AudioSystem::Tick(106.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4, 1e-9);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);

    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioTest, LoopsUntilStoppedAndOneShotsEndOnTheirOwn) {
    source->clip = AudioClip::CreateSilent(0.5);
    source->loop = true;
    source->Play();
    // 60.2 s after Play the 0.5 s clip has gone round 120 times and stands at 0.2.
    AudioSystem::Tick(160.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 1e-6);

    auto click = AudioClip::CreateSilent(0.1, "click");
    source->PlayOneShot(click, 0.5f);
    source->PlayOneShot(click);
    // The loop and the two one-shots each have a voice of their own, although one source started
    // them all.
    EXPECT_EQ(AudioSystem::ActiveVoices(), 3u);
    AudioSystem::Tick(160.35);
    EXPECT_EQ(AudioSystem::ActiveVoices(), 1u);  // one-shots done, the loop goes on
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoices(), 0u);

    // A one-shot alone makes the source play, and Stop ends it early.
    source->loop = false;
    source->PlayOneShot(click);
    EXPECT_TRUE(source->isPlaying());
    // Only 0.01 s into the 0.1 s click, so it is Stop that ends it and not the clock.
    AudioSystem::Tick(160.36);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioTest, DisablingDestroyingOrCopyingNeverLeavesAVoiceBehind) {
    source->clip = AudioClip::CreateSilent(2.0);
    source->volume = 0.3f;
    source->Play();
    // A copy takes over the settings but not the playing voice.
    AudioSource copy(*source);
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_EQ(copy.clip, source->clip);
    EXPECT_FLOAT_EQ(copy.volume, 0.3f);

    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);

    {
        GameObject other("bg music src");
        auto* music = other.AddComponent<AudioSource>();
        music->clip = source->clip;
        music->loop = true;
        music->Play();
        // One voice, not two: enabling the first source again did not resume what disabling it had
        // stopped.
        EXPECT_EQ(AudioSystem::ActiveVoices(), 1u);
    }
    // The clip was looping and the clock did not move, so only the destruction of its object can
    // have ended the voice.
    EXPECT_EQ(AudioSystem::ActiveVoices(), 0u);
}

TEST(RealAudio, DummyDriverOpensAndPlays) {
    // SDL reads this variable when it opens the device, so it has to be set before Init.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioSystem::Init(false));
    EXPECT_FALSE(AudioSystem::IsSilent());
    auto clip = AudioClip::LoadFromBytes(MakeWav(0.1));
    ASSERT_NE(clip, nullptr);
    {
        // The inner scope destroys the source while the mixer is still open, before Shutdown.
        GameObject object("sfx src");
        auto* source = object.AddComponent<AudioSource>();
        source->clip = clip;
        source->volume = 0.5f;
        source->Play();
        source->PlayOneShot(clip);
        EXPECT_TRUE(source->isPlaying());
        source->mute = true;
        AudioSystem::Tick(0.0);
        source->Pause();
        source->UnPause();
        // The dummy device consumes samples in real time; wait (bounded) for the mixer to finish.
        auto start = std::chrono::steady_clock::now();
        while (source->isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            AudioSystem::Tick(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        EXPECT_FALSE(source->isPlaying());
        source->loop = true;
        source->Play();
        AudioSystem::Tick(10.0);
        EXPECT_TRUE(source->isPlaying());
    }
    EXPECT_EQ(AudioSystem::ActiveVoices(), 0u);
    AudioSystem::Shutdown();
    unsetenv("SDL_AUDIODRIVER");
}

// The mixer has one music stream: streamed clips take it in turn, and stopping the voice that
// holds it (or pausing it) acts on the stream.
TEST(RealAudio, StreamedMusicTakesTheOneStream) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioSystem::Init(false));
    auto theme = AudioClip::StreamFromResources("Sounds/theme");
    auto game = AudioClip::StreamFromResources("Sounds/game");
    ASSERT_TRUE(theme && game);
    EXPECT_NEAR(theme->length(), 12.0, 0.5);
    {
        GameObject a("a"), b("b");
        auto* first = a.AddComponent<AudioSource>();
        auto* second = b.AddComponent<AudioSource>();
        first->clip = theme;
        first->loop = true;
        first->Play();
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        first->Pause();
        EXPECT_EQ(Mix_PausedMusic(), 1);
        EXPECT_FALSE(first->isPlaying());
        first->UnPause();
        EXPECT_EQ(Mix_PausedMusic(), 0);

        second->clip = game;
        second->loop = true;
        second->Play();  // takes the stream; the first goes on by the clock
        AudioSystem::Tick(1.0);
        EXPECT_TRUE(first->isPlaying());
        EXPECT_TRUE(second->isPlaying());
        // Had Stop halted the mixer's music without checking who holds the stream, the second
        // source would fall silent here.
        first->Stop();  // no longer holds the stream: the second's music goes on
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        second->Stop();
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        // Started again so that leaving the scope has music to stop.
        second->Play();
    }
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "a destroyed source leaves no music playing";
    EXPECT_EQ(AudioSystem::ActiveVoices(), 0u);
    AudioSystem::Shutdown();
    unsetenv("SDL_AUDIODRIVER");
}

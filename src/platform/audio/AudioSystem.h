#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Platform {

class AudioSource;

// The mixer behind every AudioSource. The real backend plays through SDL2_mixer (falling
// back to SDL's dummy driver when there is no sound card); the silent backend, for headless
// runs, plays nothing but keeps every state, ending clips by the loop's clock.
// Each voice (a source's clip, or one of its one-shots) gets its own mixer channel.
class AudioSystem {
public:
    // Idempotent for the same backend; switching backends shuts the previous one down first.
    static bool Init(bool silent);
    static void Shutdown();
    static bool IsInitialized();
    static bool IsSilent();

    // Called by the frame loop with its clock's time in seconds: applies volumes and ends
    // voices whose clip has finished.
    static void Tick(double now);
    static double Now();

    // Voices currently playing or paused (tests, automation state).
    static size_t ActiveVoices();

    // One playing sound; internal to the audio folder.
    struct Voice;

private:
    friend class AudioSource;
    friend class AudioClip;
    static void Start(AudioSource* source, std::shared_ptr<AudioClip> clip, bool loop, float volumeScale, bool main);
    static void StopAll(AudioSource* source);
    static void SetPaused(AudioSource* source, bool paused);
    static bool IsPlaying(const AudioSource* source);
    static double Position(const AudioSource* source);
    static void Forget(AudioSource* source);
    // The mixer is open, so clips can be decoded to its format.
    static bool MixerOpen();
    static int BytesPerSecond();
};

}  // namespace Platform

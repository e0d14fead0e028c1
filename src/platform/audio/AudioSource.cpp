/*
 * Forwards playback to AudioSystem, passing itself as the key, and keeps only its settings, a
 * paused flag and the last one-shot's name.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"

namespace Platform {

// The clip is shared with the original, not duplicated; paused_ and lastOneShot_ start at their
// defaults.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other), clip(other.clip), volume(other.volume), loop(other.loop), mute(other.mute) {}

AudioSource::~AudioSource() { AudioSystem::Forget(this); }

void AudioSource::Play() {
    // Without this reset, isPlaying would stay false after playing from a pause.
    paused_ = false;
    AudioSystem::Start(this, clip, loop, 1.0f, true);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    // Taken before the pointer is moved away below.
    lastOneShot_ = oneShot->name();
    AudioSystem::Start(this, std::move(oneShot), false, volumeScale, false);
}

void AudioSource::Pause() { AudioSystem::SetPaused(this, true); }

void AudioSource::UnPause() { AudioSystem::SetPaused(this, false); }

void AudioSource::Stop() {
    paused_ = false;
    AudioSystem::StopAll(this);
}

bool AudioSource::isPlaying() const { return !paused_ && AudioSystem::IsPlaying(this); }

double AudioSource::time() const { return AudioSystem::Position(this); }

}  // namespace Platform

#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace Platform {

// Plays clips from an object. `volume` and `mute` may be changed at any time (fades write
// `volume` every frame); AudioSystem::Tick applies them to what is playing and notices
// the end of each clip. Disabling or destroying the source stops it.
class AudioSource : public ComponentT<AudioSource> {
public:
    AudioSource() = default;
    // A copy takes the settings, never the playback.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool mute = false;

    // Starts `clip` from its beginning (restarts it when already playing).
    void Play();
    // Plays `oneShot` once over whatever plays already, at volume × volumeScale; unaffected
    // by `loop`, ended by Stop.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();
    // True while the clip or a one-shot plays; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the current clip (0 when stopped).
    double time() const;
    // The name of the last clip played as a one-shot (empty before the first), for reports.
    const std::string& lastOneShotName() const { return lastOneShot_; }

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    friend class AudioSystem;
    bool paused_ = false;
    std::string lastOneShot_;
};

}  // namespace Platform

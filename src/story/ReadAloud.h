#pragma once

#include <string>

#include "platform/core/GameObject.h"

namespace Platform {
class AudioSource;
struct SpeechPcm;
}  // namespace Platform

namespace Quillora::GamePlay {

// Reads each line aloud as it appears, the speaker's name first, in the game's language,
// through the installed speech backend; the voice plays on a source of its own that follows
// the sound-effects switch. Advancing stops it. Off until the player turns it on.
class ReadAloud {
public:
    // The source the speech plays on is made on `host`.
    void Attach(Platform::GameObject* host);
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    // A line has appeared (no speaker for narration).
    void OnLine(const std::string& speaker, const std::string& text);
    // The player goes on: the voice stops at once.
    void Stop();
    // What would be said for a line.
    static std::string Utterance(const std::string& speaker, const std::string& text);

private:
    void Play(const Platform::SpeechPcm& pcm);

    Platform::Handle<Platform::AudioSource> source_;
    bool enabled_ = false;
};

}  // namespace Quillora::GamePlay

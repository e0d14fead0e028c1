#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace Platform {

// Speech for reading lines aloud: 16-bit mono samples.
struct SpeechPcm {
    std::vector<int16_t> samples;
    int sampleRate = 0;
    std::string voice;  // the voice that spoke
    // A WAV file of the samples, as the audio layer loads clips.
    std::string ToWav() const;
};

// Says one thing at a time: a new Say replaces what was being said, Stop silences it. The
// audio arrives through `onAudio` on the main thread, for the caller to play where it plays
// sound effects. The espeak backend synthesizes on a worker thread, so a frame never waits
// for it; the recording backend (tests, headless runs) says nothing and keeps what it would
// have said, and in which voice.
class SpeechSynth {
public:
    struct Said {
        std::string text;
        std::string language;
        std::string voice;
        bool operator==(const Said&) const = default;
    };

    virtual ~SpeechSynth() = default;
    // `language` is a locale code such as "fr-FR" or "ja"; the voice is chosen from it.
    virtual void Say(const std::string& text, const std::string& language) = 0;
    virtual void Stop() = 0;
    std::function<void(const SpeechPcm&)> onAudio;

    // The backend in use: the recording one unless another was installed.
    static SpeechSynth& Current();
    static void Install(std::unique_ptr<SpeechSynth> synth);
    // espeak-ng on a worker thread.
    static std::unique_ptr<SpeechSynth> MakeEspeak();

    // The espeak voice name for a locale code ("fr-FR" -> "fr", "pt-BR" -> "pt-br").
    static std::string VoiceFor(const std::string& language);
    // Synthesizes on the calling thread (the worker's own step; tests). Fails, saying why,
    // when espeak-ng or its data cannot be loaded.
    static Result<SpeechPcm> SynthesizeWithEspeak(const std::string& text, const std::string& language);
};

class RecordingSpeechSynth : public SpeechSynth {
public:
    void Say(const std::string& text, const std::string& language) override;
    void Stop() override;
    bool Speaking() const { return speaking_; }
    std::vector<Said> said;
    int stops = 0;

private:
    bool speaking_ = false;
};

}  // namespace Platform

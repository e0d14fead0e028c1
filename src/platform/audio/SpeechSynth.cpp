/*
 * Turns lines of text into 16-bit samples through espeak-ng. Say stores the newest request and
 * wakes a worker, which synthesizes it under the engine lock and posts the result to the main
 * thread. There onAudio receives it only if no later Say or Stop has raised the generation number.
 * The engine starts once, on first use, and delivers its samples through a global callback into
 * the buffer Sink points to. Until another backend is installed, a recording one just notes what
 * was said.
 */
#include "platform/audio/SpeechSynth.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/audio/EspeakLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace Platform {

namespace SpeechSynthEspeak {

// espeak-ng keeps one global engine: every call into it goes through this lock.
std::mutex& EngineLock() {
    static std::mutex m;
    return m;
}

// Set by Start once the library is loaded.
const EspeakApi*& Api() {
    static const EspeakApi* api = nullptr;
    return api;
}

int& SampleRate() {
    static int rate = 0;  // > 0 once initialised, < 0 after a failed start
    return rate;
}

// Where Collect appends samples. It is set only for the length of one synthesis, because it points
// at a local buffer of SynthesizeWithEspeak.
std::vector<int16_t>*& Sink() {
    static std::vector<int16_t>* sink = nullptr;
    return sink;
}

// Called by espeak-ng with each block of samples; `wav` is null at the end of synthesis. Returning
// 0 lets synthesis go on.
int Collect(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && Sink()) Sink()->insert(Sink()->end(), wav, wav + count);
    return 0;
}

// The caller must hold EngineLock. Either outcome is remembered in SampleRate, so a failed start
// is never retried and later calls get the shorter message.
bool Start(std::string& why) {
    int& rate = SampleRate();
    if (rate > 0) return true;
    if (rate < 0) {
        why = "espeak-ng could not start";
        return false;
    }
    std::string missing;
    Api() = LoadEspeakApi(missing);
    if (!Api()) {
        rate = -1;
        why = "espeak-ng could not start: " + missing;
        return false;
    }
    // Without DONT_EXIT, espeak-ng ends the process when its data is missing.
    rate = Api()->Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        rate = -1;
        why = "espeak-ng could not start (is espeak-ng-data installed?)";
        return false;
    }
    Api()->SetSynthCallback(Collect);
    return true;
}

}  // namespace SpeechSynthEspeak

// Writes a 44-byte header and then the samples, low byte first whatever the host's byte order.
// Three samples give 6 data bytes, a RIFF size of 42 (it leaves out the first 8 bytes) and 50
// bytes in all.
std::string SpeechPcm::ToWav() const {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    // Bytes per second: one channel of two-byte samples, so 22050 Hz gives 44100.
    u32(static_cast<uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

std::string SpeechSynth::VoiceFor(const std::string& language) {
    std::string code;
    for (char c : language)
        code.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // espeak names most voices by the language alone; Brazilian Portuguese keeps its region.
    if (code == "pt-br") return code;
    const auto dash = code.find('-');
    // Without a dash `find` gives npos and the whole code is kept: "fr_FR" becomes "fr", "ja"
    // stays "ja", and an empty code falls back to "en".
    code = code.substr(0, dash);
    return code.empty() ? "en" : code;
}

Result<SpeechPcm> SpeechSynth::SynthesizeWithEspeak(const std::string& text, const std::string& language) {
    // Held to the end, since the chosen voice and the sink are global and a second caller would
    // mix its samples into this one's.
    std::lock_guard<std::mutex> lock(SpeechSynthEspeak::EngineLock());
    std::string why;
    if (!SpeechSynthEspeak::Start(why)) return Error{why};
    SpeechPcm pcm;
    pcm.voice = VoiceFor(language);
    if (SpeechSynthEspeak::Api()->SetVoiceByName(pcm.voice.c_str()) != EE_OK) {
        // An unknown voice reads in English rather than not at all.
        Platform::LogWarning("no espeak voice \"" + pcm.voice + "\"; reading in English");
        pcm.voice = "en";
        if (SpeechSynthEspeak::Api()->SetVoiceByName("en") != EE_OK) return Error{"espeak-ng has no English voice"};
    }
    pcm.sampleRate = SpeechSynthEspeak::SampleRate();
    SpeechSynthEspeak::Sink() = &pcm.samples;
    // The size counts the terminating zero as well.
    const espeak_ERROR err = SpeechSynthEspeak::Api()->Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                             espeakCHARS_UTF8, nullptr, nullptr);
    // Waits until all samples are delivered; only then may the sink be cleared and `pcm` returned.
    SpeechSynthEspeak::Api()->Synchronize();
    SpeechSynthEspeak::Sink() = nullptr;
    if (err != EE_OK) return Error{"espeak-ng could not synthesize the line"};
    return pcm;
}

// --- the recording backend ----------------------------------------------------------------

void RecordingSpeechSynth::Say(const std::string& text, const std::string& language) {
    said.push_back({text, language, VoiceFor(language)});
    speaking_ = true;
}

// Counts only stops that cut something off: Say, Stop, Stop leaves `stops` at 1.
void RecordingSpeechSynth::Stop() {
    if (speaking_) ++stops;
    speaking_ = false;
}

// --- the espeak backend -------------------------------------------------------------------

namespace SpeechSynthEspeak {

// One worker that takes the newest request only: a line replaced before it was synthesized
// is never spoken.
class EspeakSynth : public SpeechSynth {
public:
    EspeakSynth() : worker_([this] { Run(); }) {}
    ~EspeakSynth() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        // Waits for a synthesis already under way to finish, as nothing interrupts it.
        worker_.join();
    }

    void Say(const std::string& text, const std::string& language) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        pending_ = true;
        text_ = text;
        language_ = language;
        wake_.notify_all();
    }

    void Stop() override {
        std::lock_guard<std::mutex> lock(mutex_);
        // A line already being synthesized still runs to its end, but its generation is now stale,
        // so its audio is dropped on the main thread.
        ++generation_;
        pending_ = false;
    }

private:
    void Run() {
        for (;;) {
            std::string text, language;
            uint64_t generation = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The predicate also catches a Say made while the worker was busy synthesizing,
                // when nobody was waiting for the notification.
                wake_.wait(lock, [this] { return quit_ || pending_; });
                if (quit_) return;
                pending_ = false;
                text = text_;
                language = language_;
                generation = generation_;
                MainThreadQueue::Instance().BeginBackgroundWork();
            }
            auto pcm = SynthesizeWithEspeak(text, language);
            if (!pcm && !warned_) {
                warned_ = true;
                LogWarning("reading aloud is silent: " + pcm.error());
            }
            auto shared = pcm ? std::make_shared<SpeechPcm>(std::move(*pcm)) : nullptr;
            std::weak_ptr<int> life = life_;
            MainThreadQueue::Instance().Post([this, life, shared, generation] {
                // The synth is replaced or destroyed on the main thread too: gone means dropped.
                if (life.expired()) return;
                bool current;
                {
                    // Say A gets generation 1 and Say B gets 2, so A's audio arriving late is
                    // dropped. The lock is released before onAudio runs, so the handler may call
                    // Say or Stop without deadlock.
                    std::lock_guard<std::mutex> lock(mutex_);
                    current = generation == generation_;
                }
                if (current && shared && !shared->samples.empty() && onAudio) onAudio(*shared);
            });
            MainThreadQueue::Instance().EndBackgroundWork();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false, pending_ = false, warned_ = false;
    uint64_t generation_ = 0;
    std::string text_, language_;
    // Expires with the synth; posted callbacks hold only a weak pointer to it and check that
    // before touching `this`.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    // Declared last so that the mutex, flags and strings exist before the thread starts using
    // them.
    std::thread worker_;
};

std::unique_ptr<SpeechSynth>& Installed() {
    static std::unique_ptr<SpeechSynth> synth;
    return synth;
}

}  // namespace SpeechSynthEspeak

std::unique_ptr<SpeechSynth> SpeechSynth::MakeEspeak() { return std::make_unique<SpeechSynthEspeak::EspeakSynth>(); }

SpeechSynth& SpeechSynth::Current() {
    auto& s = SpeechSynthEspeak::Installed();
    if (!s) s = std::make_unique<RecordingSpeechSynth>();
    return *s;
}

// Destroys the previous backend, which for espeak means joining its worker. After installing null,
// Current creates a new recording backend.
void SpeechSynth::Install(std::unique_ptr<SpeechSynth> synth) { SpeechSynthEspeak::Installed() = std::move(synth); }

}  // namespace Platform

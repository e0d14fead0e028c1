#include "story/ReadAloud.h"

#include "app/AudioManager.h"
#include "app/LanguageTables.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SpeechSynth.h"
#include "platform/core/Log.h"

namespace Quillora::GamePlay {

void ReadAloud::Attach(Platform::GameObject* host) {
    if (!host) return;
    auto* source = host->AddComponent<Platform::AudioSource>();
    source_ = source;
    Platform::Handle<Platform::AudioSource> handle(source);
    Platform::SpeechSynth::Current().onAudio = [this, handle](const Platform::SpeechPcm& pcm) {
        // The screen that owns this reader owns the source too: gone means nothing to play on.
        if (handle) Play(pcm);
    };
}

void ReadAloud::SetEnabled(bool on) {
    if (enabled_ && !on) Stop();
    enabled_ = on;
}

std::string ReadAloud::Utterance(const std::string& speaker, const std::string& text) {
    return speaker.empty() ? text : speaker + ": " + text;
}

void ReadAloud::OnLine(const std::string& speaker, const std::string& text) {
    if (!enabled_ || text.empty()) return;
    Stop();
    Platform::SpeechSynth::Current().Say(Utterance(speaker, text), Localization::LanguageTables::GetLocaleCode());
}

void ReadAloud::Stop() {
    Platform::SpeechSynth::Current().Stop();
    if (source_) source_->Stop();
}

void ReadAloud::Play(const Platform::SpeechPcm& pcm) {
    Platform::AudioSource* source = source_.Get();
    if (!source || !enabled_) return;
    auto clip = Platform::AudioClip::LoadFromBytes(pcm.ToWav(), "speech");
    if (!clip) {
        Platform::LogWarning("the spoken line could not be played");
        return;
    }
    source->clip = std::move(clip);
    source->mute = !Audio::AudioManager::IsSfxEnabled();
    source->Play();
}

}  // namespace Quillora::GamePlay

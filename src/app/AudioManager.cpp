/*
 * Plays the game's sounds through three audio sources on child objects and keeps the music,
 * effects and vibration switches in the preferences. Awake builds the channels, loads missing
 * clips and hooks up the button click. A scene sound fades the music out and schedules its return,
 * and Update moves the running fades forward each frame. Everything that wants a channel back
 * first cancels its fade, because a fade left running would stop the channel at its end.
 */
#include "app/AudioManager.h"

#include <algorithm>
#include <charconv>

#include "app/ButtonSound.h"
#include "app/ManagerObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Scheduler.h"

namespace Quillora::Audio {

namespace {

Platform::Handle<AudioManager>& instanceHandle() {
    static Platform::Handle<AudioManager> h;
    return h;
}

AudioManager::CachedSoundPlayer& cachedSoundPlayer() {
    static AudioManager::CachedSoundPlayer player;
    return player;
}

// Only a stored 1 counts as on; a key never written reads as 1.
bool IsOn(const char* key) { return Platform::Preferences::Instance().GetInt(key, 1) == 1; }

void Flip(const char* key) {
    auto& prefs = Platform::Preferences::Instance();
    // Swaps 0 and 1. On a key never written the default 1 gives 1 - 1 = 0, so the first flip
    // switches off.
    prefs.SetInt(key, 1 - prefs.GetInt(key, 1));
}

// Music is streamed while it plays: decoding a whole theme up front costs launch time and
// megabytes of samples.
AudioManager::ClipPtr LoadClip(const char* name, bool streamed = false) {
    const std::string path = std::string("Sounds/") + name;
    auto clip =
        streamed ? Platform::AudioClip::StreamFromResources(path) : Platform::AudioClip::LoadFromResources(path);
    // A failed load is logged and returned as null, so the effect methods test their clip before
    // playing it.
    if (!clip) Platform::LogWarning(std::string("sound \"") + name + "\" could not be loaded; it stays silent");
    return clip;
}

}  // namespace

AudioManager& AudioManager::Instance() { return Helpers::FindOrCreateManager(instanceHandle(), OBJECT_NAME); }

bool AudioManager::Exists() { return static_cast<bool>(instanceHandle()); }

void AudioManager::SetCachedSoundPlayer(CachedSoundPlayer player) { cachedSoundPlayer() = std::move(player); }

bool AudioManager::HasCachedSoundPlayer() { return static_cast<bool>(cachedSoundPlayer()); }

// The base is built fresh and the channel handles stay empty; Awake on the copy then sets up
// channels under its own object. Clips carried over are not loaded a second time.
AudioManager::AudioManager(const AudioManager& other)
    : Platform::ComponentT<AudioManager>(),
      buttonClip(other.buttonClip),
      tapClip(other.tapClip),
      bgClip(other.bgClip),
      gameplayBGClip(other.gameplayBGClip) {}

Platform::AudioSource* AudioManager::MakeChannel(const char* name, bool loop) {
    // An existing child or source of that name is reused, so an object that already has its
    // channels gets no duplicates.
    Platform::GameObject* child = gameObject()->Find(name);
    if (!child) child = gameObject()->AddChild(name);
    auto* source = child->GetComponent<Platform::AudioSource>();
    if (!source) source = child->AddComponent<Platform::AudioSource>();
    source->loop = loop;
    return source;
}

void AudioManager::Awake() {
    // The first live manager keeps the shared handle; a later one still gets channels but does not
    // take its place.
    if (!instanceHandle()) instanceHandle() = this;
    musicSource = MakeChannel("bg music src", true);
    musicExtraSource = MakeChannel("bg music extra src", false);
    sfxSource = MakeChannel("sfx src", false);
    if (!buttonClip) buttonClip = LoadClip("open");
    if (!tapClip) tapClip = LoadClip("click");
    if (!bgClip) bgClip = LoadClip("theme", true);
    if (!gameplayBGClip) gameplayBGClip = LoadClip("game", true);
    ButtonSound::SetPlayer([] {
        // Captures no manager and checks Exists first, since Instance() alone would create a new
        // manager just to play a click.
        if (AudioManager::Exists()) AudioManager::Instance().PlayButtonClickedSound();
    });
}

void AudioManager::OnDestroy() {
    // Only the manager behind the shared handle removes the click player, so destroying another
    // copy leaves button sounds working.
    if (instanceHandle().Get() == this) ButtonSound::SetPlayer(nullptr);
    fades_.clear();
}

// --- switches ---

bool AudioManager::IsMusicEnabled() { return IsOn(KEY_MUSIC); }
bool AudioManager::IsSfxEnabled() { return IsOn(KEY_SFX); }
bool AudioManager::IsVibrationEnabled() { return IsOn(KEY_VIBRATION); }

void AudioManager::ToggleMusicSettings() {
    // Read before the flip to know which way it goes. The flip has to precede ResumeCurrentMusic,
    // which returns at once while the stored switch is off.
    bool wasOn = IsMusicEnabled();
    Flip(KEY_MUSIC);
    if (wasOn) PauseBackGroundMusic();
    else ResumeCurrentMusic();
}

void AudioManager::ToggleSfxSettings() { Flip(KEY_SFX); }
void AudioManager::ToggleVibrationSettings() { Flip(KEY_VIBRATION); }

// --- music ---

void AudioManager::PlayMusic(float volume, ClipPtr clip) {
    if (!IsMusicEnabled() || !musicSource) return;
    // Must come before the volume is set: cancelling writes the fade's starting volume back and
    // would overwrite the one requested here.
    CancelFade(musicSource.Get());
    if (volume != 0.f) musicSource->volume = volume;
    musicSource->clip = std::move(clip);
    musicSource->loop = true;
    musicSource->Play();
}

void AudioManager::PlayBackgroundMusic(bool /*isCrossFade*/, float volume, ClipPtr clip) {
    PlayMusic(volume, clip ? std::move(clip) : bgClip);
}

void AudioManager::PlayGamePlayMusic(bool /*isCrossFade*/, float volume, ClipPtr clip) {
    PlayMusic(volume, clip ? std::move(clip) : gameplayBGClip);
}

void AudioManager::PauseBackGroundMusic() {
    if (musicSource) musicSource->Pause();
}

void AudioManager::StopBackGroundMusic() {
    if (!musicSource) return;
    CancelFade(musicSource.Get());
    musicSource->Stop();
}

void AudioManager::ResumeCurrentMusic() {
    if (!IsMusicEnabled() || !musicSource) return;
    // A scene sound shorter than the fade ends while the music is still fading: the music
    // simply stays.
    CancelFade(musicSource.Get());
    if (musicSource->isPlaying()) return;
    // Paused music continues, a stopped channel plays the clip it still holds, and a channel that
    // never had a clip gets the menu theme. Music silenced by a finished fade takes the second
    // path, since the fade stops it.
    if (musicSource->isPaused()) {
        musicSource->UnPause();
    } else if (musicSource->clip) {
        musicSource->Play();
    } else {
        PlayBackgroundMusic();
    }
}

// --- interface effects ---

void AudioManager::PlayButtonClickedSound(ClipPtr clip) {
    if (!IsSfxEnabled() || !sfxSource) return;
    ClipPtr c = clip ? std::move(clip) : buttonClip;
    if (c) sfxSource->PlayOneShot(std::move(c));
}

void AudioManager::PlayTapSound() {
    if (!IsSfxEnabled() || !sfxSource || !tapClip) return;
    sfxSource->PlayOneShot(tapClip);
}

// --- scene sounds ---

void AudioManager::PlayExtraSoundClip(ClipPtr clip) {
    // Scene sounds follow the music switch, not the effects switch.
    if (!IsMusicEnabled() || !musicExtraSource || !clip) return;
    if (musicSource) FadeOut(musicSource.Get(), FADE_OUT_SECONDS);
    // Keeps an earlier fade-out on this channel from stopping the new sound, and drops that fade's
    // completion with it.
    CancelFade(musicExtraSource.Get());
    // Read now because the clip is moved into the channel below and this pointer is empty
    // afterwards.
    double length = clip->length();
    musicExtraSource->volume = 1.f;
    musicExtraSource->loop = false;
    musicExtraSource->clip = std::move(clip);
    musicExtraSource->Play();
    // Each sound brings the music back after its own length, even when a newer sound
    // replaced it on the channel meanwhile.
    Platform::Scheduler::Instance().Invoke(this, RESUME_MUSIC_INVOKE, static_cast<float>(length),
                                           [this] { ResumeCurrentMusic(); });
}

void AudioManager::PlayAssetCacheSound(const std::string& key) {
    auto& player = cachedSoundPlayer();
    if (!player) {
        Platform::LogWarning("no asset cache to play the sound " + key);
        return;
    }
    player(key);
}

void AudioManager::StopAssetCacheSound() {
    if (!musicExtraSource) return;
    // The music returns only once the extra channel has faded out. The resume scheduled when the
    // sound started may still fire later; it then finds the music playing and leaves it alone.
    FadeOut(musicExtraSource.Get(), FADE_OUT_SECONDS, [this] { ResumeCurrentMusic(); });
}

// --- fades ---

bool AudioManager::IsFading(const Platform::AudioSource* source) const {
    return std::any_of(fades_.begin(), fades_.end(), [source](const Fade& f) { return f.source.Get() == source; });
}

void AudioManager::FadeOut(Platform::AudioSource* source, float seconds, std::function<void()> onDone) {
    // A second request joins the fade already running: its `seconds` is ignored and its completion
    // runs after the earlier one.
    for (Fade& f : fades_) {
        if (f.source.Get() != source) continue;
        if (onDone) {
            auto previous = std::move(f.onDone);
            f.onDone = [previous, onDone] {
                if (previous) previous();
                onDone();
            };
        }
        return;
    }
    fades_.push_back(Fade{source, source->volume, seconds, std::move(onDone)});
}

void AudioManager::CancelFade(Platform::AudioSource* source) {
    for (auto it = fades_.begin(); it != fades_.end();) {
        if (it->source.Get() == source) {
            // Gives back the volume from before the fade; the completion is discarded without
            // being called.
            source->volume = it->startVolume;
            it = fades_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioManager::Update(float deltaTime) {
    std::vector<std::function<void()>> finished;
    for (auto it = fades_.begin(); it != fades_.end();) {
        Platform::AudioSource* source = it->source.Get();
        // The channel was destroyed during its fade, so the entry goes and its completion never
        // runs.
        if (!source) {
            it = fades_.erase(it);
            continue;
        }
        // The step is a share of the starting volume, so loud and quiet channels take equally
        // long: from 1.0 over 0.5 s, a frame of 0.125 s removes 0.25 and the fourth frame reaches
        // silence. A channel already at zero finishes on its first update.
        if (source->volume > 0.f) source->volume -= it->startVolume * deltaTime / it->duration;
        if (source->volume <= 0.f) {
            source->Stop();
            // Restored after the stop, so the old volume is not heard, yet the next sound on this
            // channel starts at it.
            source->volume = it->startVolume;
            if (it->onDone) finished.push_back(std::move(it->onDone));
            it = fades_.erase(it);
        } else {
            ++it;
        }
    }
    // Run after the walk: a completion may start another fade.
    for (auto& fn : finished) fn();
}

// --- vibration ---

std::vector<int> AudioManager::ParseVibrationPlan(std::string_view plan) {
    std::vector<int> pattern;
    size_t pos = 0;
    // `<=` lets a trailing comma yield one last empty piece: "100," gives {100, 0}, and an empty
    // plan gives {0}.
    while (pos <= plan.size()) {
        size_t comma = plan.find(',', pos);
        std::string_view piece =
            plan.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        int ms = 0;
        // The whole piece has to be a number, so "12ms", "-5" and a value too large for int all
        // become 0.
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), ms);
        // A piece that is not a duration would shift every later pause/vibration pair, so
        // it counts as a zero-length step instead of being dropped.
        pattern.push_back(ec == std::errc() && end == piece.data() + piece.size() && ms > 0 ? ms : 0);
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return pattern;
}

void AudioManager::Vibrate(std::string_view plan) {
    if (!IsVibrationEnabled()) return;
    // Checked before parsing, because a blank plan would parse to a single zero step instead of
    // the default vibration.
    bool empty = plan.find_first_not_of(' ') == std::string_view::npos;
    if (empty) Platform::DeviceInfo::Vibrate();
    else Platform::DeviceInfo::Vibrate(ParseVibrationPlan(plan));
}

}  // namespace Quillora::Audio

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace Quillora::Audio {

// The game's sounds on three channels: the music (menu or gameplay theme, looping), an
// extra channel for the one-off sounds of a story step (the music fades out under them and
// comes back when they end) and the interface effects. Also keeps the player's music,
// effects and vibration switches in the stored preferences (1 on, 0 off, absent on).
class AudioManager : public Platform::ComponentT<AudioManager> {
public:
    static constexpr const char* OBJECT_NAME = "_AudioManager";
    static constexpr const char* KEY_MUSIC = "_isAudioEnabled";
    static constexpr const char* KEY_SFX = "_isSfxEnabled";
    static constexpr const char* KEY_VIBRATION = "_isVibrationEnabled";
    static constexpr float FADE_OUT_SECONDS = 0.5f;
    static constexpr const char* RESUME_MUSIC_INVOKE = "ResumeAfterExtraSound";

    using ClipPtr = std::shared_ptr<Platform::AudioClip>;
    // Loads a cached sound by key and hands it to PlayExtraSoundClip (the asset cache).
    using CachedSoundPlayer = std::function<void(const std::string& key)>;

    // Created on first use under OBJECT_NAME in the current scene, kept for the run.
    static AudioManager& Instance();
    static bool Exists();
    static void SetCachedSoundPlayer(CachedSoundPlayer player);
    static bool HasCachedSoundPlayer();

    AudioManager() = default;
    // A copy takes the clips, never the channels or running fades.
    AudioManager(const AudioManager& other);
    AudioManager& operator=(const AudioManager&) = delete;

    Platform::Handle<Platform::AudioSource> musicSource;
    Platform::Handle<Platform::AudioSource> musicExtraSource;
    Platform::Handle<Platform::AudioSource> sfxSource;
    ClipPtr buttonClip;      // "open"
    ClipPtr tapClip;         // "click"
    ClipPtr bgClip;          // "theme"
    ClipPtr gameplayBGClip;  // "game"

    static bool IsMusicEnabled();
    static bool IsSfxEnabled();
    static bool IsVibrationEnabled();
    void ToggleMusicSettings();
    static void ToggleSfxSettings();
    static void ToggleVibrationSettings();

    // `volume` other than 0 becomes the music volume; `isCrossFade` is accepted for callers
    // and has no effect. Without a clip: the menu (or gameplay) theme.
    void PlayBackgroundMusic(bool isCrossFade = false, float volume = 0.f, ClipPtr clip = nullptr);
    void PlayGamePlayMusic(bool isCrossFade = false, float volume = 0.f, ClipPtr clip = nullptr);
    void PauseBackGroundMusic();
    void ResumeCurrentMusic();
    void StopBackGroundMusic();

    void PlayButtonClickedSound(ClipPtr clip = nullptr);
    void PlayTapSound();

    void PlayExtraSoundClip(ClipPtr clip);
    void PlayAssetCacheSound(const std::string& key);
    void StopAssetCacheSound();

    // A story step's vibration: comma-separated milliseconds, alternating pause and
    // vibration, played once; an empty plan gives one default vibration. Nothing when the
    // player switched vibration off.
    static void Vibrate(std::string_view plan);
    static std::vector<int> ParseVibrationPlan(std::string_view plan);

    bool IsFading(const Platform::AudioSource* source) const;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    struct Fade {
        Platform::Handle<Platform::AudioSource> source;
        float startVolume = 1.f;
        float duration = FADE_OUT_SECONDS;
        std::function<void()> onDone;
    };

    void PlayMusic(float volume, ClipPtr clip);
    // Lowers the source to silence over `seconds`, then stops it and gives back its volume.
    // A fade already running on the source goes on as it was (restarting it would remember
    // the half-faded volume as the one to give back).
    void FadeOut(Platform::AudioSource* source, float seconds, std::function<void()> onDone = nullptr);
    // Stops a fade before it silences a channel that is wanted again.
    void CancelFade(Platform::AudioSource* source);
    Platform::AudioSource* MakeChannel(const char* name, bool loop);

    std::vector<Fade> fades_;
};

}  // namespace Quillora::Audio

/*
 * Keeps a list of voices, one per sound being played, and drives SDL_mixer from it. Starting a
 * clip adds a voice that holds a mixer channel, the single music stream, or nothing but a start
 * time. Each tick stores the new time, applies the sources' volumes and then drops the voices that
 * have ended. Channels come from a free list that grows on demand and get their channel back on
 * release. Init must come before loading or audible playback, and Shutdown releases the voices
 * before it closes the mixer.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace Platform {

// The source is a plain pointer, so its voices must be removed before it is destroyed. The clip is
// shared, which keeps its samples alive while they play.
struct AudioSystem::Voice {
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool main = false;  // the source's clip, as opposed to a one-shot
    float volumeScale = 1.0f;
    int channel = -1;        // -1: followed by the clock only (silent backend, or a clip without samples)
    bool streaming = false;  // holds the mixer's one music stream (a streamed clip)
    double startedAt = 0.0;
    double pausedAt = 0.0;  // position when paused
    bool paused = false;
};

namespace {

struct State {
    bool initialized = false;
    bool silent = true;
    bool mixerOpen = false;
    bool sdlAudio = false;
    int bytesPerSecond = 44100 * 4;
    double now = 0.0;
};

State g;
// Voices live in a plain vector owned here; the frame loop is their only user.
std::vector<std::unique_ptr<AudioSystem::Voice>>& Voices() {
    static std::vector<std::unique_ptr<AudioSystem::Voice>> v;
    return v;
}
// Every channel below `g_allocatedChannels` is either in this list or held by a voice.
std::vector<int> g_freeChannels;
int g_allocatedChannels = 0;

// Grows the pool when it is empty: 0 to 16 channels, then 32, then 64. New numbers are pushed from
// high to low, so the lowest is taken first.
int TakeChannel() {
    if (g_freeChannels.empty()) {
        int grown = std::max(16, g_allocatedChannels * 2);
        Mix_AllocateChannels(grown);
        for (int c = grown - 1; c >= g_allocatedChannels; --c) g_freeChannels.push_back(c);
        g_allocatedChannels = grown;
    }
    int c = g_freeChannels.back();
    g_freeChannels.pop_back();
    return c;
}

// Halts the channel before listing it as free, so its next user does not find the old sound on it.
// A negative number, from a voice timed by the clock, is ignored.
void ReleaseChannel(int channel) {
    if (channel < 0) return;
    if (g.mixerOpen) Mix_HaltChannel(channel);
    g_freeChannels.push_back(channel);
}

// Clears both holds after giving them up, so a second call on the same voice does nothing.
void ReleaseVoice(AudioSystem::Voice& v) {
    ReleaseChannel(v.channel);
    v.channel = -1;
    if (v.streaming && g.mixerOpen) Mix_HaltMusic();
    v.streaming = false;
}

// True when the kernel reports no ALSA sound card. SDL's ALSA driver starts without one and
// only fails to open a device; stopping it again waits up to 100 ms for its device watcher.
bool NoAlsaCard() {
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return true;
    std::string first;
    std::getline(cards, first);
    return first.find("no soundcards") != std::string::npos;
}

// SDL's drivers in its own order, without ALSA when there is no card for it (and without the
// on-demand ones): the dummy fallback then follows at once.
std::string DriversWithoutAlsa() {
    std::string list;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "alsa" || name == "disk" || name == "dummy") continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

// On failure the audio subsystem is left closed, so that Init can call this again for the dummy
// driver.
bool OpenMixer(bool dummyDriver) {
    // An explicit choice beats SDL_AUDIODRIVER from the environment only for the dummy case;
    // otherwise the user's (or SDL's default) driver is tried first.
    if (dummyDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    else SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!dummyDriver && !SDL_getenv("SDL_AUDIODRIVER") && NoAlsaCard()) {
        const std::string drivers = DriversWithoutAlsa();
        // An empty list would not restrict SDL's choice, so give up here and let the caller fall
        // back.
        if (drivers.empty()) return false;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("cannot start SDL audio: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LogWarning(std::string("cannot open the audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g.sdlAudio = true;
    return true;
}

// Seconds into the clip, wrapped for loops: a 3-second loop started at 10 stands at 1.5 when the
// clock reads 17.5.
double VoicePosition(const AudioSystem::Voice& v) {
    double pos = v.paused ? v.pausedAt : g.now - v.startedAt;
    double len = v.clip ? v.clip->length() : 0.0;
    if (v.loop && len > 0.0) pos = std::fmod(pos, len);
    return std::max(0.0, pos);
}

// Volume 0.8 with scale 0.5 gives 0.4, which is level 51 of SDL_mixer's 128. Muting leaves the
// source's own `volume` untouched.
void ApplyVolume(const AudioSystem::Voice& v) {
    if (v.channel < 0 && !v.streaming) return;
    float vol = v.source->mute ? 0.0f : std::clamp(v.source->volume * v.volumeScale, 0.0f, 1.0f);
    const int level = static_cast<int>(std::lround(vol * MIX_MAX_VOLUME));
    if (v.streaming) Mix_VolumeMusic(level);
    else Mix_Volume(v.channel, level);
}

// The mixer decides for voices it plays; the others end once the clock has passed the clip's
// length. Paused voices are ruled out first because the clock runs on without them.
bool Ended(const AudioSystem::Voice& v) {
    if (v.paused) return false;
    if (v.channel >= 0) return Mix_Playing(v.channel) == 0;
    if (v.streaming) return Mix_PlayingMusic() == 0;
    if (v.loop && v.clip && v.clip->length() > 0.0) return false;
    return !v.clip || g.now - v.startedAt >= v.clip->length();
}

template <class Pred>
void RemoveVoices(Pred pred) {
    auto& voices = Voices();
    for (auto it = voices.begin(); it != voices.end();) {
        if (pred(**it)) {
            // Release comes before erase: erasing may drop the last reference to the clip and free
            // its samples.
            ReleaseVoice(**it);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

bool AudioSystem::Init(bool silent) {
    if (g.initialized && g.silent == silent) return true;
    // Changing the backend drops all the voices of the previous one.
    if (g.initialized) Shutdown();
    g.initialized = true;
    g.silent = silent;
    // The silent backend still opens the dummy device: decoding needs an open mixer, and each
    // clip's length comes from its decoded samples.
    g.mixerOpen = OpenMixer(silent) || (!silent && OpenMixer(true));
    if (!g.mixerOpen) {
        LogError("no audio device, not even SDL's dummy one: sounds cannot be loaded");
        return false;
    }
    int flags = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (!(flags & MIX_INIT_MP3)) LogWarning("MP3 decoding is not available");
    if (!(flags & MIX_INIT_OGG)) LogWarning("OGG decoding is not available");
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // Taken from what the device really opened with, since clip lengths are computed from it. If
    // the query fails the product is 0, and the lower bound of 1 avoids a division by zero.
    g.bytesPerSecond = std::max(1, freq * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    g_allocatedChannels = 0;
    g_freeChannels.clear();
    // SDL_mixer opens with some channels already allocated; dropping them makes its count agree
    // with the empty pool.
    Mix_AllocateChannels(0);
    LogInfo(std::string("audio started (") + (silent ? "silent" : SDL_GetCurrentAudioDriver()) + ", " +
            std::to_string(freq) + " Hz)");
    return true;
}

void AudioSystem::Shutdown() {
    // Sources outlive their voices, so their paused flag is reset while the voices still point to
    // them.
    for (auto& v : Voices()) v->source->paused_ = false;
    RemoveVoices([](const Voice&) { return true; });
    if (g.mixerOpen) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (g.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_freeChannels.clear();
    g_allocatedChannels = 0;
    g.initialized = false;
    g.mixerOpen = false;
    g.sdlAudio = false;
    g.silent = true;
}

bool AudioSystem::IsInitialized() { return g.initialized; }
bool AudioSystem::IsSilent() { return g.silent; }
bool AudioSystem::MixerOpen() { return g.mixerOpen; }
int AudioSystem::BytesPerSecond() { return g.bytesPerSecond; }
double AudioSystem::Now() { return g.now; }
size_t AudioSystem::ActiveVoices() { return Voices().size(); }

// The time is stored first because the end test reads it. Volumes are read from the sources, which
// must therefore still exist.
void AudioSystem::Tick(double now) {
    g.now = now;
    for (auto& v : Voices()) ApplyVolume(*v);
    RemoveVoices([](const Voice& v) { return Ended(v); });
}

void AudioSystem::Start(AudioSource* source, std::shared_ptr<AudioClip> clip, bool loop, float volumeScale, bool main) {
    // A source has one main voice at most, so a new clip replaces the old one, and a null clip
    // merely stops it. One-shots pile up freely.
    if (main) RemoveVoices([source](const Voice& v) { return v.source == source && v.main; });
    if (!clip) return;
    auto v = std::make_unique<Voice>();
    v->source = source;
    v->clip = std::move(clip);
    v->loop = loop;
    v->main = main;
    v->volumeScale = volumeScale;
    v->startedAt = g.now;
    if (!g.silent && g.mixerOpen && v->clip->chunk()) {
        v->channel = TakeChannel();
        // Set before playing, since the channel still has the volume of its previous user.
        ApplyVolume(*v);
        if (Mix_PlayChannel(v->channel, v->clip->chunk(), loop ? -1 : 0) < 0) {
            LogWarning("cannot play sound \"" + v->clip->name() + "\": " + Mix_GetError());
            // The voice is not in the list yet, so nothing else would give the channel back.
            ReleaseChannel(v->channel);
            return;
        }
    } else if (!g.silent && g.mixerOpen && v->clip->music()) {
        // There is one music stream: a voice that held it goes on by the clock only.
        for (auto& other : Voices())
            if (other->streaming) other->streaming = false;
        // Older voices have lost their streaming mark by now, so removing one later does not halt
        // this music.
        if (Mix_PlayMusic(v->clip->music(), loop ? -1 : 0) < 0) {
            LogWarning("cannot play music \"" + v->clip->name() + "\": " + Mix_GetError());
            return;
        }
        // ApplyVolume skips a voice with neither channel nor stream, so the mark has to come
        // first.
        v->streaming = true;
        ApplyVolume(*v);
    }
    Voices().push_back(std::move(v));
}

void AudioSystem::StopAll(AudioSource* source) {
    RemoveVoices([source](const Voice& v) { return v.source == source; });
}

void AudioSystem::Forget(AudioSource* source) { StopAll(source); }

void AudioSystem::SetPaused(AudioSource* source, bool paused) {
    bool any = false;
    for (auto& v : Voices()) {
        if (v->source != source) continue;
        any = true;
        // Pausing twice must not recompute the position, which would move it forward by the time
        // spent paused.
        if (v->paused == paused) continue;
        if (paused) {
            v->pausedAt = g.now - v->startedAt;
            if (v->channel >= 0) Mix_Pause(v->channel);
            if (v->streaming) Mix_PauseMusic();
        } else {
            // Shifts the start so that the pause does not count: started at 10 and paused at 14,
            // the position is 4; resumed at 20, the start becomes 16.
            v->startedAt = g.now - v->pausedAt;
            if (v->channel >= 0) Mix_Resume(v->channel);
            if (v->streaming) Mix_ResumeMusic();
        }
        v->paused = paused;
    }
    // A source with no voices does not become paused.
    source->paused_ = paused && any;
}

// One-shots count too, and a sound that has just finished still counts until the next tick removes
// it.
bool AudioSystem::IsPlaying(const AudioSource* source) {
    for (auto& v : Voices())
        if (v->source == source && !v->paused) return true;
    return false;
}

// Follows the main voice only, and holds still while that voice is paused.
double AudioSystem::Position(const AudioSource* source) {
    for (auto& v : Voices())
        if (v->source == source && v->main) return VoicePosition(*v);
    return 0.0;
}

}  // namespace Platform

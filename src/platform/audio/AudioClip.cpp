/*
 * Turns encoded sound data into clips, either decoded whole into a mixer chunk or opened as a
 * music stream. The file and resource loaders only fetch bytes and hand them to the two byte
 * loaders, which refuse to work until the mixer is open. A failure is logged and gives a null
 * pointer.
 */
#include "platform/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/storage/FileBytes.h"
#include "platform/storage/Resources.h"

namespace Platform {

AudioClip::AudioClip(Mix_Chunk* chunk, double length, std::string name)
    : chunk_(chunk), length_(length), name_(std::move(name)) {}

// A playing voice shares ownership of its clip, so this runs only once no voice holds it. The
// factories set at most one of the two handles.
AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);  // halts it first when it is the one playing
}

std::shared_ptr<AudioClip> AudioClip::LoadFromBytes(std::string_view bytes, std::string name) {
    if (!AudioSystem::MixerOpen()) {
        LogError("cannot load sound \"" + name + "\": the audio system is not started");
        return nullptr;
    }
    if (bytes.empty()) {
        LogError("cannot load sound \"" + name + "\": no data");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Decodes the whole sound into the mixer's format; the bytes are not needed afterwards.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        LogError("cannot decode sound \"" + name + "\": " + Mix_GetError());
        return nullptr;
    }
    // `alen` counts bytes in the mixer's output format, not in the source file. At 44100 Hz,
    // stereo, 16 bits, a second takes 176400 bytes, so 352800 bytes give 2.0 seconds.
    double length = static_cast<double>(chunk->alen) / AudioSystem::BytesPerSecond();
    return std::shared_ptr<AudioClip>(new AudioClip(chunk, length, std::move(name)));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        LogError("cannot read sound file " + path.string());
        return nullptr;
    }
    return LoadFromBytes(*bytes, path.stem().string());
}

std::shared_ptr<AudioClip> AudioClip::LoadFromResources(std::string_view name) {
    auto bytes = Resources::LoadBytes(name);
    if (!bytes) {
        LogError("no packed sound named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return LoadFromBytes(*bytes, std::string(name));
}

std::shared_ptr<AudioClip> AudioClip::StreamFromBytes(std::string bytes, std::string name) {
    if (!AudioSystem::MixerOpen()) {
        LogError("cannot load music \"" + name + "\": the audio system is not started");
        return nullptr;
    }
    if (bytes.empty()) {
        LogError("cannot load music \"" + name + "\": no data");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(nullptr, 0.0, std::move(name)));
    // The bytes must be in the clip before the stream is opened: SDL reads this memory in place,
    // without a copy, for as long as the music plays.
    clip->encoded_ = std::move(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(clip->encoded_.data(), static_cast<int>(clip->encoded_.size()));
    clip->music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!clip->music_) {
        LogError("cannot open music \"" + clip->name_ + "\": " + Mix_GetError());
        return nullptr;
    }
    // SDL_mixer answers a negative number when it cannot tell the duration; the length is then 0.
    clip->length_ = std::max(0.0, Mix_MusicDuration(clip->music_));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::StreamFromResources(std::string_view name) {
    auto bytes = Resources::LoadBytes(name);
    if (!bytes) {
        LogError("no packed music named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return StreamFromBytes(std::move(*bytes), std::string(name));
}

// With neither chunk nor music, the voice that plays this clip is timed by the clock alone.
std::shared_ptr<AudioClip> AudioClip::CreateSilent(double lengthSeconds, std::string name) {
    return std::shared_ptr<AudioClip>(new AudioClip(nullptr, lengthSeconds, std::move(name)));
}

}  // namespace Platform

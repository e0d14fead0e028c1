#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Platform {

// A decoded sound (MP3, OGG or WAV), shared by every source that plays it.
// Loading needs AudioSystem::Init (the silent backend decodes too, to know each length);
// a failed load logs why and gives nullptr.
// A streamed clip (long music) keeps only its encoded bytes and is decoded while it plays,
// through the mixer's single music stream: opening it reads the header, not the samples.
class AudioClip {
public:
    // From the packed resources ("Sounds/click").
    static std::shared_ptr<AudioClip> LoadFromResources(std::string_view name);
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> LoadFromBytes(std::string_view bytes, std::string name = "");
    // Streamed from the packed resources; the length comes from the stream's header.
    static std::shared_ptr<AudioClip> StreamFromResources(std::string_view name);
    static std::shared_ptr<AudioClip> StreamFromBytes(std::string bytes, std::string name = "");

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds, from the decoded sample count.
    double length() const { return length_; }
    Mix_Chunk* chunk() const { return chunk_; }
    // Set for a streamed clip (chunk() is then null).
    Mix_Music* music() const { return music_; }

    // A clip of the given length without any samples, for tests and stand-ins under the
    // silent backend (plays as silence on the real one).
    static std::shared_ptr<AudioClip> CreateSilent(double lengthSeconds, std::string name = "");

private:
    AudioClip(Mix_Chunk* chunk, double length, std::string name);
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    std::string encoded_;  // what music_ reads from while it plays
    double length_ = 0.0;
    std::string name_;
};

}  // namespace Platform

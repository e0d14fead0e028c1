#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace Platform {

// A decoded sound (MP3, OGG or WAV), shared by every source that plays it.
// Loading needs AudioSystem::Init (the silent backend decodes too, to know each length);
// a failed load logs why and gives nullptr.
class AudioClip {
public:
    // From the packed resources ("Sounds/click").
    static std::shared_ptr<AudioClip> LoadFromResources(std::string_view name);
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> LoadFromBytes(std::string_view bytes, std::string name = "");

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds, from the decoded sample count.
    double length() const { return length_; }
    Mix_Chunk* chunk() const { return chunk_; }

    // A clip of the given length without any samples, for tests and stand-ins under the
    // silent backend (plays as silence on the real one).
    static std::shared_ptr<AudioClip> CreateSilent(double lengthSeconds, std::string name = "");

private:
    AudioClip(Mix_Chunk* chunk, double length, std::string name);
    Mix_Chunk* chunk_ = nullptr;
    double length_ = 0.0;
    std::string name_;
};

}  // namespace Platform

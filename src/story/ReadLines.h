#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>

namespace Quillora::GamePlay {

// The lines a player has read in earlier plays of a chapter, so that skipping can hurry through
// them. Kept in the data folder per player and chapter as digests of (speaker, text), one in
// hexadecimal a line, appended as lines are shown; unlike the history they outlive the chapter's
// end and restarts. A torn or foreign line is ignored when read back.
class ReadLines {
public:
    // Default folder: <data folder>/read.
    ReadLines();
    explicit ReadLines(std::filesystem::path folder);

    // Makes the chapter of the player current and reads what they have read of it.
    void Open(int playerId, int chapterId);
    bool Contains(const std::string& speaker, const std::string& text) const;
    // Remembers a line as read (kept on disk at once); a line already known is not written again.
    void Mark(const std::string& speaker, const std::string& text);

    size_t Size() const { return digests_.size(); }
    std::filesystem::path File() const;
    static uint64_t Digest(const std::string& speaker, const std::string& text);

private:
    std::filesystem::path folder_;
    int playerId_ = 0;
    int chapterId_ = -1;
    std::unordered_set<uint64_t> digests_;
};

}  // namespace Quillora::GamePlay

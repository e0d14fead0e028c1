/*
 * Remembers which lines a player has read as a set of digests in memory, backed by one text file
 * per player and chapter. Open must come first: it picks the file and loads the set that Contains
 * and Mark then work on. Until then the chapter is -1 and Mark stores nothing.
 */
#include "story/ReadLines.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/Paths.h"

namespace Quillora::GamePlay {

ReadLines::ReadLines() : folder_(Platform::Paths::DataDir() / "read") {}
ReadLines::ReadLines(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path ReadLines::File() const {
    return folder_ / ("player-" + std::to_string(playerId_)) / ("chapter-" + std::to_string(chapterId_) + ".txt");
}

uint64_t ReadLines::Digest(const std::string& speaker, const std::string& text) {
    // FNV-1a over speaker, a separator no text holds, and text: stable across runs and builds.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (char c : speaker) mix(static_cast<unsigned char>(c));
    // The zero byte keeps the border between the two: "ab" with "c" and "a" with "bc" would
    // otherwise give the same digest.
    mix(0);
    for (char c : text) mix(static_cast<unsigned char>(c));
    return h;
}

void ReadLines::Open(int playerId, int chapterId) {
    playerId_ = playerId;
    chapterId_ = chapterId;
    digests_.clear();
    std::ifstream in(File());
    std::string line;
    while (std::getline(in, line)) {
        // Mark writes exactly 16 digits, so any other length is skipped, as is a line that does
        // not parse to its end.
        if (line.size() != 16) continue;
        char* end = nullptr;
        const unsigned long long v = std::strtoull(line.c_str(), &end, 16);
        if (end == line.c_str() + line.size()) digests_.insert(v);
    }
}

bool ReadLines::Contains(const std::string& speaker, const std::string& text) const {
    return digests_.count(Digest(speaker, text)) > 0;
}

void ReadLines::Mark(const std::string& speaker, const std::string& text) {
    if (text.empty() || chapterId_ < 0) return;
    const uint64_t d = Digest(speaker, text);
    // The set is updated before the file, so after a failed write the line still counts as read
    // until the next Open.
    if (!digests_.insert(d).second) return;
    std::error_code ec;
    std::filesystem::create_directories(File().parent_path(), ec);
    std::ofstream out(File(), std::ios::app);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(d));
    out << hex << '\n';
    if (!out) Platform::LogWarning("could not remember a read line in " + File().string());
}

}  // namespace Quillora::GamePlay

#pragma once

#include <cstdint>
#include <string>

namespace quillora::server::story {

// Notices edits in a content folder: a fingerprint of every file's path,
// size and change time, compared with the one seen last.
class StoryWatcher {
public:
    explicit StoryWatcher(std::string contentDir);

    // True once after each change since the previous call (or since construction).
    bool Changed();

private:
    std::uint64_t Fingerprint() const;

    std::string dir_;
    std::uint64_t last_ = 0;
};

} // namespace quillora::server::story

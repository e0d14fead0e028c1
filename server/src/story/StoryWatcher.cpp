/*
 * Turns a directory tree into one 64-bit number and reports a change when a new scan gives another
 * number. The first scan is taken at construction, so files already present do not count as an
 * edit.
 */
#include "story/StoryWatcher.h"

#include <filesystem>

namespace quillora::server::story {

// Fingerprint() reads dir_, so dir_ must stay declared before last_: members are initialised in
// declaration order.
StoryWatcher::StoryWatcher(std::string contentDir) : dir_(std::move(contentDir)), last_(Fingerprint())
{
}

std::uint64_t StoryWatcher::Fingerprint() const
{
    namespace fs = std::filesystem;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    std::error_code ec;
    // A missing folder sets ec, and the fingerprint stays at its starting value.
    for (auto it = fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError))
            continue;
        for (char c : it->path().string())
            mix(static_cast<unsigned char>(c));
        mix(static_cast<std::uint64_t>(it->file_size(fileError)));
        mix(static_cast<std::uint64_t>(it->last_write_time(fileError).time_since_epoch().count()));
    }
    return h;
}

bool StoryWatcher::Changed()
{
    std::uint64_t now = Fingerprint();
    if (now == last_)
        return false;
    last_ = now;
    return true;
}

} // namespace quillora::server::story

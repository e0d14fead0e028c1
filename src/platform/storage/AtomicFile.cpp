/*
 * Write builds the new content in a uniquely named sibling of the target and swaps it in with
 * rename, which is atomic only within one filesystem. A failure up to and including the rename is
 * logged, removes the sibling and leaves the target as it was. RemoveStaleTemps finds leftovers by
 * the prefix that TempPrefix gives both methods, so the naming must stay shared.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace Platform {

namespace {
std::atomic<unsigned> g_counter{0};

// write may take fewer bytes than asked, so the loop drops what was accepted and continues; EINTR
// is a retry, not a failure.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string TempPrefix(const std::filesystem::path& target) { return target.filename().string() + ".tmp-"; }
}  // namespace

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes, mode_t mode) {
    std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // For target "a.json" in process 4120 the first name is "a.json.tmp-4120-0"; the counter keeps
    // threads of one process apart, and O_EXCL below refuses a name already in use.
    std::filesystem::path temp =
        folder / (TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(g_counter++));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        LogError("cannot write " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    // open() applies the umask; the file must end up with exactly the caller's mode.
    ::fchmod(fd, mode);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close and unlink can overwrite errno before it is logged.
    int savedErrno = errno;
    // close comes first in the expression so the descriptor is released even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        LogError("cannot write " + target.string() + ": " + std::strerror(savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void AtomicFile::RemoveStaleTemps(const std::filesystem::path& target) {
    std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string prefix = TempPrefix(target);
    std::error_code ec;
    // A missing folder sets ec and skips the loop. A failed remove does not end it, since
    // increment resets ec before the next check.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(prefix)) std::filesystem::remove(it->path(), ec);
    }
}

}  // namespace Platform

#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace Platform {

// Watches the free storage after downloads: a device that is full cannot keep the story's
// pictures, so the player is told and the game ends after the answer. The error reporter
// calls the same two functions. The message itself belongs to the game, which installs it.
class DiskSpaceWatch {
public:
    static constexpr uint64_t LOW_DISK_MEGABYTES = 9;

    // Free bytes of the storage holding the data folder; replaceable so tests can fill the disk.
    static inline std::function<std::optional<uint64_t>()> freeSpaceQuery;
    // The disk-full message box; without one the fault is only logged.
    static inline std::function<void()> showDiskFullMessage;

    // true when LOW_DISK_MEGABYTES or less are free; the message has then been shown.
    // An unknown amount counts as enough.
    static bool CheckDiskIfLow();
    static void ShowDiskFullErrorMessage();
    static void Reset();
};

}  // namespace Platform

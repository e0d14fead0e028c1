/*
 * Compares the free space of the data folder's storage with a threshold and reports a shortage
 * through the log and an optional callback.
 */
#include "platform/device/DiskSpaceWatch.h"

#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/Paths.h"

namespace Platform {

bool DiskSpaceWatch::CheckDiskIfLow() {
    std::optional<uint64_t> freeBytes =
        freeSpaceQuery ? freeSpaceQuery() : DeviceInfo::FreeDiskSpaceBytes(Paths::DataDir().string());
    if (!freeBytes) return false;
    // Integer division drops the fraction: 9.9 MiB free counts as 9 and triggers the message, 10
    // MiB does not.
    if (*freeBytes / (1024ull * 1024ull) > LOW_DISK_MEGABYTES) return false;
    ShowDiskFullErrorMessage();
    return true;
}

void DiskSpaceWatch::ShowDiskFullErrorMessage() {
    LogError("the storage is full: downloaded files cannot be kept");
    if (showDiskFullMessage) showDiskFullMessage();
}

void DiskSpaceWatch::Reset() {
    freeSpaceQuery = nullptr;
    showDiskFullMessage = nullptr;
}

}  // namespace Platform

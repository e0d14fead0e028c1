/*
 * Checks how much space is left where the data folder lives and, when it is low, reports it
 * through a popup whose callback quits the application. Function hooks can replace both the
 * measurement and the message, and Reset clears them.
 */
#include "cache/DiskSpaceWatch.h"

#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/Paths.h"

namespace Quillora::Helpers {

bool DiskSpaceWatch::CheckDiskIfLow() {
    std::optional<uint64_t> freeBytes = freeSpaceQuery
                                            ? freeSpaceQuery()
                                            : Platform::DeviceInfo::FreeDiskSpaceBytes(Platform::Paths::DataDir().string());
    // An unknown amount counts as enough, so a failed query never raises the alert.
    if (!freeBytes) return false;
    // The division drops the fraction, so anything below LOW_DISK_MEGABYTES + 1 whole megabytes is
    // still low.
    if (*freeBytes / (1024ull * 1024ull) > LOW_DISK_MEGABYTES) return false;
    ShowDiskFullErrorMessage();
    return true;
}

void DiskSpaceWatch::ShowDiskFullErrorMessage() {
    if (showDiskFullMessage) {
        showDiskFullMessage();
        return;
    }
    Platform::LogError("the storage is full: downloaded files cannot be kept");
    auto* popup = UI::PopupScreen::Instance.Get();
    if (!popup) return;
    popup->DisplayPopupShow(Localize("DISK_SPACE_ALERT_TITLE"), Localize("DISK_SPACE_ALERT_TEXT"),
                            std::function<void(int)>([](int) { Platform::Application::Quit(); }), false, false);
}

void DiskSpaceWatch::Reset() {
    freeSpaceQuery = nullptr;
    showDiskFullMessage = nullptr;
}

}  // namespace Quillora::Helpers

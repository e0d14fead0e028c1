/*
 * Shows the localized storage message through the shared PopupScreen, whose answer callback
 * ignores which button was chosen and quits. Without a popup instance nothing happens.
 */
#include "app/DiskFullPopup.h"

#include <functional>

#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "platform/device/Application.h"

namespace Quillora::UI {

void ShowDiskFullPopup() {
    auto* popup = PopupScreen::Instance.Get();
    if (!popup) return;
    popup->DisplayPopupShow(Localize("DISK_SPACE_ALERT_TITLE"), Localize("DISK_SPACE_ALERT_TEXT"),
                            std::function<void(int)>([](int) { Platform::Application::Quit(); }), false, false);
}

}  // namespace Quillora::UI

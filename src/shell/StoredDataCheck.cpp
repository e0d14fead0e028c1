/*
 * Passes on the preferences' load error as text and shows such a text in a popup whose callback
 * quits the application. While no popup exists, ShowProblem returns without showing anything or
 * quitting.
 */
#include "shell/StoredDataCheck.h"

#include <functional>

#include "app/PopupScreen.h"
#include "platform/device/Application.h"
#include "platform/storage/Preferences.h"

namespace Quillora {

std::string StoredDataCheck::Problem() { return Platform::Preferences::Instance().LoadError(); }

void StoredDataCheck::ShowProblem(const std::string& problem) {
    auto* popup = UI::PopupScreen::Instance.Get();
    if (!popup) return;
    popup->DisplayPopupShow("Saved game cannot be read",
                            "Your saved game is kept as it is, but it cannot be read:\n" + problem +
                                "\nFix the file's permissions and start again.",
                            std::function<void(int)>([](int) { Platform::Application::Quit(); }), true, false);
}

}  // namespace Quillora

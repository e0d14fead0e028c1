/*
 * Provides the hub's fallback behaviour: a local sign-out, and log lines in place of sharing and
 * analytics.
 */
#include "home/DefaultHomeServices.h"

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/CustomScreen.h"
#include "app/GameManager.h"
#include "platform/core/Log.h"

namespace Quillora::Home {

DefaultHomeServices& DefaultHomeServices::Shared() {
    static DefaultHomeServices services;
    return services;
}

void DefaultHomeServices::Logout() {
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    // The user is reset before the logout event is raised, and the title screen replaces the whole
    // stack last; without a title screen the stack stays as it is.
    gm->gameData->ResetPersistentUser(true);
    ActionEvents::LogoutPlayer();
    if (gm->titleScreen) BackStackManager::Instance().ReplaceAllScenes(gm->titleScreen.Get());
}

void DefaultHomeServices::Share(const std::string& message) {
    Platform::LogInfo("social stand-in: share \"" + message + "\"");
}

void DefaultHomeServices::TrackContentEvent(const std::string& name, const std::string&) {
    Platform::LogInfo("analytics stand-in: content event \"" + name + "\"");
}

}  // namespace Quillora::Home

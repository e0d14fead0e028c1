/*
 * Answers the notification routes from the home's tab bar and feature switches; with no tab bar, a
 * request to open a screen is dropped without a report.
 */
#include "shell/ShellPushRoutes.h"

#include "home/FeatureSwitches.h"
#include "home/TapBarMenu.h"

namespace Quillora {

bool ShellPushRoutes::TabBarExists() { return static_cast<bool>(Home::TapBarMenu::instance); }

bool ShellPushRoutes::IsDressUpEnabled() { return Home::FeatureSwitches::IsDressupEnabled(); }

void ShellPushRoutes::OpenFreeEnergy() {
    if (auto* bar = Home::TapBarMenu::instance.Get()) bar->FreeApClickEvent();
}

void ShellPushRoutes::OpenDressUp() {
    if (auto* bar = Home::TapBarMenu::instance.Get()) bar->DressUpClickEvent();
}

}  // namespace Quillora

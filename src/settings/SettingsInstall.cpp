/*
 * Loads each settings layout, inserts it into the canvas at a chosen depth and attaches the screen
 * component that drives it. A layout that fails is logged and skipped while the others are still
 * installed, and the first failure decides the result.
 */
#include "settings/SettingsInstall.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/LayoutLoader.h"
#include "settings/GameOptionsScreen.h"
#include "settings/HelpScreen.h"
#include "settings/LanguageScreen.h"
#include "settings/SettingsScreen.h"
#include "settings/SupportScreen.h"
#include "settings/SupportSubScreen.h"

namespace Quillora::Settings {

namespace {

// Below the sibling named `before` when it exists, else on top.
Platform::GameObject* Place(Platform::GameObject* canvas, const char* layout, const char* before, std::string& error) {
    auto built = Platform::LayoutLoader::Load(layout);
    if (!built) {
        // Later failures are only logged, so the caller sees the first one.
        if (error.empty()) error = std::string(layout) + ": " + built.error;
        Platform::LogError("layout " + std::string(layout) + ": " + built.error);
        return nullptr;
    }
    int index = -1;
    // The new child takes the anchor's index and pushes it up: with the blocker at 3, the screen
    // gets 3 and the blocker 4. Without an anchor, -1 puts it on top.
    if (auto* anchor = canvas->Find(before)) index = anchor->GetSiblingIndex();
    return canvas->AddChild(std::move(built.root), index);
}

constexpr const char* SCREENS_BELOW = "UIBlockerForScreenTransitions";
constexpr const char* PANELS_BELOW = "LoadingPanel";

}  // namespace

bool InstallSettingsScreens(Platform::GameObject* canvas, std::string& error) {
    if (!canvas) {
        error = "no canvas";
        return false;
    }
    // Each screen lands directly under its anchor, hence above those placed before it.
    if (auto* go = Place(canvas, "SupportScreen", SCREENS_BELOW, error)) go->AddComponent<SupportScreen>();
    if (auto* go = Place(canvas, "SupportSubScreen", SCREENS_BELOW, error)) go->AddComponent<SupportSubScreen>();
    if (auto* go = Place(canvas, "HelpScreen", SCREENS_BELOW, error)) go->AddComponent<HelpScreen>();
    if (auto* go = Place(canvas, "GameOptionsScreen", PANELS_BELOW, error)) go->AddComponent<GameOptionsScreen>();
    if (auto* go = Place(canvas, "SettingsScreen", PANELS_BELOW, error)) go->AddComponent<SettingsScreen>();
    if (auto* go = Place(canvas, "LanguageScreen", PANELS_BELOW, error)) go->AddComponent<LanguageScreen>();
    // The caller must pass in an empty string, as leftover text would read as a failure.
    return error.empty();
}

}  // namespace Quillora::Settings

#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/AccountScreens.h"

namespace Platform {
class GameObject;
class Scene;
}  // namespace Platform

namespace Quillora {

struct AppShellOptions {
    // The local configuration text; empty reads <assets>/config/configJSON.json.
    std::string configJSON;
    // `--server`: replaces the configured game API address.
    std::string serverOverride;
    // `--config KEY=VALUE`: values of the local configuration replaced for this run.
    std::vector<std::pair<std::string, std::string>> configOverrides;
    // Push the first screen when the root starts.
    bool pushPlaceholder = true;
    // Build the start-up, title, home, chapter-list, gameplay and account screens and open the
    // splash screen first; otherwise the interface has only the placeholder screen and the overlays.
    bool runStartup = false;
    // What the account page uses of later subsystems; empty: this build's (ShellAccountServices).
    std::shared_ptr<Account::AccountServices> accountServices;
};

struct AppShellResult {
    bool ok = false;
    std::string error;  // the first layout that could not be built, and why
    Platform::GameObject* canvas = nullptr;
    Platform::GameObject* root = nullptr;  // the GameManager object
    Account::AccountScreens accounts;      // built with start-up
};

// Builds the interface every run starts with: the "UICanvas" root (720×1280 reference,
// matching width and height half and half) with the screens, the transition blocker and the
// overlays (loading panel, update offer, message box, network-error box, developer panel)
// in drawing order, and the application root (brought up by the Loader) with its first screen.
class AppShell {
public:
    static constexpr const char* CANVAS_NAME = "UICanvas";  // ScreenCanvas::CANVAS_NAME
    static constexpr const char* ROOT_NAME = "GameManager";

    static AppShellResult Build(Platform::Scene& scene, const AppShellOptions& options);
    // Top screen, stack, energy counters and overlay state, for the automation's "state".
    static nlohmann::json StateJson();
};

}  // namespace Quillora

#pragma once

#include <string>

namespace Platform {
class GameObject;
}

namespace Quillora::Settings {

// Builds the settings, language, help and support screens from their layouts on the
// interface canvas: the screens of the stack go below the transition blocker, the panels
// that slide or pop over the current screen go below the loading panel and the message
// boxes. Each registers its class-wide instance and starts hidden. False (with the first
// layout error) when a layout is missing or broken.
bool InstallSettingsScreens(Platform::GameObject* canvas, std::string& error);

}  // namespace Quillora::Settings

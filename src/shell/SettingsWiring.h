#pragma once

#include <string>

namespace Platform {
class GameObject;
}

namespace Quillora {

// Builds the settings, language, help, support and memories screens on the canvas (after the
// loading panel exists, which the panels go below) and installs what they reach elsewhere:
// the settings services, the gallery's cross-promotion, the push notifications' routes and
// the automation's "push" command. False with the first layout error.
bool InstallSettingsWiring(Platform::GameObject* canvas, std::string& error);

}  // namespace Quillora

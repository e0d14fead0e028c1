#pragma once

#include <string>

namespace Platform {
class GameObject;
}

namespace Quillora::Home {

// Builds the memories gallery from its layout on the interface canvas, below the transition
// blocker; it registers its instance and starts hidden. False with the layout error.
bool InstallMemoriesScreen(Platform::GameObject* canvas, std::string& error);

}  // namespace Quillora::Home

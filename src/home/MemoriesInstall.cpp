/*
 * Loads the gallery's layout and adds it to the canvas, reporting failure through the error text.
 */
#include "home/MemoriesInstall.h"

#include "home/PicturePageScreen.h"
#include "platform/core/GameObject.h"
#include "platform/ui/LayoutLoader.h"

namespace Quillora::Home {

bool InstallMemoriesScreen(Platform::GameObject* canvas, std::string& error) {
    if (!canvas) {
        error = "no canvas";
        return false;
    }
    auto built = Platform::LayoutLoader::Load("PicturePageScreen");
    if (!built) {
        error = "PicturePageScreen: " + built.error;
        return false;
    }
    int index = -1;
    // Taking the blocker's own index puts the gallery in front of it in sibling order; without a
    // blocker the index stays -1.
    if (auto* blocker = canvas->Find("UIBlockerForScreenTransitions")) index = blocker->GetSiblingIndex();
    canvas->AddChild(std::move(built.root), index)->AddComponent<PicturePageScreen>();
    return true;
}

}  // namespace Quillora::Home

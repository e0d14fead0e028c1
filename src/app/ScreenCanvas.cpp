/*
 * Adds a screen at the transition blocker's sibling index; without a blocker the index stays -1. A
 * null canvas or screen gives nullptr.
 */
#include "app/ScreenCanvas.h"

#include "platform/core/GameObject.h"

namespace Quillora {

Platform::GameObject* ScreenCanvas::AddScreen(Platform::GameObject* canvas,
                                              std::unique_ptr<Platform::GameObject> screen) {
    if (!canvas || !screen) return nullptr;
    int index = -1;
    if (auto* blocker = canvas->Find(BLOCKER_NAME)) index = blocker->GetSiblingIndex();
    return canvas->AddChild(std::move(screen), index);
}

}  // namespace Quillora

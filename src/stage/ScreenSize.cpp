/*
 * Asks the engine on every call and stores nothing, so callers can compare results to notice a
 * resize.
 */
#include "stage/ScreenSize.h"

#include "platform/engine/Engine.h"

namespace Quillora::GamePlay {

Platform::Vector2 CurrentScreenSize() {
    if (auto* e = Platform::Engine::Instance()) return e->screenSize();
    return {720, 1280};
}

}  // namespace Quillora::GamePlay

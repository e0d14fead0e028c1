/*
 * Returns the existing root, or builds one through the gameManager callback, giving null when none
 * is set.
 */
#include "app/Loader.h"

#include "app/GameManager.h"

namespace Quillora {

GameManager* Loader::CreateRoot() {
    if (GameManager::Instance) return GameManager::Instance.Get();
    return gameManager ? gameManager() : nullptr;
}

}  // namespace Quillora

#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace Quillora {

class GameManager;

// The component of the first scene that brings up the application root: it builds the root
// from `gameManager` unless a root already exists (a second scene load keeps the first).
class Loader : public Platform::ComponentT<Loader> {
public:
    std::function<GameManager*()> gameManager;

    // The running root, built now if there is none.
    GameManager* CreateRoot();

    void Awake() override { (void)CreateRoot(); }
};

}  // namespace Quillora

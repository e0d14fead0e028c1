#pragma once

namespace Platform {
class GameObject;
}

namespace Quillora {

// Builds the road of a chapter under the interface canvas — the stage, the gameplay screen
// with its phones and end panel, the chapter title curtain — and connects it to the home
// screen, the chapter list and advert mediation. Call once, after the shell's screens exist.
class GamePlayWiring {
public:
    static bool Install(Platform::GameObject* canvas);
};

}  // namespace Quillora

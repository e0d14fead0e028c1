#pragma once

namespace Platform {
class GameObject;
}

namespace Quillora {

namespace GamePlay {
class GamePlayScreen;
class GameSceneView;
}  // namespace GamePlay

// Puts the dress-up subsystem into the game: the shop among the screens, its price popup among
// the overlays, the shell's services for both, and the player's dressed avatar in the gameplay
// screen (layer images beside the "me" and thoughts bubbles, or one merged sprite on the stage
// when the avatar fills the screen).
class DressUpWiring {
public:
    // The shop at `screenIndex` of `canvas` (below the transition blocker), its popup last under
    // `overlayParent` (above the screens, below the message box when called before it is built).
    static bool InstallShop(Platform::GameObject* canvas, int screenIndex, Platform::GameObject* overlayParent);
    // The in-game avatar of `play`, with its stage holder on `view`.
    static bool InstallInGameDressing(GamePlay::GamePlayScreen* play, GamePlay::GameSceneView* view);
};

}  // namespace Quillora

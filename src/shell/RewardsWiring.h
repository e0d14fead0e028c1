#pragma once

namespace Platform {
class GameObject;
}

namespace Quillora {

class CustomScreen;

// Puts the rewards subsystem into the game: the free-energy screen (with the promotion panel
// at the end of its list) and the place of the start-up cross-promotion among the screens, the
// rating prompt among the overlays, and the shell's analytics for all of them. The services of
// the home, start-up and gameplay screens reach the rewards through the calls below.
class RewardsWiring {
public:
    // The free-energy screen at `screenIndex` of `canvas` (below the transition blocker); the
    // interstitial is built there when it has loaded.
    static bool InstallScreens(Platform::GameObject* canvas, int screenIndex);
    // The rating prompt, last under `overlayParent`.
    static bool InstallOverlays(Platform::GameObject* overlayParent);

    static CustomScreen* FreeEnergyScreen();
    // Pushes the free-energy screen over the current one; false without one.
    static bool OpenFreeEnergyScreen();
    static void LoadChestRewards();
    static bool HasRewardsToCollect();
    static bool IsRatePromptOpen();
    // As the home screen opens: the start-up cross-promotion the first time in a run when it
    // has loaded, else the rating prompt's daily check.
    static void OnHomeOpened();
    static void RequestStartupInterstitial();
    // After the memories, account and in-game options screens close.
    static void RefreshPromotion();
    // The advert stand-in confirms rewarded videos to the game server's callback.
    static void PointAdvertCallbackAtServer();
};

}  // namespace Quillora

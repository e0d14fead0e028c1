#pragma once

#include <functional>
#include <string>

#include "platform/gfx/Texture.h"

namespace Quillora::GamePlay {

// What the gameplay screen needs from other subsystems: the dressed avatar, the dress-up and
// options screens, screen capture, analytics, adverts and the download of a step's media.
// The shell passes one in when it builds the screen; DefaultGamePlayServices stands in for
// every subsystem not yet installed (it logs and goes on; media go through the asset cache).
class GamePlayServices {
public:
    virtual ~GamePlayServices() = default;

    // --- in-game dressing (dress-up) ---
    // Whether the player's dressed avatar appears with the "me" and thoughts bubbles.
    virtual bool IsInGameDressingEnabled() = 0;
    // Whether that avatar fills the screen, so that an avatar step shows no characters on stage.
    virtual bool IsFullScreenAvatar() = 0;
    // Removes the avatar objects built for an earlier showing of the screen.
    virtual void ClearAvatarObjects() = 0;
    // Builds the avatar in what the player wears now (at a chapter's start and on every return).
    virtual void LoadCurrentDressing() = 0;
    // Fades the dressed avatar to `alpha` (0 or 1) over `duration` seconds as its bubble comes and goes.
    virtual void FadeDressedAvatar(float alpha, float duration) = 0;
    // Pushes the dress-up screen over the chapter; the chapter gets control back when it resumes.
    // False when no screen took over (the player keeps control at once).
    virtual bool OpenDressUpScreen() = 0;

    // --- settings ---
    // Opens the in-game options panel over the chapter; false when none took over. The panel
    // gives control back through GamePlayScreen::UpdateOpenChildObject.
    virtual bool OpenOptionsPanel() = 0;

    // --- energy ---
    // Whether a screen where the player earns free energy is installed; a step refused for
    // lack of energy then offers it.
    virtual bool HasFreeEnergyScreen() { return false; }
    // Opens that screen over the chapter; false when none took over.
    virtual bool OpenFreeEnergyScreen() { return false; }

    // --- screen capture ---
    // Captures the current frame for the player (the screenshot button).
    virtual void CaptureScreen() = 0;

    // --- analytics ---
    // A content event: "end_of_chapter", "picture_unlocked", "interstitial"… with its description.
    virtual void TrackContentEvent(const std::string& name, const std::string& description) = 0;

    // --- adverts ---
    // Shows an interstitial advert as the player leaves a chapter; false when none could be shown.
    virtual bool ShowInterstitial() = 0;

    // --- a step's media ---
    // Makes sure the file at `url` is stored under `key`, then calls `done` with whether it is;
    // `done` runs on the main thread, possibly before this returns.
    virtual void FetchAsset(const std::string& key, const std::string& url, std::function<void(bool ok)> done) = 0;
    // The stored picture under `key` (backgrounds, characters, event pictures); none when absent.
    virtual Platform::SpritePtr LoadSprite(const std::string& key) = 0;
    // Plays the stored sound under `key` as the step's sound.
    virtual void PlaySound(const std::string& key) = 0;
};

}  // namespace Quillora::GamePlay

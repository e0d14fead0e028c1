#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Quillora {

class CustomScreen;

// The stack of open screens: push opens a screen over the current one, pop returns to the
// one below, replace swaps the top. While a screen opens, the full-screen blocker at
// BLOCKER_PATH swallows input; when the opening ends, the screen that was on top is paused
// (push) or closed (replace), as noted in arrNotifFlag / arrNotifOldScene.
class BackStackManager : public Platform::ComponentT<BackStackManager> {
public:
    static constexpr const char* OBJECT_NAME = "_BackStackManager";
    static constexpr const char* BLOCKER_PATH = "/UICanvas/UIBlockerForScreenTransitions";
    static constexpr int NOTIF_PAUSE = 1;
    static constexpr int NOTIF_CLOSE_ANIMATED = 2;
    static constexpr int NOTIF_CLOSE = 3;

    // Created on first use under OBJECT_NAME in the current scene, kept for the run.
    static BackStackManager& Instance();
    static bool Exists();

    std::vector<Platform::Handle<CustomScreen>> menuStack;  // back = top
    Platform::Handle<CustomScreen> prevScene;
    Platform::Handle<Platform::GameObject> uiBlocker;
    int arrNotifFlag = 0;
    Platform::Handle<CustomScreen> arrNotifOldScene;

    void PushScene(CustomScreen* newScene, bool hideCurrent, const std::vector<std::string>& customInitParams = {});
    void PopScene();
    // Ends with `target` on top and shown: the top closes with its animation, the screens
    // between close at once. Nothing happens when `target` is not in the stack or already on top.
    void PopSceneUntil(CustomScreen* target);
    void ReplaceScene(CustomScreen* newScene, int replaceCount, const std::vector<std::string>& customInitParams = {});
    void ReplaceAllScenes(CustomScreen* newScene, const std::vector<std::string>& customInitParams = {});
    CustomScreen* PeekScene() const;
    bool ContainsScene(const CustomScreen* screen) const;
    void SetBlockUI(bool b);
    bool IsUIBlocked() const;
    void _NotifyThatNewScreenAnimFinished();

    // Names of the screens' objects, bottom first.
    std::vector<std::string> StackNames() const;

    void Awake() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    // The one that goes above takes the higher of the two sibling positions.
    static void OrderScreens(CustomScreen* below, CustomScreen* above);
    CustomScreen* Pop();
    Platform::GameObject* Blocker();
};

}  // namespace Quillora

/*
 * Keeps the open screens as a stack and drives the change from one screen to the next. PushScene
 * and ReplaceScene note in arrNotifOldScene and arrNotifFlag what is to become of the covered
 * screen, raise the input blocker and start the new screen. When that screen reports that its
 * opening is over, _NotifyThatNewScreenAnimFinished lowers the blocker and pauses or closes the
 * noted one. A screen without an opening animation can report from inside OnScreenInit, so the
 * note must be written before that call.
 */
#include "app/BackStackManager.h"

#include <memory>

#include "app/CustomScreen.h"
#include "app/ManagerObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Quillora {

namespace {
Platform::Handle<BackStackManager>& instanceHandle() {
    static Platform::Handle<BackStackManager> h;
    return h;
}
}  // namespace

BackStackManager& BackStackManager::Instance() { return Helpers::FindOrCreateManager(instanceHandle(), OBJECT_NAME); }

// Looks at the handle alone, so asking does not create the manager as Instance may.
bool BackStackManager::Exists() { return static_cast<bool>(instanceHandle()); }

void BackStackManager::Awake() {
    // The first instance to wake becomes the shared one; a later one leaves it in place.
    if (!instanceHandle()) instanceHandle() = this;
    uiBlocker = Platform::GameObject::FindPath(BLOCKER_PATH);
}

void BackStackManager::RemapReferences(const Platform::ReferenceRemap& remap) { remap.Fix(uiBlocker); }

Platform::GameObject* BackStackManager::Blocker() {
    // An empty handle triggers a new lookup, so a blocker that was missing at Awake or has since
    // been destroyed can still be picked up.
    if (!uiBlocker) uiBlocker = Platform::GameObject::FindPath(BLOCKER_PATH);
    return uiBlocker.Get();
}

void BackStackManager::SetBlockUI(bool b) {
    if (auto* blocker = Blocker()) blocker->SetActive(b);
}

bool BackStackManager::IsUIBlocked() const { return uiBlocker && uiBlocker->activeSelf(); }

CustomScreen* BackStackManager::PeekScene() const { return menuStack.empty() ? nullptr : menuStack.back().Get(); }

bool BackStackManager::ContainsScene(const CustomScreen* screen) const {
    // A destroyed screen's entry yields null, so without this test a null argument could match it.
    if (!screen) return false;
    for (const auto& s : menuStack)
        if (s.Get() == screen) return true;
    return false;
}

// Null comes back both for an empty stack and for a destroyed top screen, so loops must test
// menuStack.empty() and not this result.
CustomScreen* BackStackManager::Pop() {
    if (menuStack.empty()) return nullptr;
    CustomScreen* top = menuStack.back().Get();
    menuStack.pop_back();
    return top;
}

std::vector<std::string> BackStackManager::StackNames() const {
    std::vector<std::string> names;
    for (const auto& s : menuStack) names.push_back(s ? s->gameObject()->name() : std::string("<destroyed>"));
    return names;
}

// Sibling positions compare only under one parent. With above at 1, another object at 2 and below
// at 3, the result is below at 1, the other at 2 and above at 3.
void BackStackManager::OrderScreens(CustomScreen* below, CustomScreen* above) {
    if (!below || !above || below == above) return;
    Platform::GameObject* b = below->gameObject();
    Platform::GameObject* a = above->gameObject();
    if (b->parent() != a->parent()) return;
    const int ib = b->GetSiblingIndex();
    const int ia = a->GetSiblingIndex();
    if (ib < ia) return;
    // Swap the two positions; everything between them keeps its place.
    a->SetSiblingIndex(ib);
    b->SetSiblingIndex(ia);
}

void BackStackManager::PushScene(CustomScreen* newScene, bool hideCurrent,
                                 const std::vector<std::string>& customInitParams) {
    if (!newScene) return;
    CustomScreen* previous = PeekScene();
    // A screen pushed onto itself would be noted as its own predecessor and paused once open.
    if (previous == newScene) return;
    SetBlockUI(true);
    arrNotifFlag = NOTIF_PAUSE;
    arrNotifOldScene = previous;
    prevScene = previous;
    newScene->OnScreenInit(customInitParams);
    OrderScreens(previous, newScene);
    if (hideCurrent && previous) previous->gameObject()->SetActive(false);
    menuStack.emplace_back(newScene);
}

void BackStackManager::PopScene() {
    // The bottom screen stays, so the stack cannot be emptied from here.
    if (menuStack.size() <= 1) return;
    CustomScreen* popped = Pop();
    CustomScreen* top = PeekScene();
    SetBlockUI(true);
    if (popped) popped->_CloseWithAnimation();
    if (top) top->OnScreenResume();
    // The closing screen goes above the resumed one, so its closing animation plays in front.
    OrderScreens(top, popped);
}

void BackStackManager::PopSceneUntil(CustomScreen* target) {
    if (!ContainsScene(target) || PeekScene() == target) return;
    CustomScreen* popped = Pop();
    while (!menuStack.empty() && PeekScene() != target) {
        if (CustomScreen* between = Pop()) between->_CloseWithoutAnimation();
    }
    // A transition still waiting to pause or close one of the removed screens has nothing left to do.
    if (arrNotifOldScene && !ContainsScene(arrNotifOldScene.Get())) arrNotifOldScene.Reset();
    // Raised after the loop because each immediate close lowers the blocker again.
    SetBlockUI(true);
    if (popped) popped->_CloseWithAnimation();
    target->OnScreenResume();
    OrderScreens(target, popped);
}

void BackStackManager::ReplaceScene(CustomScreen* newScene, int replaceCount,
                                    const std::vector<std::string>& customInitParams) {
    if (!newScene) return;
    if (!menuStack.empty() && PeekScene() == newScene) return;
    CustomScreen* previous = nullptr;
    // A count below 1 or above the stack size removes nothing, and the new screen is simply added.
    // With three entries and a count of 2, one old entry remains below the new screen.
    if (replaceCount >= 1 && static_cast<int>(menuStack.size()) >= replaceCount) {
        previous = Pop();
        for (int i = 1; i < replaceCount; ++i) Pop();
    }
    SetBlockUI(true);
    arrNotifFlag = NOTIF_CLOSE;
    arrNotifOldScene = previous;
    OrderScreens(previous, newScene);
    newScene->OnScreenInit(customInitParams);
    // Removing the replaced screens may have uncovered newScene itself; it must not be entered
    // twice in a row.
    if (PeekScene() != newScene) menuStack.emplace_back(newScene);
}

void BackStackManager::ReplaceAllScenes(CustomScreen* newScene, const std::vector<std::string>& customInitParams) {
    if (!newScene) return;
    while (!menuStack.empty())
        if (CustomScreen* s = Pop()) s->_CloseWithoutAnimation();
    // Every former screen is closed now; a transition still in flight has nothing left to do.
    arrNotifOldScene.Reset();
    newScene->OnScreenInit(customInitParams);
    // Leaves newScene as the sole entry even if its OnScreenInit changed the stack.
    menuStack.clear();
    menuStack.emplace_back(newScene);
}

void BackStackManager::_NotifyThatNewScreenAnimFinished() {
    SetBlockUI(false);
    CustomScreen* old = arrNotifOldScene.Get();
    // Cleared before the old screen is called, so a further report finds nothing to pause or close
    // twice.
    arrNotifOldScene.Reset();
    if (!old) return;
    if (arrNotifFlag == NOTIF_PAUSE) old->OnScreenPause();
    else if (arrNotifFlag == NOTIF_CLOSE_ANIMATED) old->_CloseWithAnimation();
    else old->_CloseWithoutAnimation();
}

}  // namespace Quillora

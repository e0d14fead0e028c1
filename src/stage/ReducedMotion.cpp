/*
 * Reads and writes the switch straight from preferences on each call, and fades a subtree by
 * tweening the alpha of the one canvas group on its root.
 */
#include "stage/ReducedMotion.h"

#include "platform/core/GameObject.h"
#include "platform/storage/Preferences.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace Quillora::GamePlay {

bool ReducedMotion::Enabled() { return Platform::Preferences::Instance().GetInt(KEY, 0) != 0; }
void ReducedMotion::SetEnabled(bool on) { Platform::Preferences::Instance().SetInt(KEY, on ? 1 : 0); }

Platform::CanvasGroup* ReducedMotion::Group(Platform::GameObject* go) {
    auto* group = go->GetComponent<Platform::CanvasGroup>();
    return group ? group : go->AddComponent<Platform::CanvasGroup>();
}

Platform::TweenHandle ReducedMotion::Fade(Platform::GameObject* go, float from, float to, float duration) {
    Platform::CanvasGroup* group = Group(go);
    // The getter gives the fixed start, not the group's current alpha, so earlier changes to alpha
    // do not shift the fade.
    auto h = Platform::Tweens::Float(
        group, [from] { return from; }, [group](float a) { group->alpha = a; }, to, duration);
    h.SetTarget(go);
    return h;
}

}  // namespace Quillora::GamePlay

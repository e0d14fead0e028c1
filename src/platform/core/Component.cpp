/*
 * Works out a component's effective state from its owner, and turns enabling or disabling it into
 * the lifecycle callbacks that are due.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace Platform {

RectTransform& Component::transform() const { return owner_->transform; }

bool Component::isActiveAndEnabled() const { return enabled_ && IsAlive() && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->TouchComponents();
    // Under an inactive owner only the flag changes; PropagateActive runs the callbacks once the
    // owner becomes active.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (on) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        if (!enabledCalled_) {
            enabledCalled_ = true;
            OnEnable();
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

}  // namespace Platform

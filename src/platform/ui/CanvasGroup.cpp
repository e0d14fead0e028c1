/*
 * Decides whether input is allowed by walking from the object up to the root, stopping at the
 * first enabled group that forbids it or ignores its parents.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace Platform {

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        for (auto& c : g->components()) {
            auto* cg = dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->IsAlive() || !cg->enabled()) continue;
            // Tested first, so a locked group that ignores its parents still locks.
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace Platform

/*
 * Copies of one template are cloned into the current scene and handed out in turn, by a circular
 * search over their active flags. Initialize has to run before the first request when cacheSize is
 * positive, because the search indexes objects up to that size. The caller claims a copy by
 * switching it on and gives it back by switching it off.
 */
#include "cache/ObjectCache.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Quillora::Helpers {

using Platform::GameObject;

GameObject* ObjectCache::MakeCopy(int index) {
    GameObject* templ = prefab.Get();
    Platform::Scene* scene = Platform::Scene::Current();
    if (!templ || !scene) {
        Platform::LogError("an object pool has no template or no scene to put its copies in");
        return nullptr;
    }
    GameObject* copy = scene->AddRoot(GameObject::CloneTree(*templ));
    copy->SetActive(false);
    copy->SetName(copy->name() + std::to_string(index));
    copy->transform.localPosition = {0, 0, 0};
    return copy;
}

void ObjectCache::Initialize() {
    objects.assign(static_cast<size_t>(cacheSize > 0 ? cacheSize : 0), {});
    for (int i = 0; i < cacheSize; ++i) objects[static_cast<size_t>(i)] = MakeCopy(i);
}

GameObject* ObjectCache::GetNextObjectInCache() {
    if (cacheSize != 0) {
        for (int tries = 0; tries < cacheSize; ++tries) {
            GameObject* g = objects[static_cast<size_t>(cacheIndex)].Get();
            // A copy destroyed behind the pool's back counts as in use; it is never handed out.
            if (g && !g->activeSelf()) {
                // The cursor moves on before the return, so the next search starts at the
                // neighbour: with three objects, 2 wraps to 0.
                cacheIndex = (cacheIndex + 1) % cacheSize;
                return g;
            }
            cacheIndex = (cacheIndex + 1) % cacheSize;
        }
    }
    objects.emplace_back();
    const int index = static_cast<int>(objects.size()) - 1;
    objects.back() = MakeCopy(index);
    cacheSize = static_cast<int>(objects.size());
    cacheIndex = (cacheIndex + 1) % cacheSize;
    return objects.back().Get();
}

}  // namespace Quillora::Helpers

#pragma once

#include <vector>

#include "platform/core/GameObject.h"

namespace Quillora::Helpers {

// A pool of ready-made copies of one template. An object is free while it is switched off
// and in use while it is switched on; the pool keeps no other mark. It grows by one copy
// whenever every object is in use, and never shrinks.
class ObjectCache {
public:
    Platform::Handle<Platform::GameObject> prefab;
    int cacheSize = 0;
    std::vector<Platform::Handle<Platform::GameObject>> objects;
    int cacheIndex = 0;

    ObjectCache() = default;
    ObjectCache(Platform::GameObject* templ, int initialSize) : prefab(templ), cacheSize(initialSize) {}

    // Makes the initial copies at the scene root, switched off.
    void Initialize();
    // A free object, or a new one added to the pool; returned switched off.
    Platform::GameObject* GetNextObjectInCache();

private:
    Platform::GameObject* MakeCopy(int index);
};

}  // namespace Quillora::Helpers

#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "cache/ObjectCache.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Quillora::Helpers {

// Hands out pooled view objects by template and takes them back, so screens that rebuild
// long lists reuse objects instead of making and destroying them.
class Spawner : public Platform::ComponentT<Spawner> {
public:
    static inline Platform::Handle<Spawner> spawner;

    std::vector<ObjectCache> caches;
    // True while a pooled object is handed out.
    std::unordered_map<const Platform::GameObject*, bool> activeCachedObjects;

    // Registers this spawner and makes every pool's initial copies. Runs on Awake.
    void Awake() override;
    // An object of the pool whose template has this name (the last such pool), switched on.
    // None when no pool has that name, which is a content fault.
    Platform::GameObject* Spawn(const std::string& name);
    // The same matched by template object, placed first; without a pool, a new copy that is
    // not pooled.
    Platform::GameObject* Spawn(Platform::GameObject* templ, Platform::Vector3 worldPosition, float rotation);
    // A handed-out pooled object is switched off and marked free; anything else is destroyed.
    static void Destroy(Platform::GameObject* obj);

private:
    Platform::GameObject* Take(ObjectCache& cache);
    bool initialised_ = false;
};

}  // namespace Quillora::Helpers

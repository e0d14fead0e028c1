/*
 * Keeps view objects in pools and lends them out instead of building new ones. Awake fills the
 * pools and enters their objects in activeCachedObjects; both Spawn overloads pick a pool, take an
 * object and mark its entry true, and Destroy marks it false again. Being a key in that map is
 * what makes an object pooled, whatever its value, so the map has to be filled before Destroy can
 * tell the two kinds apart.
 */
#include "stage/Spawner.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/world/WorldTransform.h"

namespace Quillora::Helpers {

using Platform::GameObject;

void Spawner::Awake() {
    spawner = this;
    // A second Awake registers the handle again but leaves the pools alone, so objects already
    // handed out keep their marks.
    if (initialised_) return;
    initialised_ = true;
    size_t total = 0;
    for (ObjectCache& c : caches) {
        c.Initialize();
        total += static_cast<size_t>(c.cacheSize);
    }
    activeCachedObjects.reserve(total);
    for (ObjectCache& c : caches)
        for (auto& o : c.objects)
            if (o) activeCachedObjects[o.Get()] = false;
}

GameObject* Spawner::Take(ObjectCache& cache) {
    GameObject* obj = cache.GetNextObjectInCache();
    if (!obj) return nullptr;
    return obj;
}

GameObject* Spawner::Spawn(const std::string& name) {
    ObjectCache* found = nullptr;
    for (ObjectCache& c : caches)
        if (c.prefab && c.prefab->name() == name) found = &c;
    if (!found) {
        Platform::LogError("no object pool for \"" + name + "\"");
        return nullptr;
    }
    GameObject* obj = Take(*found);
    if (!obj) return nullptr;
    obj->SetActive(true);
    activeCachedObjects[obj] = true;
    return obj;
}

GameObject* Spawner::Spawn(GameObject* templ, Platform::Vector3 worldPosition, float rotation) {
    ObjectCache* found = nullptr;
    for (ObjectCache& c : caches)
        if (c.prefab && c.prefab.Get() == templ) found = &c;
    GameObject* obj = nullptr;
    if (found) {
        obj = Take(*found);
        if (!obj) return nullptr;
        activeCachedObjects[obj] = true;
    } else {
        Platform::Scene* scene = Platform::Scene::Current();
        // A null template matches no pool and ends here. The copy made below stays out of the map,
        // so Destroy really destroys it.
        if (!templ || !scene) return nullptr;
        obj = scene->AddRoot(GameObject::CloneTree(*templ));
    }
    Platform::WorldTransform::SetWorldPosition(*obj, worldPosition);
    obj->transform.localRotation = rotation;
    obj->SetActive(true);
    return obj;
}

void Spawner::Destroy(GameObject* obj) {
    if (!obj) return;
    Spawner* s = spawner.Get();
    if (s) {
        if (auto it = s->activeCachedObjects.find(obj); it != s->activeCachedObjects.end()) {
            obj->SetActive(false);
            it->second = false;
            return;
        }
    }
    GameObject::Destroy(obj);
}

}  // namespace Quillora::Helpers

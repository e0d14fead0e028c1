/*
 * Creates the named object as a root of the current scene, or keeps it in a static map while there
 * is none.
 */
#include "app/ManagerObject.h"

#include <map>
#include <memory>
#include <string>

#include "platform/core/Scene.h"

namespace Quillora::Helpers {

Platform::GameObject* ManagerObject(const char* name) {
    if (Platform::Scene* scene = Platform::Scene::Current()) return scene->CreateRoot(name);
    static std::map<std::string, std::unique_ptr<Platform::GameObject>> detached;
    auto& slot = detached[name];
    // Asking again for the same name destroys the earlier detached object, so pointers to it end
    // here.
    slot = std::make_unique<Platform::GameObject>(name);
    return slot.get();
}

}  // namespace Quillora::Helpers

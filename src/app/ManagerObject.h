#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Quillora::Helpers {

// Managers without a place in the interface are created on first use under a fixed object
// name and live for the whole run: as a root of the current scene or, before any scene
// exists (command-line tools, tests), as a detached object kept here.
Platform::GameObject* ManagerObject(const char* name);

template <class T>
T& FindOrCreateManager(Platform::Handle<T>& instance, const char* name) {
    if (!instance) instance = ManagerObject(name)->AddComponent<T>();
    return *instance;
}

}  // namespace Quillora::Helpers

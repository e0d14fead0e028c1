#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace Platform {

// The set of root objects. One scene is current at a time; absolute paths resolve in it.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();
    void MakeCurrent();

    GameObject* CreateRoot(std::string name);
    GameObject* AddRoot(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> DetachRoot(GameObject* root);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* Find(std::string_view absolutePath) const;
    int RootIndex(const GameObject* root) const;
    void SetRootIndex(GameObject* root, int index);

    // Runs Start (first time) and Update on every active, enabled component.
    void UpdateAll(float deltaTime);
    // Frees objects and components destroyed during the frame.
    void FlushDestroyed();
    void RequestFlush() { pendingFlush_ = true; }

private:
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool pendingFlush_ = false;
    std::vector<Component*> startScratch_;
};

}  // namespace Platform

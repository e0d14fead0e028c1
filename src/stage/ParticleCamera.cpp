#include "stage/ParticleCamera.h"

#include "platform/core/Scene.h"

namespace Quillora::Helpers {

namespace {
Platform::GameObject* FindNamed(const char* name) {
    Platform::Scene* scene = Platform::Scene::Current();
    if (!scene) return nullptr;
    for (const auto& root : scene->roots()) {
        if (!root->IsAlive()) continue;
        if (root->name() == name) return root.get();
        if (Platform::GameObject* g = root->FindDeep(name)) return g;
    }
    return nullptr;
}
}  // namespace

void ParticleCamera::Awake() {
    canvas = FindNamed("UICanvas");
    camera = FindNamed("UICamera");
}

// Our canvases always draw above the world cameras, so only the camera needs switching.
void ParticleCamera::OnEnable() {
    if (Platform::GameObject* c = camera.Get()) c->SetActive(true);
}

void ParticleCamera::OnDisable() {
    if (Platform::GameObject* c = camera.Get()) c->SetActive(false);
}

}  // namespace Quillora::Helpers

// Building the stage from its layout file.
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/PackedSprites.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/world/WorldComponents.h"
#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"
#include "stage/StageComponents.h"

namespace Quillora::GamePlay {

// Builds the tree, then attaches components to it. A failed load, a missing scene or a failed Bind
// is logged and gives null, so the caller must check the result.
GameSceneView* GameSceneView::Create(Platform::GameObject* parent) {
    Platform::RegisterWorldComponents();
    RegisterStageComponents();
    // The stage's own pictures (the blood overlay) are packed with the application.
    if (!Platform::LayoutLoader::spriteProvider()) Platform::PackedSprites::Install();
    Platform::LayoutResult built = Platform::LayoutLoader::Load("GameSceneView");
    if (!built) {
        Platform::LogError("the stage cannot be built: " + built.error);
        return nullptr;
    }
    Platform::GameObject* root = nullptr;
    if (parent) {
        // The move hands the tree over, so built.root must not be used after this and root is only
        // a borrowed pointer.
        root = parent->AddChild(std::move(built.root));
    } else {
        Platform::Scene* scene = Platform::Scene::Current();
        if (!scene) {
            Platform::LogError("the stage needs a scene");
            return nullptr;
        }
        root = scene->AddRoot(std::move(built.root));
    }
    // The weather is optional: a layout without a "Weather" object still gives a stage.
    if (Platform::GameObject* w = root->Find("Weather")) w->AddComponent<GameSceneWeather>()->Bind();
    auto* view = root->AddComponent<GameSceneView>();
    std::string error;
    if (!view->Bind(error)) {
        Platform::LogError("the stage layout is incomplete: " + error);
        // The tree already hangs in the scene or under the parent here, so returning null alone
        // would leave a half-bound stage behind.
        Platform::GameObject::Destroy(root);
        return nullptr;
    }
    return view;
}

}  // namespace Quillora::GamePlay

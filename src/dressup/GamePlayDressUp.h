#pragma once

#include <optional>
#include <vector>

#include "dressup/DressUpResponses.h"
#include "dressup/DressUpViewPool.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Assets::Scripts::DressUp {

// The player's own avatar in the gameplay screen, dressed as in the shop: the current
// outfit is fetched, its pictures downloaded through the asset cache, and the avatar built
// either as one merged sprite on the stage (when a stage holder is set) or as stacked layer
// images in two interface holders. Both switches are off in the shipped configuration
// ("dressUpAvatarEnabled", "fullScreenAvatar"), so the gameplay screen never shows it; the
// loading and building still run when it resumes.
class GamePlayDressUp : public Platform::ComponentT<GamePlayDressUp> {
public:
    static constexpr const char* LAYER_TEMPLATE = "InGameAvatarElement";
    static constexpr const char* MERGED_TEMPLATE = "InGameAvatarElement2";
    static constexpr const char* CONFIG_ENABLED = "dressUpAvatarEnabled";
    static constexpr const char* CONFIG_FULL_SCREEN = "fullScreenAvatar";

    static inline Platform::Handle<GamePlayDressUp> Instance;

    Platform::Handle<Platform::GameObject> avatarImageHolder;
    Platform::Handle<Platform::GameObject> avatarImageHolder2;
    Platform::Handle<Platform::GameObject> avatarImageHolderOnScene;
    bool avatarLoaded = false;
    DressUpCurrentAvatar::RootObject dressUpCurrent;
    std::vector<Platform::Handle<Platform::GameObject>> spawnAvatarObjects;

    static bool HasDressUpAvatarEnabled();
    static bool HasFullScreenAvatar();

    void LoadCurrentDressing();
    void LoadDressUpImages();
    void BuildAvatarObjects();
    void ClearAvatarObjects();
    void FadeOutAvatar(float seconds);
    void FadeInAvatar(float seconds);

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void ShowAndFadeIn(float seconds);
    static void TweenColor(Platform::GameObject* go, Platform::Color to, float seconds, bool hideAtEnd);
    // The designer's templates, or plain ones made here.
    void EnsureTemplates();
    Platform::GameObject* Spawn(const char* name, Platform::GameObject* parent);

    DressUpViewPool pool_;
    Platform::Handle<Platform::GameObject> templates_;
    bool isInstance_ = false;
    std::optional<float> pendingFadeIn_;
};

}  // namespace Assets::Scripts::DressUp

#include "shell/DressUpWiring.h"

#include "dressup/DressUpScreen.h"
#include "dressup/GamePlayDressUp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/LayoutElement.h"
#include "shell/ShellDressUpServices.h"
#include "shell/ShellGamePlayServices.h"
#include "stage/GameSceneView.h"
#include "story/GamePlayScreen.h"

namespace Quillora {

namespace {

using Assets::Scripts::DressUp::DressUpScreen;
using Assets::Scripts::DressUp::GamePlayDressUp;

// The avatar pictures share one 3:5 frame; it stands on the bubble's top edge at the right,
// where the name plate is (the plate is hidden while the dressed avatar speaks).
constexpr Platform::Vector2 AVATAR_SIZE{180.f, 300.f};
constexpr float AVATAR_RIGHT_MARGIN = 24.f;

Platform::GameObject* AddBubbleHolder(Platform::GameObject* screen, const char* bubblePath) {
    Platform::GameObject* bubble = screen->Find(bubblePath);
    if (!bubble) {
        Platform::LogError(std::string("the gameplay layout has no ") + bubblePath +
                           "; the dressed avatar cannot stand there");
        return nullptr;
    }
    Platform::GameObject* holder = bubble->AddChild("DressedAvatar");
    // Out of the bubble's layout group, drawn under its text.
    holder->AddComponent<Platform::LayoutElement>()->ignoreLayout = true;
    holder->SetSiblingIndex(0);
    holder->transform.anchorMin = holder->transform.anchorMax = {1.f, 1.f};
    holder->transform.pivot = {1.f, 0.f};
    holder->transform.anchoredPosition = {-AVATAR_RIGHT_MARGIN, 0.f};
    holder->transform.sizeDelta = AVATAR_SIZE;
    return holder;
}

}  // namespace

bool DressUpWiring::InstallShop(Platform::GameObject* canvas, int screenIndex, Platform::GameObject* overlayParent) {
    DressUpScreen::services = &ShellDressUpServices::Shared();
    if (!DressUpScreen::Create(canvas, screenIndex, overlayParent)) {
        Platform::LogError("the dress-up screen could not be built");
        return false;
    }
    return true;
}

bool DressUpWiring::InstallInGameDressing(GamePlay::GamePlayScreen* play, GamePlay::GameSceneView* view) {
    if (!play) return false;
    Platform::GameObject* screen = play->gameObject();
    auto* dressing = screen->AddChild("GamePlayDressUp")->AddComponent<GamePlayDressUp>();
    dressing->avatarImageHolder = AddBubbleHolder(screen, "Bubbles/MePanel/Bubble");
    dressing->avatarImageHolder2 = AddBubbleHolder(screen, "Bubbles/ThoughtsPanel/Bubble");
    if (view) {
        // Kept aside: the shell's services hand it over only while the avatar fills the screen.
        Platform::GameObject* stage = view->gameObject()->AddChild("DressedAvatarOnScene");
        stage->transform.localPosition = {0.f, 0.f, 0.f};
        ShellGamePlayServices::Shared().avatarStage = stage;
    }
    return dressing->avatarImageHolder && dressing->avatarImageHolder2;
}

}  // namespace Quillora

#include "shell/GamePlayWiring.h"

#include "app/ActionEvents.h"
#include "app/BackStackManager.h"
#include "app/GameManager.h"
#include "cache/AssetCache.h"
#include "home/ChaptersListScreen.h"
#include "home/HomeHooks.h"
#include "platform/core/Log.h"
#include "rewards/MediationManager.h"
#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"
#include "story/ChapterTitleScreen.h"
#include "story/EndOfChapter.h"
#include "story/GameDataWrapper.h"
#include "story/GamePlayPhoneCall.h"
#include "story/GamePlayPhoneSMS.h"
#include "story/GamePlayScreen.h"

namespace Quillora {

using namespace GamePlay;

bool GamePlayWiring::Install(Platform::GameObject* canvas) {
    GameSceneView* view = GameSceneView::Create();
    if (!view) {
        Platform::LogError("the stage could not be built; chapters cannot be played");
        return false;
    }
    // Chapter pictures are in the asset cache under their server tokens.
    view->spriteLoader = [](const std::string& key) -> Platform::SpritePtr {
        return Helpers::AssetCache::Instance ? Helpers::AssetCache::Instance->LoadSprite(key) : nullptr;
    };
    view->npcScaleFactor = [] { return GameDataWrapper::Instance().GetConfigNPCScaleFactor(); };

    GameDataWrapper* session = &GameDataWrapper::Instance();
    GamePlayScreen* play = GamePlayScreen::Create(canvas, session, view, GameSceneWeather::instance.Get());
    if (!play) return false;
    // The phones lie over the stage and under the bubbles; the end panel over everything.
    GamePlayPhoneCall::Create(play->gameObject(), 0);
    GamePlayPhoneSMS::Create(play->gameObject(), 0, session);
    EndOfChapter::Create(play->gameObject());
    if (!ChapterTitleScreen::Create(canvas, session, play)) return false;

    GamePlayPhoneSMS::InstallGamePlayHooks();
    GamePlayPhoneCall::InstallGamePlayHooks();
    EndOfChapter::InstallGamePlayHooks();
    GamePlayScreen::hooks.showInterstitial = [] { return MediationManager::Instance().ShowInterstitial(); };
    EndOfChapter::chaptersListScreen = Home::ChaptersListScreen::instance.Get();

    // Home and the chapter list send the start themselves, then hand over to the curtain
    // (unless a test installed its own hand-over first).
    auto& open = Home::HomeHooks::Get().openChapterTitle;
    if (!open) open = [](const std::vector<std::string>& parameters) {
        ChapterTitleScreen* curtain = ChapterTitleScreen::instance.Get();
        if (!curtain) return false;
        BackStackManager::Instance().ReplaceScene(curtain, 1, parameters);
        return true;
    };

    // Adverts follow the remote configuration of this run.
    ActionEvents::OnLoadGameData.Subscribe([] {
        GameManager* root = GameManager::Instance.Get();
        const ConfigBig::RootObject* big =
            root && root->getGameData().GetBigConfig() ? &*root->getGameData().GetBigConfig() : nullptr;
        auto& mediation = MediationManager::Instance();
        mediation.Init(big ? &big->payload.mediation : nullptr);
        mediation.RequestRewardedVideoLoad();
    });
    return true;
}

}  // namespace Quillora

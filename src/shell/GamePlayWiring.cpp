#include "shell/GamePlayWiring.h"

#include "app/ActionEvents.h"
#include "app/GameManager.h"
#include "home/ChaptersListScreen.h"
#include "home/HomeServices.h"
#include "platform/core/Log.h"
#include "rewards/MediationManager.h"
#include "shell/DressUpWiring.h"
#include "shell/ShellGamePlayServices.h"
#include "shell/ShellHomeServices.h"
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
    // Chapter pictures come from the gameplay services (the asset cache, under their server
    // tokens), which the screen points the stage at.
    view->npcScaleFactor = [] { return GameDataWrapper::Instance().GetConfigNPCScaleFactor(); };

    GameDataWrapper* session = &GameDataWrapper::Instance();
    GamePlayScreen* play = GamePlayScreen::Create(canvas, session, view, GameSceneWeather::instance.Get(),
                                                  &ShellGamePlayServices::Shared());
    if (!play) return false;
    // The phones lie over the stage and under the bubbles; the end panel over everything.
    GamePlayPhoneCall* call = GamePlayPhoneCall::Create(play->gameObject(), 0);
    GamePlayPhoneSMS* sms = GamePlayPhoneSMS::Create(play->gameObject(), 0, session);
    EndOfChapter* end = EndOfChapter::Create(play->gameObject());
    play->SetParts(sms, call, end);
    if (!DressUpWiring::InstallInGameDressing(play, view)) return false;
    if (!ChapterTitleScreen::Create(canvas, session, play)) return false;

    EndOfChapter::chaptersListScreen = Home::ChaptersListScreen::instance.Get();
    EndOfChapter::trackContentEvent = [](const std::string& name, const std::string& description) {
        ShellGamePlayServices::Shared().TrackContentEvent(name, description);
    };

    // Home and the chapter list send the start themselves, then hand over to the curtain
    // (unless a test installed its own hand-over first).
    if (!Home::HomeServices::Installed()) Home::HomeServices::Install(&ShellHomeServices::Shared());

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

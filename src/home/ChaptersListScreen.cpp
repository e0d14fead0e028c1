/*
 * Shows the chapter list, with one block for each season in the home screen's data. OnScreenInit
 * builds it from what home already holds, asks home for a newer copy and schedules FinishOpening,
 * which shows the screen and takes the loading panel down. The season data belongs to HomeScreen;
 * this screen keeps only a pointer to it, taken anew on each BuildList.
 */
#include "home/ChaptersListScreen.h"

#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/FitToParentWidth.h"
#include "app/LoadingPanel.h"
#include "app/UiFind.h"
#include "app/Utils.h"
#include "home/ChLSeason.h"
#include "home/ChapterLauncher.h"
#include "home/HomeScreen.h"
#include "home/HomeServices.h"
#include "home/Topbar.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/ScrollRect.h"

namespace Quillora::Home {

void ChaptersListScreen::Awake() {
    // The first screen to wake registers itself; a later one does not replace it.
    if (!instance) instance = this;
    auto* root = gameObject();
    if (auto* scene = root->scene()) canvas = scene->Find("/UICanvas");
    seasonContainer = root->Find("Scroll/Viewport/Content");
    // Rows as wide as designed where there is room, narrower on tall, thin screens.
    if (seasonContainer) seasonContainer->AddComponent<UI::FitToParentWidth>()->margin = LIST_SIDE_MARGIN;
    seasonTemplate = root->Find("SeasonTemplate");
    if (seasonTemplate) seasonTemplate->SetActive(false);
    if (auto* bar = root->Find("Topbar")) bar->AddComponent<Topbar>();
    Platform::Handle<ChaptersListScreen> self(this);
    UI::BindClick(root, "Topbar/BtnClose", [self] {
        if (self) self->OnCloseClicked();
    });
    // Stays hidden until FinishOpening enables it.
    gameObject()->SetActive(false);
}

void ChaptersListScreen::OnDestroy() {
    // Only the registered screen clears the handle, so destroying another one leaves it in place.
    if (instance == this) instance.Reset();
}

void ChaptersListScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    BuildList();
    // The list shown at once is home's copy, which may be older than a chapter just played
    // (the end-of-chapter panel comes here): ask again and rebuild when the answer is in.
    if (HomeScreen* home = HomeScreen::instance.Get()) {
        Platform::Handle<ChaptersListScreen> self(this);
        home->LoadChaptersGroups([self] {
            // By the time the answer comes the screen may be destroyed or inactive; nothing is
            // rebuilt then.
            if (self && self->gameObject()->activeInHierarchy()) self->BuildList();
        });
    }
    // Drops a finish still pending from an earlier opening, so that two do not run.
    Platform::Scheduler::Instance().CancelInvoke(this, FINISH_INVOKE);
    Platform::Handle<ChaptersListScreen> self(this);
    Platform::Scheduler::Instance().Invoke(this, FINISH_INVOKE, FINISH_DELAY, [self] {
        if (self) self->FinishOpening();
    });
}

void ChaptersListScreen::BuildList() {
    // Without a home screen the pointer is null, and the list is emptied and stays so.
    chaptersGroupsItems = HomeScreen::instance ? &HomeScreen::instance->chaptersGroupsItems : nullptr;
    if (seasonContainer) {
        // Destruction waits for the end of the frame; hidden at once, the old seasons take
        // no room in the layout meanwhile.
        for (const auto& child : seasonContainer->children()) child->SetActive(false);
        Helpers::Utils::RemoveAllChildren(seasonContainer.Get());
    }
    if (chaptersGroupsItems && seasonTemplate && seasonContainer) {
        int n = 0;
        for (const auto& season : *chaptersGroupsItems) {
            auto* go = Helpers::Utils::Instantiate(*seasonTemplate, seasonContainer.Get(), -1);
            if (!go) continue;
            go->SetName("Season" + std::to_string(++n));
            // Activation and AddComponent come before SetData, which adds no rows until the
            // season's Awake has found its row template and container.
            go->SetActive(true);
            go->AddComponent<ChLSeason>()->SetData(season.groupName, season.items);
        }
    }
    // Runs on the rebuild after home's answer as well, so a position scrolled to in the meantime
    // is not kept.
    if (auto* scroll = UI::FindPart<Platform::ScrollRect>(gameObject(), "Scroll"))
        scroll->SetVerticalNormalizedPosition(1.f);
}

void ChaptersListScreen::FinishOpening() {
    EnableDisableObject(true);
    if (auto* loading = UI::LoadingPanel::instance.Get()) {
        loading->EnableSplashBackground(false);
        loading->EnableDisableObject(false, false);
    }
    HomeServices::Current().LoadChestRewards();
}

void ChaptersListScreen::OnScreenClose() {
    // Closed before the delay is over, the screen would otherwise be enabled again by the pending
    // FinishOpening.
    Platform::Scheduler::Instance().CancelInvoke(this, FINISH_INVOKE);
    CustomScreen::OnScreenClose();
}

void ChaptersListScreen::Update(float /*deltaTime*/) {
    if (!Platform::Input::backKeyPressed()) return;
    if (!ChapterLauncher::IsPopupOrRatePromptOpen()) {
        Platform::Handle<ChaptersListScreen> self(this);
        // The Back key asks about logging out and does not close the list; that is the close
        // button's job. The answer comes in a later frame, hence the tested handle.
        ChapterLauncher::AskLogout([self] {
            if (self) self->PopupCallback();
        });
    }
    // An open message box answers the Back key itself.
}

void ChaptersListScreen::OnCloseClicked() {
    ButtonSound::Play();
    BackStackManager::Instance().PopScene();
}

void ChaptersListScreen::PopupCallback() {
    // A confirmed logout is passed to home's own handler; with no home screen nothing happens.
    if (HomeScreen::instance) HomeScreen::instance->PopupCallback();
}

void ChaptersListScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    CustomScreen::RemapReferences(remap);
    remap.Fix(seasonTemplate);
    remap.Fix(seasonContainer);
}

}  // namespace Quillora::Home

/*
 * Drives the panel shown when a chapter ends, from which the player goes to the next chapter, the
 * chapter list or the home screen. SetChapterData has to come before OnChapterEnded, which fills
 * the card from the stored values and shows the offer if a rewarded video is available. Accepting
 * it subscribes to two video events: a completed video leads to the reward request and then
 * onwards, while one closed early goes onwards without a reward. A delayed second showing is
 * booked at the end of the chapter, so the ways out to another screen cancel it.
 */
#include "story/EndOfChapter.h"

#include "app/AppComponents.h"
#include "app/AppInfo.h"
#include "app/AudioManager.h"
#include "app/BackStackManager.h"
#include "app/CustomScreen.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "app/Placeholders.h"
#include "app/PopupScreen.h"
#include "app/Utils.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/sdk/SocialNetworkSdk.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "rewards/MediationManager.h"
#include "scene/AddPARewardedVideoResponse.h"
#include "scene/GamePlayScreenState.h"
#include "story/ChapterTitleScreen.h"

namespace Quillora::GamePlay {

namespace {

// Finds a component by path and gives null if either the object or the component is missing.
template <class T>
T* Part(Platform::GameObject* root, const char* path) {
    auto* go = root->Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

// Returns null, with a log line, when the layout does not load or there is no parent. On success
// the parent takes ownership of the built objects.
EndOfChapter* EndOfChapter::Create(Platform::GameObject* parent) {
    RegisterAppComponents();
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
        return nullptr;
    }
    if (!parent) {
        Platform::LogError("the end-of-chapter panel needs a parent to live under");
        return nullptr;
    }
    return parent->AddChild(std::move(built.root))->AddComponent<EndOfChapter>();
}

// The panel and its offer start hidden and stay so until OnChapterEnded.
void EndOfChapter::Awake() {
    Instance = this;
    Bind();
    ShowPanel(false);
    SetOfferVisible(false);
}

// Fitted again each frame, so a change of window size or canvas scale is followed without an
// event.
void EndOfChapter::Update(float /*deltaTime*/) { FitCard(); }

// Shrinks the card when it is taller than the panel, less a margin of 32 units, and never enlarges
// it. A panel 1200 pixels high at a canvas scale of 2 leaves 600 - 32 = 568 units, so a card of
// 710 is scaled by 0.8 and one of 500 keeps scale 1. A panel without height yet also gives scale
// 1, not a negative one.
void EndOfChapter::FitCard() {
    Platform::GameObject* card = gameObject()->Find("Card");
    auto* canvas = gameObject()->GetComponentInParent<Platform::Canvas>();
    // The scale factor is a divisor below, so zero has to be ruled out here.
    if (!card || !canvas || canvas->scaleFactor() <= 0) return;
    const float available = gameObject()->transform.screenRect.height / canvas->scaleFactor() - 32.f;
    const float wanted = card->transform.sizeDelta.y;
    const float scale = wanted > 0 && available > 0 && available < wanted ? available / wanted : 1.f;
    card->transform.localScale = {scale, scale, 1.f};
}

// The event subscriptions and the delayed showing are dropped before the object goes. The shared
// handle is cleared only if it still points here, so a newer panel keeps its place.
void EndOfChapter::OnDestroy() {
    Unsubscribe();
    Platform::Scheduler::Instance().CancelInvoke(this);
    if (Instance == this) Instance.Reset();
}

void EndOfChapter::Bind() {
    Platform::GameObject* go = gameObject();
    imgDlgBackground = Part<Platform::Image>(go, "DlgBackground");
    rewardText = Part<Platform::Text>(go, "Card/Offer/RewardText");
    rewardButton = Part<Platform::Button>(go, "Card/Offer/RewardButton");
    timeStampText = Part<Platform::Text>(go, "Card/TimeStamp");
    chapterNum = Part<Platform::Text>(go, "Card/ChapterNum");
    chapName = Part<Platform::Text>(go, "Card/ChapName");
    btnListOfChapters = Part<Platform::Button>(go, "Card/Buttons/BtnListOfChapters");
    btnHome = Part<Platform::Button>(go, "Card/Buttons/BtnHome");
    btnShare = Part<Platform::Button>(go, "Card/BtnShare");
    if (auto* title = Part<Platform::Text>(go, "Card/Title")) title->text = Localize("END_OF_CHAPTER");

    Platform::Handle<EndOfChapter> self(this);
    // Ties a button to a member function. A button the layout lacks is skipped, and the listener
    // holds a handle so that a click after the panel is gone does nothing.
    auto bind = [self](Platform::Button* b, void (EndOfChapter::*fn)()) {
        if (!b) return;
        b->onClick.AddListener([self, fn] {
            if (self) (self.Get()->*fn)();
        });
    };
    bind(rewardButton.Get(), &EndOfChapter::OnYesClickEvent);
    bind(btnListOfChapters.Get(), &EndOfChapter::OnListOfChapters);
    bind(btnHome.Get(), &EndOfChapter::OnHomeScreen);
    bind(btnShare.Get(), &EndOfChapter::ShareClickEvent);
    if (!rewardButton || !btnListOfChapters || !btnHome)
        Platform::LogError("EndOfChapter layout lacks its offer or navigation buttons");
}

// Copies the values out of the state, so the panel does not depend on the state afterwards. A next
// chapter of -1 means the story has no further one.
void EndOfChapter::SetChapterData(const GamePlayScreenState& state) {
    nextChapterValue = state.endOfChapter_Next;
    nextChapterValue_Slug = state.endOfChapter_NextSlug;
    nextChapterValue_Title = state.endOfChapter_NextTitle;
    endOfChapter_Timestamp = state.endOfChapter_Timestamp;
    endOfChapter_currentTitle = state.endOfChapter_currentTitle;
    endOfChapter_currentSlug = state.endOfChapter_currentSlug;
}

// Asks for the panel's own flag, so a hidden parent does not make this false.
bool EndOfChapter::IsShown() const { return gameObject()->activeSelf(); }

void EndOfChapter::ShowPanel(bool show) {
    // The background is looked up on showing, not on hiding; if no sprite is found the image keeps
    // the one it has.
    if (show && imgDlgBackground && Platform::LayoutLoader::spriteProvider())
        if (auto sprite = Platform::LayoutLoader::spriteProvider()(BACKGROUND_RESOURCE))
            imgDlgBackground->sprite = sprite;
    gameObject()->SetActive(show);
}

// The text and button are switched along with their container, so that none of them stays hidden
// inside a visible offer.
void EndOfChapter::SetOfferVisible(bool visible) {
    if (rewardText) rewardText->gameObject()->SetActive(visible);
    if (rewardButton) rewardButton->gameObject()->SetActive(visible);
    if (auto* offer = gameObject()->Find("Card/Offer")) offer->SetActive(visible);
}

void EndOfChapter::OnChapterEnded() {
    if (MediationManager::Instance().IsRewardedVideoAvailable()) {
        // The amount stays 0 if the game data or its configuration is not there, and the offer
        // text then shows 0.
        int pa = 0;
        if (GameManager::Instance && GameManager::Instance->gameData && GameManager::Instance->gameData->GetBigConfig())
            pa = GameManager::Instance->gameData->GetBigConfig()->payload.game.ux.plugins.rewards.gameplay.chapter;
        if (rewardText)
            rewardText->text =
                Localization::Placeholders::Replace(Localize("WATCH_VIDEO_CHAPTER_END"), "pa", std::to_string(pa));
        SetOfferVisible(true);
    } else {
        // Hidden explicitly, because the panel is reused and an earlier chapter may have left the
        // offer visible.
        SetOfferVisible(false);
    }
    ShowPanel(true);
    // Shown once more in case the gameplay screen's last fades still ran over it.
    Platform::Handle<EndOfChapter> self(this);
    // This would bring the panel back over the next screen if the player left before the delay ran
    // out, which is why OnListOfChapters, OnHomeScreen and LoadNextChapter cancel it by name.
    Platform::Scheduler::Instance().Invoke(this, INVOKE_SHOW_AGAIN, SHOW_AGAIN_DELAY, [self] {
        if (self) self->ShowPanel(true);
    });
    if (timeStampText) timeStampText->text = endOfChapter_Timestamp;
    if (chapterNum)
        chapterNum->text =
            Localization::Placeholders::Replace(Localize("CHAPTER_SLUG"), "slug", endOfChapter_currentSlug);
    if (chapName) chapName->text = endOfChapter_currentTitle;
}

void EndOfChapter::PlayClick() {
    if (Audio::AudioManager::Exists()) Audio::AudioManager::Instance().PlayButtonClickedSound();
}

// A missing screen is logged and the scene stack is left unchanged.
void EndOfChapter::ReplaceTop(CustomScreen* screen, const std::vector<std::string>& params) {
    if (!screen) {
        Platform::LogError("end of chapter: the screen to go on to is not registered");
        return;
    }
    BackStackManager::Instance().ReplaceScene(screen, 1, params);
}

void EndOfChapter::OnListOfChapters() {
    PlayClick();
    Platform::Scheduler::Instance().CancelInvoke(this, INVOKE_SHOW_AGAIN);
    ShowPanel(false);
    ReplaceTop(chaptersListScreen.Get(), {"1"});
}

// Declining the offer is the same as asking for the chapter list.
void EndOfChapter::OnNoClickEvent() { OnListOfChapters(); }

void EndOfChapter::OnHomeScreen() {
    PlayClick();
    Platform::Scheduler::Instance().CancelInvoke(this, INVOKE_SHOW_AGAIN);
    ShowPanel(false);
    ReplaceTop(GameManager::Instance ? GameManager::Instance->homeScreen.Get() : nullptr, {"1"});
}

// An installed shareLink hook takes the whole job with the caption alone; the social network SDK
// is used when there is none.
void EndOfChapter::ShareClickEvent() {
    const std::string caption = Localize("SHARE_MESSAGE_COMPLETED_CHAPTER");
    if (shareLink) {
        shareLink(caption);
        return;
    }
    Platform::SocialNetworkSdk::FeedShareContent content;
    content.link = Helpers::Utils::GetStoreLinkForFB();
    content.linkName = AppInfo::Name();
    content.caption = caption;
    Platform::SocialNetworkSdk::Instance().FeedShare(content, [](const Platform::SocialNetworkSdk::ShareResult& r) {
        // Cancelling is tested first, since a cancelled share may carry no post id either and
        // would then be logged as a success.
        if (r.cancelled || !r.error.empty()) Platform::LogInfo("FeedShare Error: " + r.error);
        else if (r.postId.empty()) Platform::LogInfo("FeedShare success!");
        else Platform::LogInfo("Share post id = " + r.postId);
    });
}

void EndOfChapter::OnYesClickEvent() {
    // A second pass would overwrite the two stored ids and leave the first pair of listeners with
    // no way to be removed.
    if (IsWaitingForVideo()) return;
    PlayClick();
    auto& mediation = MediationManager::Instance();
    Platform::Handle<EndOfChapter> self(this);
    // Subscribed before the video is asked for, so an event raised during that call is not missed.
    // If no video starts, both subscriptions are taken back and the player is told.
    watchedId_ = mediation.OnRewardedVideoWatchedCompletely.Subscribe([self] {
        if (self) self->OnVideoWatchedCompletely();
    });
    closedId_ = mediation.OnRewardedVideoClosed.Subscribe([self] {
        if (self) self->OnVideoClosed();
    });
    if (mediation.ShowRewardedVideo()) {
        Track("rewardVideo_start");
        return;
    }
    Unsubscribe();
    if (auto* popup = UI::PopupScreen::Instance.Get())
        popup->DisplayPopupShow(Localize("NO_VIDEO_ADS_TITLE"), Localize("NO_VIDEO_ADS_BODY"), this, true, true);
}

// An id of 0 means not subscribed, so calling this again does no harm. When the mediation manager
// no longer exists the ids are just cleared, as asking for its instance here could create it anew.
void EndOfChapter::Unsubscribe() {
    if (!MediationManager::Exists()) {
        watchedId_ = closedId_ = 0;
        return;
    }
    auto& mediation = MediationManager::Instance();
    if (watchedId_) mediation.OnRewardedVideoWatchedCompletely.Unsubscribe(watchedId_);
    if (closedId_) mediation.OnRewardedVideoClosed.Unsubscribe(closedId_);
    watchedId_ = closedId_ = 0;
}

// Both listeners go at once, so the close event that follows a finished video does not reach
// OnVideoClosed, which would leave the panel before the reward is answered.
void EndOfChapter::OnVideoWatchedCompletely() {
    Unsubscribe();
    RequestReward();
    Track("rewardVideo_completed");
}

// Reached when the video closes before it was reported as watched to the end. No reward is
// requested, yet the player still goes on.
void EndOfChapter::OnVideoClosed() {
    Unsubscribe();
    LoadNextChapter();
    ShowPanel(false);
    Track("rewardVideo_closed");
}

void EndOfChapter::RequestReward() {
    auto request = std::make_shared<Api::CSRequestHelper>(Api::RestApi::GetAPI_AddPAForRewardedVideo(), "GET");
    if (GameManager::Instance && GameManager::Instance->gameData)
        request->Headers = GameManager::Instance->gameData->buildAuthDict();
    // The grant is made once however often a lost answer makes the engine ask again.
    request->MakeIdempotent();
    Platform::Handle<EndOfChapter> self(this);
    Api::ClientServerManager::SendServerCall<AddPARewardedVideoResponse::RootObject>(
        request,
        std::function<void(const AddPARewardedVideoResponse::RootObject&)>(
            [self](const AddPARewardedVideoResponse::RootObject& r) {
                GameManager* gm = GameManager::Instance.Get();
                // A logged-out answer ends here before errors are looked at. In both cases the
                // panel stays up and its buttons still lead on.
                if (gm && gm->Response_IsLoggedOut(r)) return;
                if (GameManager::Response_HasErrors(r)) {
                    if (gm) gm->Response_ShowErrors("GetAPI_AddPAForRewardedVideo", r, true);
                    return;
                }
                // The session and its avatar and ads parts are each optional, so only what the
                // answer carries is updated.
                if (gm && r.session) {
                    if (r.session->avatar)
                        gm->getGameData().UpdateEnergyInfo(r.session->avatar->energy_daily,
                                                           r.session->avatar->energy_premium, r.session->avatar->coins);
                    if (r.session->ads) gm->UpdateSessionAdsData(*r.session->ads);
                }
                auto* popup = UI::PopupScreen::Instance.Get();
                // Goes on whichever popup button was pressed, as the argument is ignored. Without
                // a popup it is called directly, so the player is not held on the panel.
                auto goOn = [self](int) {
                    if (!self) return;
                    self->LoadNextChapter();
                    self->ShowPanel(false);
                };
                if (popup)
                    // After the story's last chapter there is no next one to go on to.
                    popup->DisplayPopupShow(
                        Localize("END_OF_CHAPTER"),
                        Localize(self && self->nextChapterValue == -1 ? "END_OF_CHAPTER_REWARD_AWARDED_LAST"
                                                                      : "END_OF_CHAPTER_REWARD_AWARDED"),
                        std::function<void(int)>(goOn), true, true);
                else goOn(UI::PopupScreen::DIALOG_OK);
            }),
        true, false);
}

// Hiding the panel would not stop the delayed showing, so that is cancelled first. The parameters
// follow the order ChapterTitleScreen::OnScreenInit reads: id, slug, title. With -1 the chapter
// list opens instead.
void EndOfChapter::LoadNextChapter() {
    Platform::Scheduler::Instance().CancelInvoke(this, INVOKE_SHOW_AGAIN);
    if (nextChapterValue != -1) {
        CustomScreen* title = ChapterTitleScreen::instance.Get();
        ReplaceTop(title, {std::to_string(nextChapterValue), nextChapterValue_Slug, nextChapterValue_Title});
    } else {
        ReplaceTop(chaptersListScreen.Get(), {"1"});
    }
}

// Without an installed hook the event is written to the log.
void EndOfChapter::Track(const std::string& name) {
    if (trackContentEvent) trackContentEvent(name, ANALYTICS_DETAIL);
    else Platform::LogInfo("analytics: " + name + " (" + ANALYTICS_DETAIL + ")");
}

// Covers the same parts that Bind looks up, so a part added there needs a line here too.
void EndOfChapter::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(imgDlgBackground);
    remap.Fix(rewardText);
    remap.Fix(rewardButton);
    remap.Fix(timeStampText);
    remap.Fix(chapterNum);
    remap.Fix(chapName);
    remap.Fix(btnListOfChapters);
    remap.Fix(btnHome);
    remap.Fix(btnShare);
}

}  // namespace Quillora::GamePlay

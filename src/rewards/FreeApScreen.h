#pragma once

#include <optional>
#include <string>

#include "app/CustomScreen.h"
#include "app/PopupCallbackReceiver.h"
#include "platform/core/GameObject.h"
#include "rewards/CalendarResponse.h"
#include "rewards/GetNewFreePaList.h"
#include "rewards/RewardAnimation.h"
#include "rewards/RewardedVideoOffer.h"

namespace Platform {
class Image;
class Text;
class Button;
}  // namespace Platform

namespace Quillora::UI {

// The free-energy screen: the daily calendar chest (a countdown to the next claim, and a
// video for a larger amount), the day's energy packs (one rewarded video each) and the coins
// chest (a video once its countdown has run out). Every reward ends in the chest animation.
// It also tells the rest of the app whether to show the reward dot: until it has been opened
// today.
//
// Layout "FreeApScreen":
//   Topbar/BtnClose, Topbar/Title
//   Scroll/Viewport/Content                          bannerAdParent
//     Calendar/ImgReward, /RewardName, /RewardAmount, /Timer, /BtnClaim, /BtnDays
//     FreePa/Packs                                   newFreePaRewardParent
//     Coins/Timer, Coins/BtnOpen
//   PanelDays/Card/Days (calendarRewardParent), PanelDays/Card/BtnClose
//   RewardAnimation                                  rewardAnimation (see RewardAnimation)
//   Templates/CalendarDay, CalendarDayGrey, NewFreePaReward, RandomRewardView
class FreeApScreen : public Platform::ComponentT<FreeApScreen, CustomScreen> {
public:
    static constexpr const char* LAYOUT_NAME = "FreeApScreen";
    static constexpr const char* OPEN_FPA_KEY = "_open_fpa";
    static constexpr const char* CALENDAR_SPRITE = "Default/5";
    static constexpr const char* PACK_PREFIX = "NewFreePaReward";
    static constexpr int BANNER_SIBLING_INDEX = 4;

    static inline Platform::Handle<FreeApScreen> instance;

    // Builds the screen from its layout as a child of `parent` at `siblingIndex` (-1: last),
    // hidden.
    static FreeApScreen* Create(Platform::GameObject* parent, int siblingIndex = -1);

    // True until the screen has been opened today (read by the home screen, the left panel
    // and the top bar).
    static bool ShowNotification();
    // "07:05:09"; whole days are dropped.
    static std::string TimeText(float seconds);

    // --- state ---
    std::optional<CalendarResponse::Payload> calendarPayload;
    bool isCalendarChestLoaded = false;
    float calendarTimer = 0;
    std::optional<GetNewFreePaList::RootObject> jsonNewFreePa;
    bool isCoinsChestLoaded = false;
    float coinstChestTimer = 0;

    Platform::Handle<Platform::Text> txtCalendarRewardName;
    Platform::Handle<Platform::Text> txtCalendarRewardAmount;
    Platform::Handle<Platform::Text> txtCalendarTimer;
    Platform::Handle<Platform::Text> coinsChestTimerText;
    Platform::Handle<Platform::Image> imgCalendarReward;
    Platform::Handle<Platform::GameObject> calendarRewardParent;
    Platform::Handle<Platform::GameObject> newFreePaRewardParent;
    Platform::Handle<RewardAnimation> rewardAnimation;
    Platform::Handle<Platform::GameObject> panelDays;
    Platform::Handle<Platform::GameObject> bannerAdParent;
    Platform::Handle<Platform::GameObject> calendarDayTemplate;
    Platform::Handle<Platform::GameObject> calendarDayGreyTemplate;
    Platform::Handle<Platform::GameObject> newFreePaTemplate;

    bool HasOpenAnim() override { return true; }
    bool HasCloseAnim() override { return true; }

    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void OnScreenClose() override;

    // Loads the calendar (unless loaded) and the free-energy packs.
    void LoadChestRewards();
    // On every game-data load (subscribed at creation): the calendar picture.
    void OnLoadGameData();

    void ClaimCalendarChestClickEvent();
    void OpenCoinsChestClickEvent();
    void CloseClickEvent();
    void OnCloseDaysPanelClickEvent();
    void OpenDaysPanelClickEvent();
    void OpenNewFreeAPCollect();

    bool IsWaitingForVideo() const { return video_.IsWaiting(); }

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Bind();
    void LoadCalendar();
    void OnCalendar(const CalendarResponse::RootObject& response);
    void LoadFreePaList();
    void OnFreePaList(const GetNewFreePaList::RootObject& response);
    void ConnectRewards(bool isVideoWatched);
    void CollectFreePa();
    void OpenCoinsChest();
    void RunRewardAnimation(RewardAnimation::Kind kind, int amount);
    void ShowNoVideoPopup();
    void Track(const std::string& name, const std::string& detail);

    RewardedVideoOffer video_;
    AppEvent::Id bannerLoadedId_ = 0;
    AppEvent::Id gameDataLoadedId_ = 0;
};

}  // namespace Quillora::UI

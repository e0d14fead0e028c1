/*
 * Builds the free-energy screen, keeps its two countdowns running, and turns taps into server
 * requests that grant energy or coins. Create loads the layout, Awake calls Bind and hides the
 * screen, and LoadChestRewards fetches the calendar and the packs. A claim passes its guards, goes
 * through video_ where a video is involved, sends a grant request and ends in RunRewardAnimation.
 * The loaded flags and timers are the shared state: the answers set them, Update counts the timers
 * down, and the click handlers refuse to act while a timer is above zero. Callbacks hold a Handle
 * to the screen and test it, since an answer may arrive after the screen is gone.
 */
#include "rewards/FreeApScreen.h"

#include <cmath>

#include "app/ActionEvents.h"
#include "app/AppComponents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/GameData.h"
#include "app/GameManager.h"
#include "app/LocalizeFallback.h"
#include "app/Placeholders.h"
#include "app/PopupScreen.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "rewards/CalendarRewardView.h"
#include "rewards/CoinsChestResponse.h"
#include "rewards/CrossPromoBanner.h"
#include "rewards/DeviceDate.h"
#include "rewards/MediationManager.h"
#include "rewards/NewFreePAView.h"
#include "rewards/PromoteGame.h"
#include "rewards/RandomChestResponse.h"
#include "rewards/RandomRewardView.h"
#include "rewards/RewardReplies.h"
#include "rewards/RewardsServices.h"

namespace Quillora::UI {

namespace {

constexpr const char* DETAIL_CALENDAR = "At Open Calendar Chest";
constexpr const char* DETAIL_FREE_PA = "At New FreeAP Collect";
constexpr const char* DETAIL_COINS = "At Open Coins Chest";

// Gives nullptr both when the path is not in the layout and when the object there lacks a T, so
// callers test the result or keep it in a handle that is tested before use.
template <class T>
T* Part(Platform::GameObject* root, const char* path) {
    auto* go = root->Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}

// The provider is optional: with none set there is no sprite, and OnLoadGameData then leaves the
// picture as it was.
Platform::SpritePtr Resource(const char* name) {
    const auto& provider = Platform::LayoutLoader::spriteProvider();
    return provider ? provider(name) : nullptr;
}

// The auth headers are read when the request is built, so each call must build a new request
// rather than keep one. Before the game data exists the request goes out without them.
std::shared_ptr<Api::CSRequestHelper> Request(std::string url, const char* method) {
    auto request = std::make_shared<Api::CSRequestHelper>(std::move(url), method);
    if (GameManager::Instance && GameManager::Instance->gameData)
        request->Headers = GameManager::Instance->gameData->buildAuthDict();
    return request;
}

// A request that grants: all its attempts carry one key, so a retry after a lost answer
// cannot grant twice.
std::shared_ptr<Api::CSRequestHelper> GrantRequest(std::string url, const char* method) {
    // The key is needed whatever the HTTP method: the daily reward is claimed with a GET that
    // still grants, while the packs and the coins chest use PUT.
    auto request = Request(std::move(url), method);
    request->MakeIdempotent();
    return request;
}

// 0 stands for "no game data yet"; the value goes straight into the calendar, daily reward and
// coins chest URLs.
int AvatarId() {
    return GameManager::Instance && GameManager::Instance->gameData ? GameManager::Instance->gameData->GetAvatarId()
                                                                    : 0;
}

}  // namespace

FreeApScreen* FreeApScreen::Create(Platform::GameObject* parent, int siblingIndex) {
    // Returns nullptr when the layout does not load, which is logged, or when there is no parent,
    // which is not. The component is added only once the tree hangs under its parent, and Awake
    // then hides the screen.
    RegisterAppComponents();
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
        return nullptr;
    }
    if (!parent) return nullptr;
    return parent->AddChild(std::move(built.root), siblingIndex)->AddComponent<FreeApScreen>();
}

bool FreeApScreen::ShowNotification() {
    auto& prefs = Platform::Preferences::Instance();
    // No stored date means the screen was never opened on this device, so the dot shows.
    if (!prefs.HasKey(OPEN_FPA_KEY)) return true;
    // A text that does not parse counts as the earliest date.
    const auto day = Helpers::DeviceDate::ParseDay(prefs.GetString(OPEN_FPA_KEY));
    // Compares whole local days, not elapsed hours. With "12/24/2026" stored, the dot stays off
    // for all of December 24, even if the screen was opened at 00:01, and returns on December 25.
    // A stored day later than today, after the clock was set back, also keeps it off.
    return !day || *day < Helpers::DeviceDate::DayOf(Helpers::DeviceDate::Now());
}

std::string FreeApScreen::TimeText(float seconds) {
    // The fraction is cut off and zero or less becomes 0. 25509.9 gives 25509: 7 hours (25200), 5
    // minutes (300) and 9 seconds, so "07:05:09". 90000 seconds are 25 hours and print as
    // "01:00:00".
    long total = seconds > 0 ? static_cast<long>(seconds) : 0;
    const long h = (total / 3600) % 24, m = (total / 60) % 60, s = total % 60;
    // The remainders keep each field to two digits, so the text takes 8 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", h, m, s);
    return text;
}

void FreeApScreen::Awake() {
    instance = this;
    // Comes first, because panelDays below is empty until Bind has found it.
    Bind();
    Platform::Handle<FreeApScreen> self(this);
    // Held for the whole life of the screen, open or closed, and released in OnDestroy; the banner
    // subscription lasts for one opening at most.
    gameDataLoadedId_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->OnLoadGameData();
    });
    if (panelDays) panelDays->SetActive(false);
    gameObject()->SetActive(false);
}

void FreeApScreen::OnDestroy() {
    video_.Detach();
    if (gameDataLoadedId_) ActionEvents::OnLoadGameData.Unsubscribe(gameDataLoadedId_);
    if (bannerLoadedId_) CrossPromoBanner::OnAdLoaded.Unsubscribe(bannerLoadedId_);
    // Cleared only if it still points here, so destroying an old screen does not wipe the handle
    // of a newer one.
    if (instance == this) instance.Reset();
}

// Paths must match the layout exactly. A missing text, image or panel just leaves its handle
// empty, and the code that uses it skips that part; a missing button is logged.
void FreeApScreen::Bind() {
    Platform::GameObject* go = gameObject();
    txtCalendarRewardName = Part<Platform::Text>(go, "Scroll/Viewport/Content/Calendar/RewardName");
    txtCalendarRewardAmount = Part<Platform::Text>(go, "Scroll/Viewport/Content/Calendar/RewardAmount/Text");
    txtCalendarTimer = Part<Platform::Text>(go, "Scroll/Viewport/Content/Calendar/BtnClaim/Timer/Text");
    coinsChestTimerText = Part<Platform::Text>(go, "Scroll/Viewport/Content/Coins/BtnOpen/Timer");
    imgCalendarReward = Part<Platform::Image>(go, "Scroll/Viewport/Content/Calendar/ImgReward");
    calendarRewardParent = go->Find("PanelDays/Card/Days");
    newFreePaRewardParent = go->Find("Scroll/Viewport/Content/FreePa/Packs");
    bannerAdParent = go->Find("Scroll/Viewport/Content");
    panelDays = go->Find("PanelDays");
    calendarDayTemplate = go->Find("Templates/CalendarDay");
    calendarDayGreyTemplate = go->Find("Templates/CalendarDayGrey");
    newFreePaTemplate = go->Find("Templates/NewFreePaReward");
    // The templates get their view, already bound, before anything is copied from them. OnCalendar
    // and OnFreePaList take the view from each copy and call Init at once, without a Bind of their
    // own.
    for (auto* t : {calendarDayTemplate.Get(), calendarDayGreyTemplate.Get()})
        if (t && !t->GetComponent<CalendarRewardView>()) t->AddComponent<CalendarRewardView>()->Bind();
    if (newFreePaTemplate && !newFreePaTemplate->GetComponent<NewFreePAView>())
        newFreePaTemplate->AddComponent<NewFreePAView>()->Bind();
    if (auto* rewardTemplate = go->Find("Templates/RandomRewardView")) {
        auto* view = rewardTemplate->AddComponent<RandomRewardView>();
        view->Bind();
        view->starsSprite = Resource("Rewards/energy");
        view->coinsSprite = Resource("Rewards/coins");
    }
    // Without this layer rewardAnimation stays empty, and RunRewardAnimation returns without doing
    // anything.
    if (auto* layer = go->Find("RewardAnimation")) {
        auto* anim = layer->AddComponent<RewardAnimation>();
        anim->Bind();
        anim->rewardTemplate = go->Find("Templates/RandomRewardView");
        rewardAnimation = anim;
        layer->SetActive(false);
    }

    Platform::Handle<FreeApScreen> self(this);
    // The raw pointer `go` is used only while Bind runs; the listener that outlives it captures
    // just the handle and the method. One missing button does not stop the others from being
    // connected.
    auto bind = [go, self](const char* path, void (FreeApScreen::*fn)()) {
        auto* button = Part<Platform::Button>(go, path);
        if (!button) {
            Platform::LogError(std::string("FreeApScreen layout lacks ") + path);
            return;
        }
        button->onClick.AddListener([self, fn] {
            if (self) (self.Get()->*fn)();
        });
    };
    bind("Topbar/BtnClose", &FreeApScreen::CloseClickEvent);
    bind("Scroll/Viewport/Content/Calendar/BtnClaim", &FreeApScreen::ClaimCalendarChestClickEvent);
    bind("Scroll/Viewport/Content/Calendar/BtnDays", &FreeApScreen::OpenDaysPanelClickEvent);
    bind("Scroll/Viewport/Content/Coins/BtnOpen", &FreeApScreen::OpenCoinsChestClickEvent);
    bind("PanelDays/Card/BtnClose", &FreeApScreen::OnCloseDaysPanelClickEvent);
}

void FreeApScreen::OnLoadGameData() {
    if (imgCalendarReward)
        if (auto sprite = Resource(CALENDAR_SPRITE)) imgCalendarReward->sprite = sprite;
}

// --- opening and closing ---

void FreeApScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    Track("free_pa", "");
    Platform::Handle<FreeApScreen> self(this);
    // Drops a subscription left from an earlier opening whose banner never reported, so that one
    // opening has one listener.
    if (bannerLoadedId_) CrossPromoBanner::OnAdLoaded.Unsubscribe(bannerLoadedId_);
    // Once: the banner shows the first time it reports its icon, then the screen lets go.
    bannerLoadedId_ = CrossPromoBanner::OnAdLoaded.Subscribe([self] {
        if (!self) return;
        CrossPromoBanner::OnAdLoaded.Unsubscribe(self->bannerLoadedId_);
        // Zero means "not subscribed": OnScreenClose, OnDestroy and the next OnScreenInit test it
        // before they unsubscribe.
        self->bannerLoadedId_ = 0;
        CrossPromoBanner::ShowAd();
    });
    // Asked for after subscribing, so a report that comes during the call itself is not missed.
    CrossPromoBanner::LoadAd(bannerAdParent.Get(), BANNER_SIBLING_INDEX);
    // This is the date ShowNotification compares with today; writing it turns the reward dot off
    // until the next local day.
    Platform::Preferences::Instance().SetString(OPEN_FPA_KEY,
                                                Helpers::DeviceDate::ShortDate(Helpers::DeviceDate::Now()));
    Platform::Preferences::Instance().Save();
}

void FreeApScreen::OnScreenClose() {
    CustomScreen::OnScreenClose();
    // If the banner has not reported yet, the listener goes before the advert is disposed of, so a
    // late report cannot call ShowAd on a closed screen.
    if (bannerLoadedId_) CrossPromoBanner::OnAdLoaded.Unsubscribe(bannerLoadedId_);
    bannerLoadedId_ = 0;
    CrossPromoBanner::DisposeAd();
    GameManager* gm = GameManager::Instance.Get();
    // The order of the tests matters: ShowInterstitial is reached only when the session data
    // switches this placement on, and the event is recorded only when it returns true.
    if (gm && gm->GetSessionAdsData() && gm->GetSessionAdsData()->interstitials.freepa &&
        MediationManager::Instance().ShowInterstitial())
        Track("interstitial", "At Free PA Screen");
    PromoteGame::DisplayPromoteDataIfEnabled();
}

void FreeApScreen::Update(float deltaTime) {
    if (isCalendarChestLoaded && txtCalendarTimer) {
        // The text is set before the frame time is taken off, and the last step may end below
        // zero: 0.010 less a frame of 0.016 leaves -0.006. The next frame then shows the ready
        // text, and the click handlers accept anything not above zero.
        if (calendarTimer > 0) {
            txtCalendarTimer->text = TimeText(calendarTimer);
            calendarTimer -= deltaTime;
        } else {
            txtCalendarTimer->text = Localize("COLLECT");
        }
    }
    // The coins countdown has its own flag, because a calendar answer may come without a coins
    // chest; until one arrives the button keeps its layout text.
    if (isCoinsChestLoaded && coinsChestTimerText) {
        if (coinstChestTimer > 0) {
            coinsChestTimerText->text = TimeText(coinstChestTimer);
            coinstChestTimer -= deltaTime;
        } else {
            coinsChestTimerText->text = Localize("WATCH_AD");
        }
    }
    if (Platform::Input::backKeyPressed()) {
        // An open message box answers the Back key itself, and the key belongs to the top screen.
        const bool popupOpen = PopupScreen::Instance && PopupScreen::Instance->PopupState();
        const bool onTop = BackStackManager::Exists() && BackStackManager::Instance().PeekScene() == this;
        if (!popupOpen && onTop) CloseClickEvent();
    }
}

void FreeApScreen::CloseClickEvent() {
    ButtonSound::Play();
    // Pops whatever scene is on top, which is why the Back key branch in Update first checks that
    // this screen is the top one.
    BackStackManager::Instance().PopScene();
}

void FreeApScreen::OpenDaysPanelClickEvent() {
    ButtonSound::Play();
    // Only shows the panel; its day cells were already built by OnCalendar.
    if (panelDays) panelDays->SetActive(true);
}

void FreeApScreen::OnCloseDaysPanelClickEvent() {
    if (panelDays) panelDays->SetActive(false);
}

// --- loading ---

void FreeApScreen::LoadChestRewards() {
    // A loaded calendar is not fetched again, since its countdown runs on locally;
    // RunRewardAnimation clears the flag when a new one is needed. The packs have no such flag and
    // are fetched on each call.
    if (!isCalendarChestLoaded) LoadCalendar();
    LoadFreePaList();
}

void FreeApScreen::LoadCalendar() {
    Platform::Handle<FreeApScreen> self(this);
    Api::ClientServerManager::SendServerCall<CalendarResponse::RootObject>(
        Request(Api::RestApi::GetAPI_GetCalendarData(AvatarId()), "GET"),
        std::function<void(const CalendarResponse::RootObject&)>([self](const CalendarResponse::RootObject& r) {
            // Done before the handle is tested, so the loading panel goes away even if the screen
            // was destroyed while waiting. The other reply handlers keep the same order.
            RewardReplies::HideLoading();
            if (self) self->OnCalendar(r);
        }),
        true, false);
}

void FreeApScreen::OnCalendar(const CalendarResponse::RootObject& response) {
    // A refused answer changes nothing: the flag keeps its value, so after a failed first load the
    // claim button stays inert and LoadChestRewards will ask again.
    if (!RewardReplies::Accept(response, "GetAPI_GetCalendarData")) return;
    calendarPayload = response.payload;
    calendarTimer = static_cast<float>(response.payload.timer);
    if (txtCalendarRewardName) txtCalendarRewardName->text = response.payload.current.name;
    if (txtCalendarRewardAmount) txtCalendarRewardAmount->text = std::to_string(response.payload.current.reward);
    if (calendarRewardParent) {
        // The old cells are removed first, as this also runs after each energy reward and the days
        // would otherwise pile up.
        for (const auto& child : calendarRewardParent->children()) Platform::GameObject::Destroy(child.get());
        for (const auto& day : response.payload.calendar) {
            Platform::GameObject* templ = day.completed ? calendarDayGreyTemplate.Get() : calendarDayTemplate.Get();
            if (!templ) continue;
            auto* view = Platform::GameObject::Instantiate(*templ, calendarRewardParent.Get());
            view->transform.localScale = {1, 1, 1};
            view->transform.anchoredPosition = {0, 0};
            view->SetActive(true);
            if (auto* c = view->GetComponent<CalendarRewardView>()) c->Init(day.name, day.reward);
        }
    }
    // From here on Update shows the countdown and the claim button responds.
    isCalendarChestLoaded = true;
    // The coins chest's countdown travels with the calendar.
    if (response.payload.coins_chest) {
        // When the answer has no coins chest, the flag and timer from an earlier answer stay as
        // they are.
        isCoinsChestLoaded = true;
        coinstChestTimer = static_cast<float>(response.payload.coins_chest->timer);
    }
}

void FreeApScreen::LoadFreePaList() {
    Platform::Handle<FreeApScreen> self(this);
    // Takes the raw text and parses it here, which keeps two failures apart: text that does not
    // parse leads to the retry box, while a parsed answer that reports an error is left to Accept
    // in OnFreePaList.
    Api::ClientServerManager::SendServerCall(Request(Api::RestApi::GetAPI_GetNewFreePaList(), "GET"),
                                             Api::ClientServerManager::TextCallback([self](const std::string& text) {
                                                 RewardReplies::HideLoading();
                                                 if (!self) return;
                                                 GetNewFreePaList::RootObject list;
                                                 if (!Api::ClientServerManager::ParseResponse(text, list)) {
                                                     // An answer that does not parse at all: the network box, whose
                                                     // retry loads again.
                                                     if (GameManager::Instance)
                                                         GameManager::Instance->Response_ErrorRetry(0, [self] {
                                                             if (self) self->LoadFreePaList();
                                                         });
                                                     return;
                                                 }
                                                 self->OnFreePaList(list);
                                             }),
                                             true, false);
}

void FreeApScreen::OnFreePaList(const GetNewFreePaList::RootObject& response) {
    if (!RewardReplies::Accept(response, "GetAPI_GetNewFreePaList")) return;
    jsonNewFreePa = response;
    if (!newFreePaRewardParent || !newFreePaTemplate) return;
    for (const auto& child : newFreePaRewardParent->children())
        if (child->name().rfind(PACK_PREFIX, 0) == 0) Platform::GameObject::Destroy(child.get());
    Platform::Handle<FreeApScreen> self(this);
    for (const auto& pack : response.payload) {
        auto* view = Platform::GameObject::Instantiate(*newFreePaTemplate, newFreePaRewardParent.Get());
        view->transform.localScale = {1, 1, 1};
        view->transform.anchoredPosition = {0, 0};
        view->SetActive(true);
        if (auto* c = view->GetComponent<NewFreePAView>()) {
            // Every pack gets the same handler, which does not say which pack was tapped; the
            // request in CollectFreePa names none either.
            c->onCollect = [self] {
                if (self) self->OpenNewFreeAPCollect();
            };
            c->Init(pack);
        }
    }
}

// --- the calendar chest ---

void FreeApScreen::ClaimCalendarChestClickEvent() {
    // The payload is needed as well as the flag, because the offer text below quotes its
    // rewardVideo amount.
    if (!isCalendarChestLoaded || calendarTimer > 0 || !calendarPayload) return;
    // Ignores further taps while a video is pending or the previous reward is still being
    // animated.
    if (video_.IsWaiting() || (rewardAnimation && rewardAnimation->IsPlaying())) return;
    ButtonSound::Play();
    // With no video ready the player is not asked anything and gets the plain reward at once.
    if (!MediationManager::Instance().IsRewardedVideoAvailable()) {
        ConnectRewards(false);
        Track("open_calendar_reward_chest", "[\"rewardVideo\":false]");
        return;
    }
    auto* popup = PopupScreen::Instance.Get();
    const std::string text = Localization::Placeholders::Replace(Localize("WATCH_REWARD_VIDEO_TEXT"), "amount",
                                                                 std::to_string(calendarPayload->rewardVideo));
    Platform::Handle<FreeApScreen> self(this);
    auto answer = [self](int option) {
        if (!self) return;
        // Any answer but OK still claims the chest, only without the video amount.
        if (option != PopupScreen::DIALOG_OK) {
            self->ConnectRewards(false);
            self->Track("open_calendar_reward_chest", "[\"rewardVideo\":false]");
            return;
        }
        // The claim marked as watched is sent only from this callback. When Start succeeds nothing
        // is claimed here, so one tap does not send both kinds of claim.
        const bool started = self->video_.Start(RewardedVideoOffer::PLACEMENT_CALENDAR, DETAIL_CALENDAR, [self] {
            if (self) self->ConnectRewards(true);
        });
        // A video that cannot start after all: the plain claim, as when none was available.
        if (!started) self->ConnectRewards(false);
        self->Track("open_calendar_reward_chest", started ? "[\"rewardVideo\":true]" : "[\"rewardVideo\":false]");
    };
    if (popup) popup->DisplayPopupShow(Localize("WATCH_VIDEO"), text, std::function<void(int)>(answer), false, false);
    else answer(PopupScreen::DIALOG_NO);
}

// isVideoWatched travels in the URL, and the amount shown comes from the server's answer rather
// than from the calendar payload. The next countdown is fetched when the energy animation ends.
void FreeApScreen::ConnectRewards(bool isVideoWatched) {
    RewardReplies::ShowLoading();
    Platform::Handle<FreeApScreen> self(this);
    Api::ClientServerManager::SendServerCall<RandomChestResponse::Open::RootObject>(
        GrantRequest(Api::RestApi::getAPI_openDailyReward(AvatarId(), isVideoWatched), "GET"),
        std::function<void(const RandomChestResponse::Open::RootObject&)>(
            [self](const RandomChestResponse::Open::RootObject& r) {
                RewardReplies::HideLoading();
                if (!RewardReplies::Accept(r, "getAPI_openDailyReward")) return;
                if (self) self->RunRewardAnimation(RewardAnimation::Kind::Energy, r.payload.energy);
            }),
        true, false);
    Track("show_ad", "At Daily Reward Chest Open (Video).");
}

// --- the free-energy packs ---

void FreeApScreen::OpenNewFreeAPCollect() {
    if (video_.IsWaiting()) return;
    Platform::Handle<FreeApScreen> self(this);
    // Unlike the calendar chest, a pack has no reward without a video: if none starts, the player
    // sees a message and no grant request is sent.
    if (!video_.Start(RewardedVideoOffer::PLACEMENT_FREE_PA, DETAIL_FREE_PA, [self] {
            if (self) self->CollectFreePa();
        }))
        ShowNoVideoPopup();
    Track("open_freeap_collect", "");
}

void FreeApScreen::CollectFreePa() {
    Platform::Handle<FreeApScreen> self(this);
    Api::ClientServerManager::SendServerCall<RandomChestResponse::Open::RootObject>(
        GrantRequest(Api::RestApi::PutAPI_GetNewFreePaList(), "PUT"),
        std::function<void(const RandomChestResponse::Open::RootObject&)>(
            [self](const RandomChestResponse::Open::RootObject& r) {
                RewardReplies::HideLoading();
                if (!RewardReplies::Accept(r, "PutAPI_GetNewFreePaList") || !self) return;
                // Fetches the packs again so that their state comes from the server, and does not
                // wait for the animation to finish.
                self->LoadFreePaList();
                self->RunRewardAnimation(RewardAnimation::Kind::Energy, r.payload.reward);
            }),
        true, false);
    Track("show_ad", "FreeAP New");
}

// --- the coins chest ---

void FreeApScreen::OpenCoinsChestClickEvent() {
    // Both the flag and the timer come from the calendar answer, so this button does nothing until
    // that has arrived with a coins chest.
    if (!isCoinsChestLoaded || coinstChestTimer > 0 || video_.IsWaiting()) return;
    ButtonSound::Play();
    Platform::Handle<FreeApScreen> self(this);
    if (!video_.Start(RewardedVideoOffer::PLACEMENT_COINS, DETAIL_COINS, [self] {
            if (self) self->OpenCoinsChest();
        }))
        ShowNoVideoPopup();
    Track("open_coins_chest", "");
}

void FreeApScreen::OpenCoinsChest() {
    Platform::Handle<FreeApScreen> self(this);
    Api::ClientServerManager::SendServerCall<CoinsChestResponse::Open::RootObject>(
        GrantRequest(Api::RestApi::GetAPI_GetCoinsChest(AvatarId()), "PUT"),
        std::function<void(const CoinsChestResponse::Open::RootObject&)>(
            [self](const CoinsChestResponse::Open::RootObject& r) {
                RewardReplies::HideLoading();
                if (!RewardReplies::Accept(r, "GetAPI_GetCoinsChest") || !self) return;
                // The chest's next countdown, so that the button does not offer a chest the
                // server would refuse.
                self->coinstChestTimer = static_cast<float>(r.payload.timer);
                // A coins animation does not reload the calendar when it ends, so the timer set
                // above is the only update the countdown gets after opening the chest.
                self->RunRewardAnimation(RewardAnimation::Kind::Coins, r.payload.reward);
            }),
        true, false);
    Track("show_ad", "At Coins Chest Open (Video).");
}

// --- shared ---

void FreeApScreen::RunRewardAnimation(RewardAnimation::Kind kind, int amount) {
    if (!rewardAnimation) return;
    Platform::Handle<FreeApScreen> self(this);
    rewardAnimation->Play(kind, amount, [self, kind] {
        // An energy reward restarts the calendar's countdown from the server's value.
        if (!self || kind != RewardAnimation::Kind::Energy) return;
        // Clearing the flag freezes the old countdown and blocks another claim until the new
        // calendar is in. If that load fails, the flag stays false and the next LoadChestRewards
        // tries again.
        self->isCalendarChestLoaded = false;
        self->LoadCalendar();
    });
}

void FreeApScreen::ShowNoVideoPopup() {
    // The message needs no answer, hence the null callback; without a message box the tap simply
    // has no visible result.
    if (auto* popup = PopupScreen::Instance.Get())
        popup->DisplayPopupShow(Localize("NO_VIDEO_ADS_TITLE"), Localize("NO_VIDEO_ADS_BODY"), nullptr, true, false);
}

void FreeApScreen::Track(const std::string& name, const std::string& detail) {
    RewardsServices::Get().TrackContentEvent(name, detail);
}

void FreeApScreen::RemapReferences(const Platform::ReferenceRemap& remap) {
    // The base class fixes its own references first. Every layout handle of this class is listed
    // below, and a newly added one needs its own line here.
    CustomScreen::RemapReferences(remap);
    remap.Fix(txtCalendarRewardName);
    remap.Fix(txtCalendarRewardAmount);
    remap.Fix(txtCalendarTimer);
    remap.Fix(coinsChestTimerText);
    remap.Fix(imgCalendarReward);
    remap.Fix(calendarRewardParent);
    remap.Fix(newFreePaRewardParent);
    remap.Fix(rewardAnimation);
    remap.Fix(panelDays);
    remap.Fix(bannerAdParent);
    remap.Fix(calendarDayTemplate);
    remap.Fix(calendarDayGreyTemplate);
    remap.Fix(newFreePaTemplate);
}

}  // namespace Quillora::UI

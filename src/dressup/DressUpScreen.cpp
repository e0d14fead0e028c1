/*
 * Runs a visit to the dress-up shop: loading, choosing categories, buying and wearing items,
 * zooming the avatar and saving on close. Opening starts a new visit number and, after a short
 * delay, three requests; when the three are done the worn outfit is fetched, and its answer sets
 * isDataLoaded, which lets item, category and arrow taps through. Changes go to the outfit lists
 * first, and the avatar and the cards are then redrawn from them. Server answers carry the visit
 * they were asked in, so a late one does not touch a newer visit.
 */
#include "dressup/DressUpScreen.h"

#include <set>

#include "app/AppComponents.h"
#include "app/BackStackManager.h"
#include "app/ButtonSound.h"
#include "app/GameManager.h"
#include "app/InfoPanel.h"
#include "app/LoadingPanel.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "cache/AssetCache.h"
#include "dressup/ButtonCloth.h"
#include "dressup/DressUpPopupScreen.h"
#include "dressup/DressUpZoomButton.h"
#include "net/ClientServerManager.h"
#include "net/RestApi.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "rewards/MediationManager.h"

namespace Assets::Scripts::DressUp {

using Quillora::GameManager;
using Quillora::Localize;
namespace Api = Quillora::Api;

namespace {

constexpr float FADE_SECONDS = 0.2f;
constexpr const char* FADE_INVOKE = "FadeItemPanel";

// Sends one shop request; the answer reaches `onOk` only when it belongs to this visit, the
// session goes on and the server reported no error (errors are shown under `header`, and OK
// returns to the home screen). A purchase is idempotent: all its attempts carry one key.
template <class T>
void Call(DressUpScreen* screen, int visit, std::string uri, std::string method, std::string body, std::string header,
          std::function<void(DressUpScreen&, const T&)> onOk, bool staleIsFine = false, bool idempotent = false) {
    // Without a game manager there is no login data to send, so the request is not made and onOk
    // is not called.
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    auto request = std::make_shared<Api::CSRequestHelper>(std::move(uri), std::move(method));
    request->Headers = gm->gameData->buildAuthDict();
    request->BodyString = std::move(body);
    if (idempotent) request->MakeIdempotent();
    // The answer may come after the screen is destroyed, so the callback holds a handle and not
    // the raw pointer.
    Platform::Handle<DressUpScreen> self(screen);
    Api::ClientServerManager::SendServerCall<T>(
        request, std::function<void(const T&)>([self, visit, header, onOk, staleIsFine](const T& root) {
            auto* gm = GameManager::Instance.Get();
            // Logout and server errors are handled before the visit is compared, so they reach the
            // player even when the answer itself belongs to an earlier visit.
            if (!gm || gm->Response_IsLoggedOut(root)) return;
            if (GameManager::Response_HasErrors(root)) {
                gm->Response_ShowErrors(header, root, true);
                return;
            }
            // A request made in visit 3 and answered after the screen was reopened as visit 4 is
            // dropped here. With staleIsFine the screen merely has to exist still.
            if (!self || (!staleIsFine && self->VisitNumber() != visit)) return;
            onOk(*self, root);
        }),
        true, false);
}

template <class Root>
void CopySession(const Root& root) {
    // Copies the balances and ad settings that came with an answer into the shared game data.
    // Session, avatar and ads may each be absent, and an absent part leaves the old values alone.
    // Read-outs are not redrawn here, so RefreshBalances has to follow.
    auto* gm = GameManager::Instance.Get();
    if (!gm || !root.session) return;
    if (const auto& a = root.session->avatar)
        gm->gameData->UpdateEnergyInfo(a->energy_daily, a->energy_premium, a->coins);
    if (root.session->ads) gm->UpdateSessionAdsData(*root.session->ads);
}

}  // namespace

DressUpScreen* DressUpScreen::Create(Platform::GameObject* parent, int siblingIndex,
                                     Platform::GameObject* popupParent) {
    // Returns null when there is no parent or the layout fails to load; the second case is logged.
    // The price popup is shared, so it is created just when none exists yet and a parent for it
    // was given.
    if (!parent) return nullptr;
    Quillora::RegisterAppComponents();
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
        return nullptr;
    }
    auto* go = parent->AddChild(std::move(built.root), siblingIndex);
    auto* screen = go->AddComponent<DressUpScreen>();
    if (popupParent && !DressUpPopupScreen::instance) DressUpPopupScreen::Create(popupParent);
    return screen;
}

void DressUpScreen::Awake() {
    // The first screen to wake becomes the shared instance; a later one still binds its own parts
    // but does not replace it. OnDestroy matches this by clearing the instance only if it is this
    // screen.
    if (!instance) instance = this;
    Bind();
    gameObject()->SetActive(false);
}

void DressUpScreen::OnDestroy() {
    // The video events belong to the mediation manager, which can outlive this screen, so the
    // subscriptions are taken back here.
    DetachVideoHandlers();
    if (instance == this) instance.Reset();
    Platform::Scheduler::Instance().CancelInvoke(this);
}

void DressUpScreen::Bind() {
    auto* root = gameObject();
    canvasGroup = root->GetComponent<Platform::CanvasGroup>();
    clothItemsCanvasGroup = Quillora::UI::FindPart<Platform::CanvasGroup>(root, "ItemPanel");
    headerText = Quillora::UI::FindPart<Platform::Text>(root, "ItemPanel/Header");
    // The card component is put on the template before the pool receives it, so that copies carry
    // it too. The check keeps a template that already has one from getting a second.
    if (auto* cardTemplate = root->Find("Templates/ButtonCloth"))
        if (!cardTemplate->GetComponent<ButtonCloth>()) cardTemplate->AddComponent<ButtonCloth>();
    pool.AddTemplate(root->Find("Templates/ButtonItemCategory"), 10);
    pool.AddTemplate(root->Find("Templates/ButtonCloth"), 12);
    pool.AddTemplate(root->Find("Templates/BodyElement"), 10);
    categoryBar.Bind(this, root);
    itemGrid.Bind(this, root);
    avatar.Bind(this, root);

    // The click and press handlers below can be called later than this screen lives, so each tests
    // a handle first.
    Platform::Handle<DressUpScreen> self(this);
    Quillora::UI::BindClick(root, "TopBar/BtnClose", [self] {
        if (self) self->CloseClickEvent();
    });
    Quillora::UI::BindClick(root, "AvatarStage/Avatar", [self] {
        if (self) self->OnAvatarClick();
    });
    // The helper is used only inside Bind and may capture by reference, but the press and release
    // handlers it stores outlive Bind and therefore copy the handle and the direction. A layout
    // without the named button just goes without it.
    auto zoom = [&](const char* path, bool in) {
        auto* go = root->Find(path);
        if (!go) return;
        auto* z = go->AddComponent<DressUpZoomButton>();
        z->onPress = [self, in] {
            if (self) in ? self->ButtonZoomIn() : self->ButtonZoomOut();
        };
        z->onRelease = [self] {
            if (self) self->ButtonZoomReleased();
        };
    };
    zoom("ZoomButtons/BtnZoomIn", true);
    zoom("ZoomButtons/BtnZoomOut", false);
    // Both hooks are static and an installed one is kept, so whoever sets them first decides. The
    // popup takes over the card's function, which keeps the currency shown in the two places the
    // same.
    if (!ButtonCloth::isCoinsEnabled)
        ButtonCloth::isCoinsEnabled = [] { return services && services->IsCoinsEnabled(); };
    if (!DressUpPopupScreen::isCoinsEnabled) DressUpPopupScreen::isCoinsEnabled = ButtonCloth::isCoinsEnabled;
}

int DressUpScreen::VisitNumber() const { return visit_; }

// --- opening and loading ------------------------------------------------------------------

void DressUpScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    CustomScreen::OnScreenInit(parameters);
    // Comes before the zoom positions are recorded: it places the avatar for the present canvas,
    // and that place is what gets recorded as the full view.
    ApplyOrientation();
    if (!wasInit) {
        wasInit = true;
        avatar.RecordZoomPositions();
    }
    ResetData();
    downloadCnt = 0;
    isDataLoaded = false;
    // -1 stands for the outfit tab, and LoadCurrentAvatar opens that tab when it finds this value.
    current_category_id = -1;
    outfit.itemsOwned.clear();
    outfit.currentBodies.clear();
    outfit.currentClothes.clear();
    // From here on, answers to the previous visit's requests are ignored. Otherwise they would add
    // to downloadCnt and to the lists just emptied.
    ++visit_;
    // Purchases of the last visit have their answers dropped, so nothing else would take their ids
    // out, and those items could not be tapped again.
    buying_.clear();
    RefreshBalances();
    // Reopening within the delay must lead to one set of requests, not two.
    Platform::Scheduler::Instance().CancelInvoke(this, LOAD_INVOKE);
    Platform::Handle<DressUpScreen> self(this);
    Platform::Scheduler::Instance().Invoke(this, LOAD_INVOKE, LOAD_DELAY, [self] {
        if (self) self->SendPreliminaryRequests();
    });
}

void DressUpScreen::ResetData() {
    // Empties the three views and gives their objects back; the outfit's lists are left to the
    // caller.
    itemGrid.Clear();
    categoryBar.Clear();
    avatar.Clear();
}

void DressUpScreen::SendPreliminaryRequests() {
    // The three answers may come in any order, and each leads to one CountDownload. The categories
    // count only after their button pictures have loaded as well, so the bar is not built before
    // its icons are there.
    const int visit = visit_;
    Quillora::UI::LoadingPanel::ShowIfPresent(true);
    Call<DressUpItemsAllShop::RootObject>(this, visit, Api::RestApi::getAPI_DressUp_ItemsAllShop(), "GET", "",
                                          "getAPI_DressUp_ItemsAllShop", [](DressUpScreen& s, const auto& root) {
                                              s.outfit.itemsAllShop = root;
                                              s.CountDownload();
                                          });
    Call<DressUpCategoriesAllShop::RootObject>(this, visit, Api::RestApi::getAPI_DressUp_CategoriesAllShop(), "GET", "",
                                               "getAPI_DressUp_CategoriesAllShop",
                                               [](DressUpScreen& s, const auto& root) {
                                                   s.outfit.categoriesAll = root;
                                                   s.LoadCategoriesImages();
                                               });
    Call<DressUpItemsAlreadyBought::RootObject>(this, visit, Api::RestApi::getAPI_DressUp_ItemsAlreadyBuy(), "GET", "",
                                                "getAPI_DressUp_ItemsAlreadyBuy",
                                                [](DressUpScreen& s, const auto& root) {
                                                    Quillora::UI::LoadingPanel::ShowIfPresent(false);
                                                    for (const auto& d : root.payload.dressing)
                                                        s.outfit.itemsOwned.push_back(d.id);
                                                    s.CountDownload();
                                                });
}

void DressUpScreen::LoadCategoriesImages() {
    auto* cache = Quillora::Helpers::AssetCache::Instance.Get();
    if (!cache) return;
    Quillora::UI::LoadingPanel::ShowIfPresent(true);
    std::map<std::string, Quillora::Helpers::Asset> files;
    std::set<std::string> urls;
    auto add = [&](const std::vector<DressUpOutfit::Category>& list, const std::string& prefix) {
        for (const auto& c : list) {
            // A URL that was already listed is skipped, so each picture is requested once. Bodies
            // are added first, so an icon shared by a body and a cloth category is stored under
            // the body's name.
            if (c.icon.empty() || !urls.insert(c.icon).second) continue;
            Quillora::Helpers::Asset a;
            a.srcUrl = c.icon;
            a.isExpirable = false;
            // A body category named HAIR is stored as icon_body_dressup_HAIR; the prefix keeps it
            // apart from a cloth category of the same name.
            a.forceLocalFileName = prefix + c.name;
            files[c.icon] = a;
        }
    };
    add(outfit.Bodies(), "icon_body_dressup_");
    add(outfit.Clothes(), "icon_cloth_dressup_");
    Platform::Handle<DressUpScreen> self(this);
    const int visit = visit_;
    cache->EnqueueResAndWait(files, [self, visit](bool ok) {
        // The visit is compared here because this callback does not pass through Call, which does
        // it for server requests.
        if (!self || self->visit_ != visit) return;
        if (ok) {
            self->CountDownload();
            return;
        }
        // A failure does not count, so the screen waits until a retry succeeds. The retry compares
        // the visit again, because the player may answer after the screen was reopened.
        if (auto* gm = GameManager::Instance.Get())
            gm->Response_ErrorRetry(0, [self, visit] {
                if (self && self->visit_ == visit) self->LoadCategoriesImages();
            });
    });
}

void DressUpScreen::CountDownload() {
    ++downloadCnt;
    // Testing for exactly 3 makes the next stage run once per load: the count goes 1, 2, 3 as the
    // items, the categories and the owned list come in.
    if (downloadCnt == 3) OnPreliminaryLoadsDone();
}

void DressUpScreen::OnPreliminaryLoadsDone() {
    if (!outfit.IsComplete()) {
        // Reloaded without limit, but after the same short wait as the first load so that a
        // server that keeps answering without lists is not asked in a tight loop.
        ResetData();
        // Without this the next three answers would count 4, 5, 6 and the load would never finish.
        downloadCnt = 0;
        Platform::Handle<DressUpScreen> self(this);
        Platform::Scheduler::Instance().Invoke(this, LOAD_INVOKE, LOAD_DELAY, [self] {
            if (self) self->SendPreliminaryRequests();
        });
        return;
    }
    // Pruning has to come before the buttons are built. A button passes on its index into these
    // lists, and removing a category afterwards would shift the indices, so that a tap opened a
    // neighbour.
    outfit.PruneCategories();
    LoadCurrentAvatar();
    RefreshCategoriesView();
    Quillora::UI::LoadingPanel::ShowIfPresent(false);
}

void DressUpScreen::LoadCurrentAvatar() {
    // The last loading step. The worn ids replace the lists, duplicates are removed before
    // anything is drawn, and the ratio is stored before the layers that use it are built.
    // isDataLoaded is set at the end, so taps cannot change an outfit that is about to be
    // overwritten.
    Call<DressUpCurrentAvatar::RootObject>(this, visit_, Api::RestApi::getAPI_DressUp_GetItemAvatar(), "GET", "",
                                           "getAPI_DressUp_GetItemAvatar", [](DressUpScreen& s, const auto& root) {
                                               Quillora::UI::LoadingPanel::ShowIfPresent(false);
                                               s.outfit.currentBodies.clear();
                                               s.outfit.currentClothes.clear();
                                               for (const auto& b : root.payload.bodies)
                                                   s.outfit.currentBodies.push_back(b.id);
                                               for (const auto& d : root.payload.dressup)
                                                   s.outfit.currentClothes.push_back(d.id);
                                               s.outfit.CleanDuplicates();
                                               s.scaleRatio = root.payload.ratio;
                                               s.UpdateAvatarBodiesAndClothes();
                                               s.isDataLoaded = true;
                                               if (s.current_category_id == -1) s.OnSpecialCategoryClick();
                                           });
}

// --- the outfit -----------------------------------------------------------------------------

void DressUpScreen::AddOrRemoveItemToAvatar(int addId, bool isBody, int removeId) {
    // The lists change first, since both the avatar and the cards are redrawn from them. The cards
    // are refreshed in place and not rebuilt.
    outfit.AddOrRemoveItemToAvatar(addId, isBody, removeId);
    UpdateAvatarBodiesAndClothes();
    RefreshItemsView_Prices();
}

int DressUpScreen::Balance(const DressUpItemsAllShop::Item& item) {
    auto* gm = GameManager::Instance.Get();
    // With no game manager the balance is 0, so no priced item can be bought.
    if (!gm) return 0;
    const auto& d = *gm->gameData;
    // The two kinds of energy are added: 3 daily and 4 premium pay for an item of up to 7.
    return ButtonCloth::UsesCoins(item) ? d.Coins : d.EnergyDaily + d.EnergyPremium;
}

void DressUpScreen::OnItemClick(int index) {
    // The index refers to the full catalogue, not to the cards on view. A worn item is ignored, an
    // owned one is put on, a free one is bought at once, and a priced one leads to the question
    // only when the balance covers it.
    if (!isDataLoaded) return;
    const auto& items = outfit.Items();
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    Quillora::ButtonSound::Play();
    // Taken by value, because the question and the video offer keep the item long after this tap.
    const auto item = items[static_cast<size_t>(index)];
    // A second tap while the item's purchase is on its way would be refused as bought twice.
    if (outfit.IsWorn(item.id) || buying_.count(item.id)) return;
    const bool isBody = !outfit.IsClothById(item.id);
    if (outfit.IsOwned(item.id)) {
        AddOrRemoveItemToAvatar(item.id, isBody, 0);
        return;
    }
    // A free item still goes through a purchase, and it joins the owned list once the server has
    // answered.
    if (item.price == 0) {
        BuyItem(item.id, isBody, false);
        return;
    }
    // A balance equal to the price is enough: 50 coins buy an item for 50, 49 do nothing.
    if (Balance(item) < item.price) return;
    AskToBuy(item);
}

void DressUpScreen::AskToBuy(const DressUpItemsAllShop::Item& item) {
    auto* popup = DressUpPopupScreen::instance.Get();
    if (!popup) {
        Platform::LogError("the dress-up price popup is missing; nothing is bought");
        return;
    }
    auto* cache = Quillora::Helpers::AssetCache::Instance.Get();
    Platform::Handle<DressUpScreen> self(this);
    // Has to come before the popup is displayed, because the currency set here applies to the next
    // display.
    popup->SetCurrency(ButtonCloth::UsesCoins(item));
    popup->DisplayPopupClickEvent(
        "", Localize("PRICE_LABEL") + std::to_string(item.price),
        [self, item](int answer) {
            // Agreeing to the price does not buy yet; it leads on to the video offer. Any other
            // answer ends the purchase.
            if (self && answer == DressUpPopupScreen::DIALOG_OK) self->OfferVideo(item);
        },
        cache ? cache->LoadSprite(item.media.icon) : nullptr, "", Localize("YES"), Localize("CANCEL"));
}

std::string DressUpScreen::VideoDetail(int itemId) {
    return "At Dressup Screen Buy Item with ID = " + std::to_string(itemId);
}

void DressUpScreen::Track(const std::string& name, const std::string& detail) {
    if (services) services->TrackContentEvent(name, detail);
}

void DressUpScreen::OfferVideo(const DressUpItemsAllShop::Item& item) {
    const bool isBody = !outfit.IsClothById(item.id);
    auto& mediation = Quillora::MediationManager::Instance();
    auto* popup = Quillora::UI::PopupScreen::Instance.Get();
    // The player has already agreed to the price, so when there is no video or no popup to offer
    // it with, the purchase goes on without one.
    if (!mediation.IsRewardedVideoAvailable() || !popup) {
        BuyItem(item.id, isBody, false);
        return;
    }
    Platform::Handle<DressUpScreen> self(this);
    popup->DisplayPopupShow(Localize("WATCH_VIDEO"), Localize("WATCH_VIDEO_DISCOUNT"),
                            std::function<void(int)>([self, item, isBody](int answer) {
                                if (!self) return;
                                const std::string event = "buy_dressup_item_" + std::to_string(item.id);
                                // Declining turns down the video, not the item, which is bought at
                                // the normal price.
                                if (answer != Quillora::UI::PopupScreen::DIALOG_OK) {
                                    self->BuyItem(item.id, isBody, false);
                                    Track(event, "[\"rewardVideo\":false]");
                                    return;
                                }
                                // The handlers and the item are in place before the video starts,
                                // so an event that comes during the call already finds both.
                                self->AttachVideoHandlers();
                                self->dressupItem = item;
                                if (Quillora::MediationManager::Instance().ShowRewardedVideo(VIDEO_PLACEMENT)) {
                                    Track("rewardVideo_start", VideoDetail(item.id));
                                } else {
                                    // The player agreed to buy; without a video the purchase goes on at full price
                                    // and the handlers go, so a later, unrelated video buys nothing.
                                    self->DetachVideoHandlers();
                                    self->dressupItem.reset();
                                    self->BuyItem(item.id, isBody, false);
                                }
                                Track(event, "[\"rewardVideo\":true]");
                            }),
                            false, true);
}

void DressUpScreen::AttachVideoHandlers() {
    // The old pair has to go first. Overwriting its tokens would leave it subscribed with no way
    // to remove it, and a single video could then buy twice.
    DetachVideoHandlers();
    auto& mediation = Quillora::MediationManager::Instance();
    Platform::Handle<DressUpScreen> self(this);
    watchedSub_ = mediation.OnRewardedVideoWatchedCompletely.Subscribe([self] {
        if (self) self->OnRewardedVideoWatched();
    });
    closedSub_ = mediation.OnRewardedVideoClosed.Subscribe([self] {
        if (self) self->OnRewardedVideoClosed();
    });
}

void DressUpScreen::DetachVideoHandlers() {
    // With the manager gone there is nothing left to unsubscribe from, so the tokens are just
    // dropped. Clearing them in either case makes a repeated call harmless.
    if (!Quillora::MediationManager::Exists()) {
        watchedSub_.reset();
        closedSub_.reset();
        return;
    }
    auto& mediation = Quillora::MediationManager::Instance();
    if (watchedSub_) mediation.OnRewardedVideoWatchedCompletely.Unsubscribe(*watchedSub_);
    if (closedSub_) mediation.OnRewardedVideoClosed.Unsubscribe(*closedSub_);
    watchedSub_.reset();
    closedSub_.reset();
}

void DressUpScreen::OnRewardedVideoWatched() {
    // Whichever of the two video events comes first removes both handlers. A watched video that is
    // then closed therefore leads to one purchase, with the flag set by the first event.
    DetachVideoHandlers();
    if (!dressupItem) {
        if (auto* info = Quillora::UI::InfoPanel::instance.Get())
            info->ShowErrorMessage("Dress up Item has been set to NULL!!!");
        return;
    }
    const auto item = *dressupItem;
    Track("rewardVideo_completed", VideoDetail(item.id));
    // True tells the server that the video was watched to the end. The body or cloth question is
    // asked again here, from the catalogue as it is now.
    BuyItem(item.id, !outfit.IsClothById(item.id), true);
    dressupItem.reset();
}

void DressUpScreen::OnRewardedVideoClosed() {
    DetachVideoHandlers();
    if (!dressupItem) {
        if (auto* info = Quillora::UI::InfoPanel::instance.Get()) info->ShowErrorMessage("Dress up Item is NULL!!!");
        return;
    }
    const auto item = *dressupItem;
    Track("rewardVideo_closed", VideoDetail(item.id));
    // Closing the video early loses the reward but not the purchase, which was agreed to before
    // the video began.
    BuyItem(item.id, !outfit.IsClothById(item.id), false);
    dressupItem.reset();
}

void DressUpScreen::BuyItem(int item_id, bool isBody, bool isVideoWatched) {
    Quillora::UI::LoadingPanel::ShowIfPresent(true);
    // Blocks further taps on this item in OnItemClick until the answer below takes the id out
    // again.
    buying_.insert(item_id);
    Call<DressUpBuyingItems::RootObject>(
        this, visit_, Api::RestApi::getAPI_DressUp_BuyingItems(item_id, isVideoWatched), "POST", "",
        "getAPI_DressUp_BuyingItems",
        [item_id, isBody](DressUpScreen& s, const auto& root) {
            s.buying_.erase(item_id);
            Quillora::UI::LoadingPanel::ShowIfPresent(false);
            // The new balances go into the game data before the top bar is redrawn from it.
            CopySession(root);
            s.RefreshBalances();
            // The item has to be owned before it is put on, since putting it on refreshes the
            // cards and their prices depend on ownership.
            s.outfit.itemsOwned.push_back(item_id);
            s.AddOrRemoveItemToAvatar(item_id, isBody, 0);
        },
        /*staleIsFine=*/false, /*idempotent=*/true);
}

void DressUpScreen::OnOutfitItemClick(int item_id) {
    const bool isBody = !outfit.IsClothById(item_id);
    Quillora::ButtonSound::Play();
    // A tap switches the item between on and off. For a worn item 17 the call is (0, isBody, 17),
    // which takes it off; the next tap finds it not worn and calls (17, isBody, 0), which puts it
    // back.
    if (outfit.IsWorn(item_id)) AddOrRemoveItemToAvatar(0, isBody, item_id);
    else AddOrRemoveItemToAvatar(item_id, isBody, 0);
}

void DressUpScreen::SaveCurrentDressup() {
    // Until the avatar has loaded, the worn lists are empty, and saving them would replace the
    // player's outfit with nothing.
    if (!isDataLoaded) return;
    Quillora::UI::LoadingPanel::ShowIfPresent(true);
    DressUpAddItemAvatar::QueryParams body{outfit.currentBodies, outfit.currentClothes};
    Call<DressUpAddItemAvatar::RootObject>(this, visit_, Api::RestApi::getAPI_DressUp_SaveDressup(), "PUT",
                                           body.ToJson(), "getAPI_DressUp_AddItemAvatar",
                                           [](DressUpScreen& s, const auto& root) {
                                               Quillora::UI::LoadingPanel::ShowIfPresent(false);
                                               // The server's lists replace the local ones, so an
                                               // item it refused disappears here. If the screen has
                                               // been reopened by then, Call drops the answer and
                                               // the new visit's lists stay as they are.
                                               s.outfit.currentBodies = root.payload.bodies;
                                               s.outfit.currentClothes = root.payload.dressup;
                                               s.outfit.CleanDuplicates();
                                           });
}

// --- closing ---------------------------------------------------------------------------------

void DressUpScreen::CloseClickEvent() {
    Quillora::ButtonSound::Play();
    // Closing only leaves the scene; saving and the other closing work are done in OnScreenClose.
    Quillora::BackStackManager::Instance().PopScene();
    if (services) services->UpdatePanelState();
}

void DressUpScreen::OfferInterstitial() {
    auto* gm = GameManager::Instance.Get();
    // Interstitials on leaving are shown only when the session's ad settings ask for them, and
    // only one that really appeared is tracked.
    if (!gm || !gm->ads || !gm->ads->interstitials.showroom) return;
    if (Quillora::MediationManager::Instance().ShowInterstitial()) Track("interstitial", "Leaving the dress-up screen");
}

void DressUpScreen::OnScreenClose() {
    // A load still waiting for its delay must not start requests for a closed screen, and a
    // waiting fade must not change the hidden panel.
    Platform::Scheduler::Instance().CancelInvoke(this, LOAD_INVOKE);
    Platform::Scheduler::Instance().CancelInvoke(this, FADE_INVOKE);
    OfferInterstitial();
    // Has to run while isDataLoaded is still true, because saving does nothing without it. The
    // answer is still accepted after closing, as the visit number changes only on the next
    // opening.
    SaveCurrentDressup();
    // Taps and a second close wait for the next visit.
    isDataLoaded = false;
    CustomScreen::OnScreenClose();
}

// --- categories and arrows ------------------------------------------------------------------

void DressUpScreen::ShowItemPanel() {
    if (!clothItemsCanvasGroup) return;
    // An avatar tap may have left a fade running or waiting. Both are stopped before the panel is
    // made fully visible, or the panel would vanish shortly after the category opened.
    Platform::TweenManager::Instance().Kill(clothItemsCanvasGroup.Get());
    Platform::Scheduler::Instance().CancelInvoke(this, FADE_INVOKE);
    clothItemsCanvasGroup->gameObject()->SetActive(true);
    clothItemsCanvasGroup->alpha = 1.f;
}

void DressUpScreen::SelectCategory(int type, int index) {
    // Shared by body and cloth taps. The index counts within the list of its own type, and one
    // outside that list is ignored before anything changes.
    const auto& list = type == CAT_TYPE_BODY ? outfit.Bodies() : outfit.Clothes();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    // The old button is unmarked before the new one is marked, and while the current_ fields still
    // name it. In this order, tapping the current category again leaves it marked.
    categoryBar.MarkCategoryAsCurrent(current_category_type, current_category_index, false);
    categoryBar.MarkCategoryAsCurrent(type, index, true);
    if (type == CAT_TYPE_BODY) categoryBar.EnableArrows(true, true);
    else categoryBar.EnableArrows(true, index < static_cast<int>(list.size()) - 1);
    Quillora::ButtonSound::Play();
    const auto& category = list[static_cast<size_t>(index)];
    current_category_index = index;
    current_category_type = type;
    current_category_id = category.id;
    if (headerText) headerText->text = Localize(category.name);
    ShowItemPanel();
    itemGrid.RefreshItemsView(category.id);
    avatar.ZoomOut();
}

void DressUpScreen::OnCategoryBodyClick(int index) {
    if (isDataLoaded) SelectCategory(CAT_TYPE_BODY, index);
}

void DressUpScreen::OnCategoryClothClick(int index) {
    if (isDataLoaded) SelectCategory(CAT_TYPE_CLOTH, index);
}

void DressUpScreen::OnSpecialCategoryClick() {
    // The outfit tab is the first in the bar, so there is nothing to its left.
    categoryBar.EnableArrows(false, true);
    // Same order as in SelectCategory: unmark with the old fields, mark the tab, then store the
    // new position. Unlike the category taps this does not test isDataLoaded itself; the arrows do
    // so before they get here.
    categoryBar.MarkCategoryAsCurrent(current_category_type, current_category_index, false);
    categoryBar.MarkCategoryAsCurrent(CAT_TYPE_SPECIAL, 0, true);
    current_category_index = 0;
    current_category_type = CAT_TYPE_SPECIAL;
    current_category_id = -1;
    Quillora::ButtonSound::Play();
    if (headerText) headerText->text = Localize("OUTFIT");
    ShowItemPanel();
    itemGrid.BuildOutfitItemsView();
    avatar.ZoomOut();
}

void DressUpScreen::OnButtonNextCategory() {
    if (!isDataLoaded) return;
    const int bodies = static_cast<int>(outfit.Bodies().size());
    const int clothes = static_cast<int>(outfit.Clothes().size());
    const int i = current_category_index;
    // Walks the bar to the right across the borders between its parts. With 3 body and 5 cloth
    // categories, body 2 leads to cloth 0 and cloth 4 stays where it is. From the outfit tab the
    // first body category follows, or the first cloth one when there are no bodies.
    switch (current_category_type) {
        case CAT_TYPE_BODY:
            if (i < bodies - 1) OnCategoryBodyClick(i + 1);
            else if (clothes > 0) OnCategoryClothClick(0);
            break;
        case CAT_TYPE_CLOTH:
            if (i < clothes - 1) OnCategoryClothClick(i + 1);
            break;
        case CAT_TYPE_SPECIAL:
            if (bodies > 0) OnCategoryBodyClick(0);
            else if (clothes > 0) OnCategoryClothClick(0);
            break;
    }
}

void DressUpScreen::OnButtonPrevCategory() {
    if (!isDataLoaded) return;
    const int bodies = static_cast<int>(outfit.Bodies().size());
    const int i = current_category_index;
    // The same walk to the left: with 3 body categories, cloth 0 leads to body 2, and body 0 leads
    // to the outfit tab, where it ends.
    switch (current_category_type) {
        case CAT_TYPE_CLOTH:
            if (i > 0) OnCategoryClothClick(i - 1);
            else if (bodies > 0) OnCategoryBodyClick(bodies - 1);
            else OnSpecialCategoryClick();  // no body categories: the outfit tab comes before
            break;
        case CAT_TYPE_BODY:
            if (i > 0) OnCategoryBodyClick(i - 1);
            else OnSpecialCategoryClick();
            break;
        default:
            break;
    }
}

// --- avatar and zoom ------------------------------------------------------------------------

void DressUpScreen::OnAvatarClick() {
    Quillora::ButtonSound::Play();
    Platform::Handle<DressUpScreen> self(this);
    // Read before the zoom below changes isZoomIn. A tap on the zoomed avatar zooms out and brings
    // the item panel back; a tap in the full view zooms in and hides the panel.
    const bool fadeIn = avatar.isZoomIn;
    // Just the latest tap's fade may run. After two quick taps the first fade is cancelled and the
    // second finds the panel already as it should be.
    Platform::Scheduler::Instance().CancelInvoke(this, FADE_INVOKE);
    Platform::Scheduler::Instance().Invoke(this, FADE_INVOKE, DressUpAvatarView::ZOOM_SECONDS, [self, fadeIn] {
        auto* group = self ? self->clothItemsCanvasGroup.Get() : nullptr;
        if (!group) return;
        Platform::Handle<Platform::CanvasGroup> g(group);
        // Fades start only from fully hidden or fully shown. The wait of 0.3 s is longer than a
        // fade of 0.2 s, so a fade begun by the previous tap has normally ended by now.
        if (fadeIn && group->alpha == 0.f) {
            // A finished fade-out switches the panel off, so it has to be switched on again before
            // its alpha can be seen to rise.
            group->gameObject()->SetActive(true);
            Platform::Tweens::Float(
                group, [g] { return g ? g->alpha : 0.f; },
                [g](float a) {
                    if (g) g->alpha = a;
                },
                1.f, FADE_SECONDS);
        } else if (!fadeIn && group->alpha == 1.f) {
            Platform::Tweens::Float(
                group, [g] { return g ? g->alpha : 1.f; },
                [g](float a) {
                    if (g) g->alpha = a;
                },
                0.f, FADE_SECONDS)
                .OnComplete([g] {
                    // Switched off only when the fade is complete; doing it earlier would make the
                    // panel vanish in one step.
                    if (g) g->gameObject()->SetActive(false);
                });
        }
    });
    if (fadeIn) avatar.ZoomOut();
    else avatar.ZoomIn();
}

// A press starts the zoom and releasing stops it, so a short press leaves the avatar part of the
// way. isZoomIn keeps the direction of the last press, and the next avatar tap goes the opposite
// way from there. The item panel is not faded by these buttons.
void DressUpScreen::ButtonZoomIn() { avatar.ZoomIn(); }
void DressUpScreen::ButtonZoomOut() { avatar.ZoomOut(); }
void DressUpScreen::ButtonZoomReleased() { avatar.StopZoom(); }

// --- read-outs and orientation ---------------------------------------------------------------

void DressUpScreen::RefreshBalances() {
    auto* gm = GameManager::Instance.Get();
    if (!gm) return;
    // Energy is shown as one sum of daily and premium, the same sum that Balance compares with a
    // price.
    const auto& d = *gm->gameData;
    Quillora::UI::SetPartText(gameObject(), "TopBar/Coins/Value", std::to_string(d.Coins));
    Quillora::UI::SetPartText(gameObject(), "TopBar/Energy/Value", std::to_string(d.EnergyDaily + d.EnergyPremium));
    // Without services the coins read-out stays visible.
    Quillora::UI::SetPartActive(gameObject(), "TopBar/Coins", !services || services->IsCoinsEnabled());
}

void DressUpScreen::ApplyOrientation() {
    auto* root = gameObject();
    auto* parent = root->parent();
    auto* canvas = parent ? parent->GetComponent<Platform::Canvas>() : nullptr;
    if (!canvas) return;
    const Platform::Vector2 size = canvas->size();
    // A canvas that has no size yet is left for later: orientationKnown_ stays false, and Update
    // tries again until the layout succeeds.
    if (size.x <= 0 || size.y <= 0) return;
    const bool landscape = size.x > size.y;
    auto* panel = root->Find("ItemPanel");
    auto* stage = root->Find("AvatarStage");
    auto* zoomButtons = root->Find("ZoomButtons");
    if (!panel || !stage) return;
    const float topBar = 100.f;
    if (landscape) {
        panel->transform.anchorMin = {0.42f, 0.f};
        panel->transform.anchorMax = {1.f, 1.f};
        panel->transform.pivot = {0.5f, 0.5f};
        // The anchors span the right 58% of the canvas, and these values trim that area. On a 1600
        // × 900 canvas the panel is 928 - 16 = 912 wide and 900 - 116 = 784 high; moved down by
        // 50, it ends 108 below the top edge, clear of the top bar.
        panel->transform.sizeDelta = {-16.f, -topBar - 16.f};
        panel->transform.anchoredPosition = {-8.f, -topBar / 2.f};
        stage->transform.anchorMin = {0.f, 0.f};
        stage->transform.anchorMax = {0.42f, 1.f};
        if (zoomButtons) zoomButtons->transform.anchorMin = zoomButtons->transform.anchorMax = {0.42f, 0.5f};
        // The same width as the panel has after trimming, so the two formulas have to change
        // together.
        itemGrid.FitCells(size.x * 0.58f - 16.f, 4);
    } else {
        panel->transform.anchorMin = {0.f, 0.f};
        // In portrait the panel takes the lower 44% at full width. The 0.44 used for freeBottom
        // below has to match, or the avatar is centred in the wrong space.
        panel->transform.anchorMax = {1.f, 0.44f};
        panel->transform.pivot = {0.5f, 0.5f};
        panel->transform.sizeDelta = {0.f, 0.f};
        panel->transform.anchoredPosition = {0.f, 0.f};
        stage->transform.anchorMin = {0.f, 0.f};
        stage->transform.anchorMax = {1.f, 1.f};
        if (zoomButtons) zoomButtons->transform.anchorMin = zoomButtons->transform.anchorMax = {1.f, 0.7f};
        itemGrid.FitCells(size.x, 3);
    }
    // The full view centres the avatar in the part of the stage the item panel leaves free;
    // it moves with the layout, so it is worked out again whenever the canvas changes.
    const float freeBottom = landscape ? 0.f : size.y * 0.44f;
    // Measured from the middle of the canvas height. In portrait at 1080 × 1920 the free part
    // starts at 844.8, so the result is (844.8 + 1820) / 2 - 960 = 372.4; in landscape at 1600 ×
    // 900 it is 400 - 450 = -50.
    const Platform::Vector2 fullView{0.f, (freeBottom + size.y - topBar) / 2.f - size.y / 2.f};
    // Before the first recording only the avatar itself is moved, and RecordZoomPositions then
    // picks the value up from it.
    if (DressUpAvatarView::zoomPositionsRecorded) DressUpAvatarView::zoomOutPos = fullView;
    // An avatar in the close view is not moved; its next zoom out goes to the new position.
    if (auto* a = avatar.avatarRectTransform.Get(); a && !avatar.isZoomIn) a->transform.anchoredPosition = fullView;
    landscape_ = landscape;
    orientationKnown_ = true;
    lastCanvasSize_ = size;
}

void DressUpScreen::Update(float) {
    auto* parent = gameObject()->parent();
    // The canvas size is compared on each update, so a rotation or resize is laid out again
    // without an event, and an unchanged canvas costs only the comparison.
    if (auto* canvas = parent ? parent->GetComponent<Platform::Canvas>() : nullptr)
        if (!orientationKnown_ || canvas->size().x != lastCanvasSize_.x || canvas->size().y != lastCanvasSize_.y)
            ApplyOrientation();
    // The price popup and the message box answer the Back key themselves.
    if (!Platform::Input::backKeyPressed()) return;
    // An open popup has the first claim on the Back key; without these two tests one press would
    // answer it and also close the screen behind it.
    if (DressUpPopupScreen::instance && DressUpPopupScreen::instance->PopupState()) return;
    if (Quillora::UI::PopupScreen::Instance && Quillora::UI::PopupScreen::Instance->PopupState()) return;
    CloseClickEvent();
}

}  // namespace Assets::Scripts::DressUp

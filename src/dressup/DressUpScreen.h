#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AppEvent.h"
#include "app/CustomScreen.h"
#include "dressup/DressUpAvatarView.h"
#include "dressup/DressUpCategoryBar.h"
#include "dressup/DressUpItemGrid.h"
#include "dressup/DressUpOutfit.h"
#include "dressup/DressUpServices.h"
#include "dressup/DressUpViewPool.h"

namespace Platform {
class CanvasGroup;
class Text;
}  // namespace Platform

namespace Assets::Scripts::DressUp {

// The avatar shop. Each visit loads the catalogue, the categories and the owned items at
// once, then the current outfit; until the outfit has arrived, taps on categories, items and
// arrows do nothing. Owned items are put on at once, others bought (free ones without a
// question, others after the price popup and the offer of a discount video). The outfit is
// saved whenever the screen closes. The server's counters are the only truth about coins
// and energy.
//
// Drawing is done by three collaborators: the category bar, the item grid and the avatar.
// Layout: TopBar/{BtnClose, Title, Coins/Value, Energy/Value}, AvatarStage/Avatar,
//   ZoomButtons/{BtnZoomIn, BtnZoomOut}, ItemPanel/{CategoryBar/{ArrowLeft, ArrowRight,
//   Scroll/Viewport/Content}, Header, Grid/Viewport/Content}, Templates (inactive).
class DressUpScreen : public Platform::ComponentT<DressUpScreen, Quillora::CustomScreen> {
public:
    static constexpr int CAT_TYPE_BODY = 0;
    static constexpr int CAT_TYPE_CLOTH = 1;
    static constexpr int CAT_TYPE_SPECIAL = 2;
    static constexpr float LOAD_DELAY = 0.3f;
    static constexpr const char* LOAD_INVOKE = "LoadShopData";
    // The advert network confirms the discount video to the server under this placement.
    static constexpr const char* VIDEO_PLACEMENT = "dressup";
    static constexpr const char* LAYOUT_NAME = "DressUpScreen";

    static inline Platform::Handle<DressUpScreen> instance;

    // Builds the screen from its layout under `parent` (the canvas) at `siblingIndex`
    // (-1: last), hidden and registered in `instance`. The popup is made with it when the
    // overlay parent is given.
    static DressUpScreen* Create(Platform::GameObject* parent, int siblingIndex = -1,
                                 Platform::GameObject* popupParent = nullptr);
    // The shell's services; not owned, may be null.
    static inline DressUpServices* services = nullptr;

    // --- data of this visit ---
    DressUpOutfit outfit;
    int downloadCnt = 0;
    bool isDataLoaded = false;
    int current_category_id = -1;
    int current_category_index = 0;
    int current_category_type = CAT_TYPE_SPECIAL;
    std::optional<DressUpItemsAllShop::Item> dressupItem;
    bool wasInit = false;
    float scaleRatio = 1.f;

    // --- collaborators ---
    DressUpViewPool pool;
    DressUpCategoryBar categoryBar;
    DressUpItemGrid itemGrid;
    DressUpAvatarView avatar;
    Platform::Handle<Platform::CanvasGroup> clothItemsCanvasGroup;
    Platform::Handle<Platform::Text> headerText;

    bool HasOpenAnim() override { return true; }
    bool HasCloseAnim() override { return true; }
    bool HasLeftPanel() override { return true; }
    void OnScreenInit(const std::vector<std::string>& parameters) override;
    void OnScreenClose() override;

    // --- taps ---
    void OnItemClick(int index);
    void OnOutfitItemClick(int item_id);
    void OnCategoryBodyClick(int index);
    void OnCategoryClothClick(int index);
    void OnSpecialCategoryClick();
    void OnButtonNextCategory();
    void OnButtonPrevCategory();
    void OnAvatarClick();
    void ButtonZoomIn();
    void ButtonZoomOut();
    void ButtonZoomReleased();
    void CloseClickEvent();

    // --- outfit and purchases ---
    void AddOrRemoveItemToAvatar(int addId, bool isBody, int removeId);
    void BuyItem(int item_id, bool isBody, bool isVideoWatched);
    void SaveCurrentDressup();
    const DressUpItemsAllShop::Item* FindItemForId(int id) const { return outfit.FindItemForId(id); }
    const DressUpItemsAllShop::Item* GetItemById(int id) const { return outfit.GetItemById(id); }
    std::optional<std::string> FindCategoryKeyForId(int id) const { return outfit.FindCategoryKeyForId(id); }
    bool IsClothById(int item_id) const { return outfit.IsClothById(item_id); }

    // --- drawing, called by the data flow ---
    void ResetData();
    void LoadCategoriesImages();
    void RefreshCategoriesView() { categoryBar.RefreshCategoriesView(); }
    void UpdateAvatarBodiesAndClothes() { avatar.UpdateAvatarBodiesAndClothes(); }
    void RefreshItemsView_Prices() { itemGrid.RefreshItemsView_Prices(); }

    // The player's balance in the item's currency.
    static int Balance(const DressUpItemsAllShop::Item& item);
    // Updates the top bar's coin and energy read-outs from the session.
    void RefreshBalances();

    int VisitNumber() const;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Bind();
    void SendPreliminaryRequests();
    void CountDownload();
    void OnPreliminaryLoadsDone();
    void LoadCurrentAvatar();
    void AskToBuy(const DressUpItemsAllShop::Item& item);
    void OfferVideo(const DressUpItemsAllShop::Item& item);
    void OnRewardedVideoWatched();
    void OnRewardedVideoClosed();
    void AttachVideoHandlers();
    void DetachVideoHandlers();
    void ShowItemPanel();
    void SelectCategory(int type, int index);
    void OfferInterstitial();
    void ApplyOrientation();
    static void Track(const std::string& name, const std::string& detail);
    static std::string VideoDetail(int itemId);

    std::optional<Quillora::AppEvent::Id> watchedSub_;
    std::optional<Quillora::AppEvent::Id> closedSub_;
    int visit_ = 0;         // answers of an earlier visit are dropped
    std::set<int> buying_;  // purchases sent and not yet answered
    bool landscape_ = false;
    Platform::Vector2 lastCanvasSize_{0, 0};
    bool orientationKnown_ = false;
};

}  // namespace Assets::Scripts::DressUp

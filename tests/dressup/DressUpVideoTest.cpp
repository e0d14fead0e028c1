#include "app/PopupScreen.h"
#include "dressup/DressUpTestSupport.h"
#include "platform/sdk/AdvertPanel.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/sdk/RewardCallback.h"
#include "rewards/MediationManager.h"

namespace QuilloraTest {
namespace {

using Assets::Scripts::DressUp::DressUpPopupScreen;
using Platform::AdvertSdk;

// The shop with a rewarded video loaded by the advert SDK stand-in.
class DressUpVideoTest : public DressUpTest {
protected:
    void SetUp() override {
        DressUpTest::SetUp();
        if (IsSkipped()) return;
        AdvertSdk::Instance().Reset();
        Quillora::ConfigBig::Mediation units;
        units.admob.android.appId = "app-1";
        units.admob.android.rewardVideo_top = "reward-top";
        units.admob.android.interstitial_top = "inter-top";
        auto& m = Quillora::MediationManager::Instance();
        m.IsInitialized = false;
        m.Init(&units);
        m.RequestRewardedVideoLoad();
        ASSERT_TRUE(PumpUntil([&] { return AdvertSdk::Instance().WaitIdle() && m.IsRewardedVideoAvailable(); }, 10));
    }
    void TearDown() override {
        Platform::AdvertPanel::CloseCurrent(false);
        AdvertSdk::Instance().Reset();
        DressUpTest::TearDown();
    }
    // Taps the coat, accepts the price and then the video offer.
    void AcceptVideoForCoat() {
        screen->OnCategoryClothClick(ClothCategoryIndex("CLOTHES_OUTERWEAR"));
        TapCard(702);
        ASSERT_TRUE(DressUpPopupScreen::instance->PopupState());
        DressUpPopupScreen::instance->OkayClickEvent();
        ASSERT_TRUE(popup->PopupState());  // "watch a video for a discount?"
        popup->OkayClickEvent();
        Run(0.2);
        ASSERT_NE(Platform::AdvertPanel::Current(), nullptr);
    }
    bool ErrorShown() { return popup->PopupState(); }
};

TEST_F(DressUpVideoTest, ClosingTheVideoEarlyStillBuysAtTheFullPrice) {
    Open();
    AcceptVideoForCoat();
    EXPECT_EQ(services.events, (std::vector<std::string>{"rewardVideo_start", "buy_dressup_item_702"}));
    Platform::AdvertPanel::Current()->Close();
    ASSERT_TRUE(PumpUntil([&] { return screen->outfit.IsOwned(702); }, 10));
    Settle();
    EXPECT_EQ(root->gameData->Coins, 15);
    EXPECT_FALSE(screen->dressupItem);
    EXPECT_EQ(services.events.back(), "rewardVideo_closed");
    // The handlers are gone: a later, unrelated video buys nothing.
    Quillora::MediationManager::Instance().OnRewardedVideoWatchedCompletely.Raise();
    Settle();
    EXPECT_EQ(root->gameData->Coins, 15);
}

TEST_F(DressUpVideoTest, AWatchedVideoAsksForTheDiscountWhichTheServerGivesOnlyAgainstAGrant) {
    Open();
    AcceptVideoForCoat();
    auto* panel = Platform::AdvertPanel::Current();
    ASSERT_TRUE(PumpUntil([&] { return panel->CountdownDone(); }, 20));
    ASSERT_TRUE(PumpUntil(
        [&] {
            return std::find(services.events.begin(), services.events.end(), "rewardVideo_completed") !=
                   services.events.end();
        },
        10));
    Settle();
    // No advert network confirmed this video to the server: the discount is refused and
    // nothing is bought or charged.
    EXPECT_TRUE(ErrorShown());
    EXPECT_FALSE(screen->outfit.IsOwned(702));
    EXPECT_EQ(root->gameData->Coins, 50);
    panel->Close();
    Settle();
    EXPECT_FALSE(screen->outfit.IsOwned(702));
}

TEST_F(DressUpVideoTest, AVideoTheAdvertNetworkConfirmedBuysAtTheDiscountOnce) {
    // The stand-in shares the server's key: it confirms the watched video before the shop hears of it.
    setenv(Platform::RewardCallback::ENV_KEY, CALLBACK_KEY, 1);
    Open();
    AcceptVideoForCoat();
    auto* panel = Platform::AdvertPanel::Current();
    ASSERT_TRUE(PumpUntil([&] { return panel->CountdownDone(); }, 20));
    ASSERT_TRUE(PumpUntil([&] { return screen->outfit.IsOwned(702); }, 10));
    Settle();
    unsetenv(Platform::RewardCallback::ENV_KEY);
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(root->gameData->Coins, 50 - 18) << "half of 35 coins, rounded up";
    panel->Close();
    Settle();
}

}  // namespace
}  // namespace QuilloraTest

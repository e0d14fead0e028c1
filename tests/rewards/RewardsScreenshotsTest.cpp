/*
 * Walks through the free-energy screen, the rating prompt and the promotion in one long sequence
 * and saves a numbered picture at each stop. Each run builds its own engine and shell, signs in a
 * new guest on the suite's server and drives everything by advancing the engine's time. The steps
 * depend on each other: chests, packs and adverts are left in the state the next picture needs, so
 * moving a step changes the pictures after it.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "RewardsTestSupport.h"
#include "app/PopupScreen.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/http/HttpClient.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/video/VideoPlayer.h"
#include "rewards/CrossPromoBanner.h"
#include "rewards/CrossPromoInterstitial.h"
#include "rewards/FreeApScreen.h"
#include "rewards/NewFreePAView.h"
#include "rewards/PromoteGame.h"
#include "rewards/RateUs.h"
#include "rewards/VideoStream.h"
#include "shell/AppShell.h"

// Every state of the free-energy screen and the promotion, rendered headless against the
// reference server at three screen sizes into <build>/screens/rewards/ to be looked at.
// Software rendering of full frames takes a while, so the frames are made on request:
//   QUILLORA_SCREENSHOTS=1 quillora_rewards_tests --gtest_filter='RewardsScreenshots*'
namespace QuilloraTest {
namespace {

using Quillora::UI::FreeApScreen;

class RewardsScreenshots : public RewardsTest {
protected:
    void SetUp() override {
        // The engine brings its own scene and interface: only the data folder and the clocks here.
        NetTest::SetUp();
        // A skip in SetUp also keeps the test body from running, so an ordinary test run does not
        // pay for the rendering.
        if (!std::getenv("QUILLORA_SCREENSHOTS")) GTEST_SKIP() << "set QUILLORA_SCREENSHOTS=1 to write the frames";
        if (address.empty()) GTEST_SKIP() << "the reference server is not part of this build";
        // Server and device are both set to ten in the morning, UTC, of the same day, so the
        // countdowns in the pictures do not depend on the real time.
        SetServerClock(DAY0 + 10 * 3600);
        deviceNow = std::chrono::system_clock::from_time_t(static_cast<std::time_t>(DAY0 + 10 * 3600));
        Quillora::Helpers::DeviceDate::SetClockForTests([this] { return deviceNow; });
        Platform::AdvertSdk::Instance().Reset();
    }

    void RenderAll(int width, int height) {
        // These are shared by the whole process and RenderAll runs several times in one test, so
        // what the previous size left in them is cleared before a new engine starts.
        Platform::Scheduler::Instance().Reset();
        Platform::TweenManager::Instance().Reset();
        Platform::Time::Reset();
        Platform::Engine engine{
            Platform::EngineOptions{.headless = true, .virtualTime = true, .width = width, .height = height}};
        std::string err;
        ASSERT_TRUE(engine.Init().ok());
        // Done before the shell is built, so that the objects it creates go into this engine's
        // scene.
        engine.scene().MakeCurrent();
        Quillora::AppShellOptions options;
        // The raw string is split to put the server's address between the quotes of "gameApi".
        options.configJSON =
            R"({"gameApi":")" + address + R"(","domain":"quillora","devMode":false,"appName":"Quillora"})";
        // The placeholder screen is looked up by name further down, as the parent of the two
        // promotion panels.
        options.pushPlaceholder = true;
        auto shell = Quillora::AppShell::Build(engine.scene(), options);
        ASSERT_TRUE(shell.ok) << shell.error;
        engine.AdvanceSeconds(0.2);
        ASSERT_NE(Quillora::Helpers::AssetCache::Create(nullptr), nullptr);
        // The fixture's own SetUp did not build a shell, so these are pointed at the objects of
        // this one. SignInAsGuest writes through `root` and needs it set first.
        root = Quillora::GameManager::Instance.Get();
        popup = Quillora::UI::PopupScreen::Instance.Get();
        // Both counts are needed: a request may be finished while its result still waits in the
        // main thread's queue.
        auto idle = [] {
            return Platform::HttpClient::Instance().InFlight() == 0 &&
                   Platform::MainThreadQueue::Instance().Pending() == 0;
        };
        // The frames have to come from this engine, so its own loop replaces the fixture's default
        // pump.
        SignInAsGuest([&](const std::function<bool()>& done) { return engine.RunUntil(done, 20); });
        Platform::AdvertSdk::Behaviour fill;
        Platform::AdvertSdk::Instance().SetBehaviourOverride(fill);
        Quillora::ConfigBig::Mediation units;
        units.admob.android.appId = "app";
        units.admob.android.rewardVideo_top = "rewarded-top";
        Quillora::MediationManager::Instance().Init(&units);
        Quillora::MediationManager::Instance().RequestRewardedVideoLoad();
        for (int i = 0; i < 5; ++i) {
            Platform::AdvertSdk::Instance().WaitIdle();
            engine.AdvanceSeconds(0.05);
        }
        auto* canvas = shell.canvas;
        auto* blocker = canvas->Find("UIBlockerForScreenTransitions");
        // The new screen takes the blocker's place among the canvas's children; -1 is passed when
        // there is no blocker.
        auto* screen = FreeApScreen::Create(canvas, blocker ? blocker->GetSiblingIndex() : -1);
        ASSERT_TRUE(screen);
        engine.AdvanceSeconds(0.1);
        screen->OnLoadGameData();

        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const auto dir = std::filesystem::path(QUILLORA_BINARY_DIR) / "screens" / "rewards";
        std::filesystem::create_directories(dir);
        // Writes for example "1-ready-720x1280.png", then reads the file back to prove that it is
        // a picture of the right width. A failed ASSERT in here leaves this lambda only, and the
        // sequence goes on.
        auto shot = [&](const std::string& name) {
            const auto file = dir / (name + "-" + size + ".png");
            auto written = engine.Screenshot(file.string());
            ASSERT_TRUE(written) << written.error();
            auto img = Platform::ImageCodec::DecodeFile(file.string(), &err);
            ASSERT_TRUE(img) << err;
            EXPECT_EQ(img->width, width);
        };
        // The advert stand-in's panel lives in the engine's scene: its frames run the countdown.
        auto watch = [&] {
            auto* panel = Platform::AdvertPanel::Current();
            ASSERT_TRUE(panel);
            engine.RunUntil([&] { return panel->CountdownDone(); }, 10);
            for (int i = 0; i < 5; ++i) {
                Platform::AdvertSdk::Instance().WaitIdle();
                engine.AdvanceSeconds(0.05);
            }
            // Asks for the current panel again instead of using `panel`, which may have closed
            // during the frames above.
            if (auto* still = Platform::AdvertPanel::Current()) still->Close();
            for (int i = 0; i < 5; ++i) {
                Platform::AdvertSdk::Instance().WaitIdle();
                engine.AdvanceSeconds(0.05);
            }
        };
        // First lets animations run for `s` seconds, then waits for requests and queued results,
        // and last runs a little longer so that what arrived is on screen.
        auto settle = [&](double s = 0.6) {
            engine.AdvanceSeconds(s);
            engine.RunUntil(idle, 10);
            engine.AdvanceSeconds(0.05);
        };

        Quillora::BackStackManager::Instance().PushScene(screen, false);
        screen->LoadChestRewards();
        settle(1.0);
        // The claim further down needs the chest's data, so the run stops here if it has not
        // arrived.
        ASSERT_TRUE(screen->isCalendarChestLoaded);
        settle();
        shot("1-ready");

        screen->OpenDaysPanelClickEvent();
        settle(0.2);
        shot("2-days-panel");
        screen->OnCloseDaysPanelClickEvent();

        // The calendar chest with the video offer, then the plain claim.
        screen->ClaimCalendarChestClickEvent();
        settle(0.3);
        shot("3-video-offer");
        // Declines the video offer, which leaves the plain claim of the chest.
        popup->NoClickEvent();
        settle(1.0);
        engine.AdvanceSeconds(3.1);  // the reward has risen out of the chest
        shot("4-reward-energy");
        engine.AdvanceSeconds(6.0);
        settle();
        shot("5-countdown");

        // A pack through a rewarded video (the advert stand-in's panel), then its animation.
        auto* packs = screen->newFreePaRewardParent.Get();
        // Children that are no longer alive can still be in the list, so the first living one with
        // a pack view is taken.
        Quillora::UI::NewFreePAView* first = nullptr;
        for (const auto& c : packs->children())
            if (c->IsAlive() && !first) first = c->GetComponent<Quillora::UI::NewFreePAView>();
        ASSERT_TRUE(first);
        first->OnButtonClickEvent();
        settle(0.3);
        shot("6-advert");
        watch();
        settle(1.0);
        // Lets the reward's animation finish, so it does not run into the pictures of the coins
        // chest.
        engine.AdvanceSeconds(9.0);
        settle();

        screen->OpenCoinsChestClickEvent();
        settle(0.3);
        watch();
        settle(1.0);
        engine.AdvanceSeconds(3.1);
        shot("7-reward-coins");
        engine.AdvanceSeconds(6.0);
        settle();
        shot("8-collected-and-counting");

        // No video left to show.
        Platform::AdvertSdk::Behaviour none;
        none.fill = Platform::AdvertSdk::Fill::NoFill;
        Platform::AdvertSdk::Instance().SetBehaviourOverride(none);
        // Looks at the packs afresh at each call, since earlier steps have opened some; opened and
        // locked ones are passed over.
        auto tapOpenPack = [&] {
            for (const auto& c : packs->children())
                if (auto* v = c->IsAlive() ? c->GetComponent<Quillora::UI::NewFreePAView>() : nullptr)
                    if (!v->itemData.opened && !v->itemData.locked) v->OnButtonClickEvent();
            settle(0.3);
        };
        // The video already loaded is closed early (nothing given); none loads after it.
        tapOpenPack();
        // With a video still loaded, the first tap opens it. Closing it and waiting uses it up,
        // and as loads now give nothing, the second tap leads to the notice. Without one, the
        // first tap is already enough.
        if (auto* panel = Platform::AdvertPanel::Current()) {
            panel->Close();
            for (int i = 0; i < 5; ++i) {
                Platform::AdvertSdk::Instance().WaitIdle();
                engine.AdvanceSeconds(0.05);
            }
            tapOpenPack();
        }
        shot("9-no-video");
        // Closes the notice so that it does not cover the rating prompt in the next picture.
        popup->OkayClickEvent();
        settle(0.3);

        // The rating prompt over the screen.
        auto* rate = Quillora::UI::RateUs::Create(canvas);
        ASSERT_TRUE(rate);
        // The new prompt gets time for its first frame before it is asked to show.
        engine.AdvanceSeconds(0.05);
        rate->ShowRateUs(true);
        settle(0.3);
        shot("10-rate-us");
        rate->OnLaterClickEvent();

        // The promotion: the video panel, the promotion panel and the interstitial.
        Quillora::BackStackManager::Instance().PopScene();
        settle(0.5);
        auto* home = canvas->Find("PlaceholderScreen");
        ASSERT_TRUE(home);
        auto* video = Quillora::UI::VideoStream::Create(home);
        ASSERT_TRUE(video);
        video->gameObject()->transform.anchoredPosition = {-170, 0};
        auto* promote = Quillora::UI::PromoteGame::Create(home);
        ASSERT_TRUE(promote);
        // Made smaller and moved to the right, so that it fits beside the video panel on the same
        // screen.
        promote->gameObject()->transform.localScale = {0.55f, 0.55f, 1};
        promote->gameObject()->transform.anchoredPosition = {190, 0};
        settle(0.2);
        Quillora::UI::PromoteGame::DisplayPromoteDataIfEnabled();
        settle(1.5);
        // Waits until the video is well under way, so the picture shows a moving scene and not the
        // panel's starting state.
        engine.RunUntil([&] { return video->videoPlayer->framesShown() > 20; }, 5);
        shot("11-video-panel");
        // Reports an error by hand to the player that is running, which takes the panel to its
        // icon without needing a broken file on the server.
        video->videoPlayer->errorReceived("test: unreadable video");
        settle(0.5);
        shot("12-video-panel-icon");

        // Parent and position are static and still hold the values of the previous size's canvas,
        // so they are set anew before loading.
        Quillora::UI::CrossPromoInterstitial::parent = canvas;
        Quillora::UI::CrossPromoInterstitial::siblingIndex = blocker ? blocker->GetSiblingIndex() : -1;
        Quillora::UI::CrossPromoInterstitial::LoadInterstitial();
        settle(1.0);
        ASSERT_TRUE(Quillora::UI::CrossPromoInterstitial::ShowInterstitial());
        settle(0.3);
        shot("13-interstitial");
        // The instance is static as well, so it is dismissed before the next size loads its own.
        Quillora::UI::CrossPromoInterstitial::instance->OnNoClicked();
        settle(0.2);
        Platform::AdvertSdk::Instance().Reset();
    }
};

TEST_F(RewardsScreenshots, EveryStateAtThreeSizes) {
    // The sizes are an upright, a lying and a very tall screen. The size is part of the file name,
    // so the runs do not overwrite each other, and a new guest each time means that no chest is
    // already claimed.
    RenderAll(720, 1280);
    RenderAll(1280, 720);
    RenderAll(1080, 2400);
}

}  // namespace
}  // namespace QuilloraTest

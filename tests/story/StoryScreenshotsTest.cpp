// Renders the phones, the curtain, the end-of-chapter panel and the advert panel headless in
// portrait and landscape, and keeps the pictures under <build>/shots/story for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "StoryFakes.h"
#include "app/BackStackManager.h"
#include "app/Config.h"
#include "app/GameManager.h"
#include "app/LocalizationManager.h"
#include "app/ScreenCanvas.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/sdk/AdvertPanel.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "rewards/MediationManager.h"
#include "scene/ChapterSMSResponse.h"
#include "shell/AppShell.h"
#include "story/ChapterTitleScreen.h"
#include "story/EndOfChapter.h"
#include "story/GamePlayPhoneCall.h"
#include "story/GamePlayPhoneSMS.h"

namespace QuilloraTest {
namespace {

using namespace Quillora;
using namespace Quillora::GamePlay;

// One headless run of the app at a given size. The constructor builds the shell and a plain scene
// behind the panels, Shot writes a picture, and the destructor resets the shared services. The
// scheduler, tweens, preferences and advert SDK outlive this object, so a run that left them dirty
// would leak into the next.
struct Shots {
    Platform::Engine engine;
    Platform::GameObject* canvas = nullptr;
    Platform::GameObject* stage = nullptr;
    std::filesystem::path dir;
    std::string suffix;
    FakeWrapper wrapper;

    Shots(int w, int h, std::string tag)
        : engine(Platform::EngineOptions{.headless = true, .virtualTime = true, .width = w, .height = h}),
          suffix(std::move(tag)) {
        // Routines and tweens left by an earlier test would otherwise go on running in this
        // engine.
        Platform::Scheduler::Instance().Reset();
        Platform::TweenManager::Instance().Reset();
        dir = std::filesystem::path(QUILLORA_BINARY_DIR) / "shots" / "story";
        std::filesystem::create_directories(dir);
        // Each tag has its own data folder, so portrait and landscape do not read each other's
        // preferences.
        Platform::Paths::SetDataDir(dir / ("data-" + suffix));
        Platform::Preferences::Instance().Reload(dir / ("data-" + suffix) / "preferences.json");
        std::string err;
        EXPECT_TRUE(engine.Init().ok());
        AppShellOptions o;
        // The game address stays on this machine, so the pictures do not depend on a real server.
        o.configJSON = R"({"gameApi":"http://127.0.0.1:9","domain":"quillora"})";
        o.pushPlaceholder = false;
        // ASSERT_ macros return from the function, which a constructor does not allow; a failure
        // here is only recorded and the run goes on.
        auto built = AppShell::Build(engine.scene(), o);
        EXPECT_TRUE(built.ok) << built.error;
        canvas = built.canvas;
        Localization::LocalizationManager::Instance().LoadDictionary();
        // A stand-in for the stage: the phones and panels are seen over a scene.
        auto st = std::make_unique<Platform::GameObject>("Stage");
        st->transform.Stretch();
        st->AddComponent<Platform::Image>()->color = Platform::Color::RGBA8(120, 92, 150);
        stage = ScreenCanvas::AddScreen(canvas, std::move(st));
        auto* hill = stage->AddChild("Hill");
        // With zero sizeDelta the anchors alone set the size: full width and 35 percent of the
        // stage's height.
        hill->transform.SetAnchors({0, 0}, {1, 0.35f});
        hill->transform.sizeDelta = {0, 0};
        hill->AddComponent<Platform::Image>()->color = Platform::Color::RGBA8(72, 60, 104);
        engine.AdvanceSeconds(0.1);
    }
    ~Shots() {
        // The destructor body runs before the members are destroyed, so the engine is still there
        // while the panel closes.
        Platform::AdvertPanel::CloseCurrent(false);
        Platform::AdvertSdk::Instance().Reset();
        Platform::Scheduler::Instance().Reset();
        Platform::TweenManager::Instance().Reset();
    }
    // The file is decoded again to prove that a readable picture was written; nobody compares how
    // it looks. A failed ASSERT_ leaves only this method, so the later pictures are still taken.
    void Shot(const std::string& name) {
        std::string err;
        auto file = dir / (name + "-" + suffix + ".png");
        auto shot = engine.Screenshot(file.string());
        ASSERT_TRUE(shot) << shot.error();
        auto img = Platform::ImageCodec::DecodeFile(file.string(), &err);
        ASSERT_TRUE(img) << err;
    }
};

// Three messages for the phone, from the contact, the player and the contact again. Each item is
// copied into the payload, so the local one may go after every call.
ChapterSMSResponse::RootObject History() {
    ChapterSMSResponse::RootObject r;
    auto add = [&](const char* type, const char* name, const char* gender, const char* text) {
        ChapterSMSResponse::Item i;
        i.type = type;
        i.name = name;
        i.gender = gender;
        i.texts.push_back({text});
        r.payload.items.push_back(i);
    };
    add("npc", "Mara", "female", "Are you still at the harbour? The lanterns are lit already.");
    add("me", "You", "", "On my way! Save me a spot by the <b>old pier</b>.");
    add("npc", "Mara", "female", "Hurry. Something strange washed up on the beach.");
    return r;
}

// Plays one long scene in a fixed order: message phone, call, chapter title, end panel, advert.
// Time is virtual, so each AdvanceSeconds picks the moment of an animation that the next picture
// catches. A skip or a failed ASSERT_ returns from here, and the tests have nothing left to run
// after it.
void RunAll(int w, int h, const std::string& tag) {
    // Slow under the software renderer of a debug build, so only on request.
    if (!std::getenv("QUILLORA_SCREENSHOTS")) GTEST_SKIP() << "set QUILLORA_SCREENSHOTS=1 to write the frames";
    Shots s(w, h, tag);

    // SMS phone with a history and the step's own message.
    auto* sms = GamePlayPhoneSMS::Create(s.stage, -1, &s.wrapper);
    ASSERT_NE(sms, nullptr);
    sms->CustomInit();
    sms->ShowPhoneInAnim(0);
    sms->UpdatePhoneMessagesFromServer(History());
    GamePlayScreenState step;
    step.text = "I think it is a message in a bottle.";
    step.npcHeaderText = "Mara";
    step.gender = "female";
    // Both routines start before any time passes, so they advance together during the 1.6 s that
    // follow.
    Platform::Scheduler::Instance().StartRoutine(sms, sms->SetupNPC(step));
    Platform::Scheduler::Instance().StartRoutine(sms, sms->SetupMe("You", "Open it! Now!"));
    s.engine.AdvanceSeconds(1.6);
    s.Shot("sms-phone");
    sms->HidePhoneOutAnim();
    // Time for the phone to leave before the next one enters; without it both could be in one
    // picture.
    s.engine.AdvanceSeconds(1.2);

    auto* call = GamePlayPhoneCall::Create(s.stage, -1);
    ASSERT_NE(call, nullptr);
    call->CustomInit();
    call->ShowPhoneInAnim();
    // Two moments of one call: 0.9 s after it is shown, and 2.1 s after (0.9 + 1.2).
    s.engine.AdvanceSeconds(0.9);
    s.Shot("call-phone-ringing");
    s.engine.AdvanceSeconds(1.2);
    s.Shot("call-phone");
    call->HidePhoneOutAnim();
    s.engine.AdvanceSeconds(1.2);

    auto* title = ChapterTitleScreen::Create(s.canvas, &s.wrapper, nullptr);
    ASSERT_NE(title, nullptr);
    BackStackManager::Instance().PushScene(title, true, {"2", "2", "The Drowned Bell"});
    s.engine.AdvanceSeconds(2.2);
    // The callback is set only when StartChapter is called on the wrapper, so the title screen
    // must have started the chapter during the 2.2 s above.
    s.wrapper.onProgress("harbor", 5, 12);
    s.engine.AdvanceSeconds(0.1);
    s.Shot("chapter-title");
    // Here the test plays the chapter session and reports the data as loaded; the picture 0.95 s
    // later shows what the title screen does in response.
    s.wrapper.onDataLoaded();
    s.engine.AdvanceSeconds(0.95);
    s.Shot("chapter-title-doors");
    title->OnScreenClose();
    s.engine.AdvanceSeconds(0.2);

    // The end panel with a rewarded video ready.
    ConfigBig::RootObject config;
    config.payload.game.ux.plugins.rewards.gameplay.chapter = 2;
    // The shared game data has to hold the reward before the end panel is created and filled
    // below.
    GameManager::Instance->gameData->SetBigConfig(config);
    auto& mediation = MediationManager::Instance();
    ConfigBig::Mediation m;
    m.admob.android.appId = "app";
    m.admob.android.rewardVideo_top = "rv-top";
    m.admob.android.interstitial_top = "in-top";
    // Init gets a pointer to a local. m lives until the end of RunAll, past the Destroy of the
    // mediation object, so the pointer stays valid throughout.
    mediation.Init(&m);
    mediation.RequestRewardedVideoLoad();
    // The load must be over before the panel is created, so the test waits for the SDK and then
    // runs a few frames.
    Platform::AdvertSdk::Instance().WaitIdle();
    s.engine.AdvanceSeconds(0.1);
    auto* end = EndOfChapter::Create(s.stage);
    ASSERT_NE(end, nullptr);
    GamePlayScreenState last;
    last.endOfChapter_Completed = true;
    last.endOfChapter_currentSlug = "1";
    last.endOfChapter_currentTitle = "Lanterns at Dusk";
    last.endOfChapter_Timestamp = "Completed in 12 min";
    // The data goes in before the chapter is reported as ended, so the panel appears with its
    // title and time.
    end->SetChapterData(last);
    end->OnChapterEnded();
    s.engine.AdvanceSeconds(0.3);
    s.Shot("end-of-chapter");

    // False would mean that no video could be shown, and both advert pictures would be pointless.
    ASSERT_TRUE(mediation.ShowRewardedVideo());
    s.engine.AdvanceSeconds(1.2);
    s.Shot("advert-rewarded");
    // The second picture comes 5.7 s after the advert opened (1.2 + 4.5).
    s.engine.AdvanceSeconds(4.5);
    s.Shot("advert-rewarded-earned");
    // The order matters: close the advert, let the SDK finish, run frames for what follows from
    // it, and only then destroy the mediation object.
    Platform::AdvertPanel::CloseCurrent();
    Platform::AdvertSdk::Instance().WaitIdle();
    s.engine.AdvanceSeconds(0.2);
    Platform::GameObject::Destroy(mediation.gameObject());
    s.engine.AdvanceSeconds(0.1);
}

// The tags must differ, or the second run would overwrite the pictures of the first.
TEST(StoryScreenshots, Portrait) { RunAll(720, 1280, "portrait"); }
TEST(StoryScreenshots, Landscape) { RunAll(1280, 720, "landscape"); }

}  // namespace
}  // namespace QuilloraTest

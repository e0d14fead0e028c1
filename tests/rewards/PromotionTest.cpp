/*
 * Runs the promotion's video panel, interstitial and promotion panel in a real shell that talks to
 * a scripted server. SetUp installs the script, builds the shell with the server's address and
 * signs a user in. A test then picks the video through a field, creates a panel and pumps frames
 * until the answer shows in the widgets. The server's request count and the recorded authorization
 * headers show what was asked for and with which token.
 */
#include <fstream>

#include "app/BackStackManager.h"
#include "app/GameData.h"
#include "app/LocalizationManager.h"
#include "app/LocalizeFallback.h"
#include "app/LoginResponse.h"
#include "cache/AssetCache.h"
#include "home/ScriptedGameServer.h"
#include "net/NetTestSupport.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "rewards/CrossPromoInterstitial.h"
#include "rewards/PromoteGame.h"
#include "rewards/VideoStream.h"
#include "shell/AppShell.h"

namespace QuilloraTest {
namespace {

using Quillora::UI::CrossPromoInterstitial;
using Quillora::UI::VideoStream;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, because the iterator is then at its end from the start.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Ends with a slash so that a bare file name can be appended to it.
const std::string ART = std::string(QUILLORA_SOURCE_DIR) + "/server/content/art/promote/";

// The promotion's records and files from a scripted server, so that each test chooses what
// the server holds (a video, none, a broken one).
class PromotionTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The script is installed before the shell gets the server's address, so a request made
        // while the shell is being built would already find its answers.
        server.SetScript([this](const ScriptedGameServer::Request& r) { return Answer(r); });
        BuildShell(server.Address());
        ASSERT_NE(Quillora::Helpers::AssetCache::Create(nullptr), nullptr);
        Quillora::Localization::LocalizationManager::Instance().LoadDictionary();
        Quillora::LoginResponse::RootObject login;
        // The token stored here is the one the promotion panel's test expects back as "Bearer
        // promo-token".
        ASSERT_TRUE(Quillora::Api::JsonRead::ParseDocument(
            R"({"status":"success","errors":[],"session":{"avatar":{"id":11,"energy_daily":3,"energy_premium":0,"coins":5,"chapter_id":1}},
                "payload":{"token":"promo-token","user":{"id":7,"guest":true,"username":"Guest","email":""}}})",
            login));
        ASSERT_TRUE(root->gameData->SetLoggedState(login));
        canvas = scene->Find(Quillora::AppShell::CANVAS_NAME);
    }

    // Builds each reply from the fixture's state at the time of the request, so a test has to
    // choose `video` before it creates the panel that asks for it. Paths are matched by their
    // ending for the API and in full for the files.
    ScriptedGameServer::Reply Answer(const ScriptedGameServer::Request& r) {
        ScriptedGameServer::Reply reply;
        const std::string base = server.Address();
        // An empty `video` is sent as an empty string, with the field still present. Otherwise the
        // field holds a full address on this same server, which brings the download back to the
        // branches below.
        if (r.path.ends_with("/promote/current/crossPromotion")) {
            reply.body = nlohmann::json({{"status", "success"},
                                         {"errors", nlohmann::json::array()},
                                         {"payload",
                                          {{"id", 101},
                                           {"name", "Lanterns of Vey"},
                                           {"icon", base + "/files/icon.png"},
                                           {"video", video.empty() ? "" : base + "/files/" + video},
                                           {"links", {{"android", "market://details?id=org.quillora.lanterns"}}}}}})
                             .dump();
        } else if (r.path.ends_with("/promote/current/games")) {
            // Recorded for this endpoint alone, so the size of the list is the number of times the
            // games promotion was asked for and its last entry belongs to the latest request.
            promoteAuth.push_back(r.authorization);
            reply.body = nlohmann::json({{"status", "success"},
                                         {"errors", nlohmann::json::array()},
                                         {"payload",
                                          {{"item",
                                            {{"name", "Lanterns of Vey"},
                                             {"logo", base + "/files/logo.png"},
                                             {"button", "Discover"},
                                             {"asset", {{"src", base + "/files/back.jpg"}}},
                                             {"store", {{"android", "market://details?id=org.quillora.lanterns"}}}}}}}})
                             .dump();
        } else if (r.path == "/files/promo.mp4") {
            reply.body = ReadFile(ART + "promo.mp4");
            reply.contentType = "video/mp4";
        } else if (r.path == "/files/broken.mp4") {
            // The file's own type box, then noise where the description of its tracks should be.
            std::string bytes = ReadFile(ART + "promo.mp4");
            // XOR with a value other than zero changes each byte in this range and keeps the
            // length, so the first 40 bytes still look like a video file and the failure comes
            // while it is being read.
            for (size_t i = 40; i < 1500; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
            reply.body = bytes;
            reply.contentType = "video/mp4";
        } else if (r.path == "/files/icon.png" || r.path == "/files/logo.png") {
            // "/files/" is 7 characters long, so "/files/icon.png" becomes "icon.png", the name of
            // the file in the art folder.
            reply.body = ReadFile(ART + r.path.substr(7));
            reply.contentType = "image/png";
        } else if (r.path == "/files/back.jpg") {
            reply.body = ReadFile(ART + "back.jpg");
            reply.contentType = "image/jpeg";
        } else {
            reply.status = 404;
        }
        return reply;
    }

    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a pointer.
    VideoStream* Panel() {
        auto* panel = VideoStream::Create(canvas);
        EXPECT_TRUE(panel);
        return panel;
    }
    // Real sockets and a real decoder thread: frames until `done` or a few seconds pass.
    bool Until(const std::function<bool()>& done) { return PumpUntil(done, 10); }

    ScriptedGameServer server;
    // File name the promotion's record will point to; empty stands for a promotion without a
    // video.
    std::string video = "promo.mp4";
    // Authorization headers of the games requests in order of arrival; an empty entry is a request
    // sent without a token.
    std::vector<std::string> promoteAuth;
    Platform::GameObject* canvas = nullptr;
};

TEST_F(PromotionTest, VideoPanelPlaysTheVideoAndNotTheIcon) {
    auto* panel = Panel();
    Frame();
    EXPECT_TRUE(panel->url.empty()) << "nothing to open before the answer";
    EXPECT_EQ(panel->playText->text, Quillora::Localize("PLAY"));
    // Waiting for more than three frames shows that the video keeps running and did not stop at
    // its first picture.
    ASSERT_TRUE(Until([&] { return panel->videoPlayer->framesShown() > 3; }));
    // Compares the texture objects themselves: the panel has to show the player's own output and
    // not some other picture.
    EXPECT_EQ(panel->rawImage->texture, panel->videoPlayer->texture());
    EXPECT_FALSE(panel->ShowsIcon());
    EXPECT_EQ(panel->appName->text, "Lanterns of Vey");
    EXPECT_EQ(panel->url, "market://details?id=org.quillora.lanterns");
    EXPECT_EQ(server.Count("/files/icon.png"), 0) << "a promotion with a video shows the video only";
}

TEST_F(PromotionTest, VideoPanelWithoutAVideoShowsTheIcon) {
    // Must come before the panel is created, since the reply is built from this field when the
    // panel asks.
    video.clear();
    auto* panel = Panel();
    ASSERT_TRUE(Until([&] { return panel->ShowsIcon(); }));
    ASSERT_TRUE(panel->rawImage->texture);
    // The width tells that the picture is the decoded icon and not a frame left by the player.
    EXPECT_EQ(panel->rawImage->texture->width(), 256);
    EXPECT_FALSE(panel->videoPlayer->isPlaying());
}

TEST_F(PromotionTest, CorruptVideoFallsBackToTheIcon) {
    video = "broken.mp4";
    auto* panel = Panel();
    ASSERT_TRUE(Until([&] { return panel->ShowsIcon(); }));
    // The icon alone would also appear for a promotion without a video; the failed state shows
    // that this one was tried first.
    EXPECT_TRUE(panel->videoPlayer->hasFailed());
    EXPECT_EQ(panel->rawImage->texture->width(), 256);
}

TEST_F(PromotionTest, SwitchingThePanelOffWhilePreparingStopsTheRoutine) {
    auto* panel = Panel();
    // Stops at the moment when the record has arrived but no picture is shown yet, which is the
    // gap this test is about.
    ASSERT_TRUE(Until([&] { return panel->HasAnswer(); }));
    panel->gameObject()->SetActive(false);
    Advance(1.5);
    EXPECT_FALSE(panel->rawImage->texture) << "the routine that shows the picture did not run";
    EXPECT_FALSE(panel->videoPlayer->hasFailed()) << "the player itself keeps its stream";
    panel->gameObject()->SetActive(true);
    // Playing is started again by an explicit call after the panel is switched on, and the picture
    // must then arrive as usual.
    panel->StartVideo();
    ASSERT_TRUE(Until([&] { return panel->rawImage->texture != nullptr; }));
}

TEST_F(PromotionTest, InterstitialIsPreparedWithoutSignInAndFollowsTheOrientation) {
    // The parent is static state that has to be set by hand before loading, as there is no Create
    // call here to pass the canvas to.
    CrossPromoInterstitial::parent = canvas;
    CrossPromoInterstitial::LoadInterstitial();
    ASSERT_TRUE(Until([] { return CrossPromoInterstitial::IsLoaded(); }));
    ASSERT_EQ(promoteAuth.size(), 1u);
    // SetUp has already stored a token, so the empty header shows that the request leaves it out,
    // not that there was none to send.
    EXPECT_TRUE(promoteAuth[0].empty()) << "prepared at start-up, before any sign-in";
    ASSERT_TRUE(CrossPromoInterstitial::ShowInterstitial());
    auto* ad = CrossPromoInterstitial::instance.Get();
    EXPECT_EQ(Quillora::BackStackManager::Instance().PeekScene(), ad);
    auto* logo = ad->logo->gameObject();

    struct Turn {
        float w, h;
        float logoWidth;
    };
    // The repeated 1280x720 is the case without a change: `currentRes` stays 2, the width is not
    // written and the marker -1 remains. Going back to 720x1280 gives 1 and 575, and the last turn
    // gives 2 and 335 again.
    const Turn turns[] = {{720, 1280, 575}, {1280, 720, 335}, {1280, 720, 335}, {720, 1280, 575}, {1280, 720, 335}};
    for (const auto& t : turns) {
        logo->transform.sizeDelta.x = -1;  // shows whether this frame wrote the width
        ad->gameObject()->transform.screenRect = {0, 0, t.w, t.h};
        const int before = ad->currentRes;
        // Called directly, so that just this component's step runs between setting the rectangle
        // and reading the width.
        ad->Update(0);
        const bool changed = before != ad->currentRes;
        EXPECT_EQ(logo->transform.sizeDelta.x, changed ? t.logoWidth : -1) << t.w << "x" << t.h;
        EXPECT_EQ(ad->currentRes, t.w > t.h ? 2 : 1);
    }

    ad->OnNoClicked();
    Frame();
    EXPECT_FALSE(CrossPromoInterstitial::instance) << "either button ends it for the run";
    EXPECT_FALSE(CrossPromoInterstitial::ShowInterstitial());
}

TEST_F(PromotionTest, PromotionPanelRefreshesWhenSignedIn) {
    auto* panel = Quillora::UI::PromoteGame::Create(canvas);
    ASSERT_TRUE(panel);
    Frame();
    Quillora::UI::PromoteGame::DisplayPromoteDataIfEnabled();
    // Checked straight after the call, before any further frame can deliver the answer that
    // replaces this text with the server's "Discover".
    EXPECT_EQ(panel->txtButtonName->text, Quillora::Localize("LOADING3"));
    ASSERT_TRUE(Until([&] { return panel->gameObject()->activeSelf(); }));
    EXPECT_EQ(panel->txtButtonName->text, "Discover");
    EXPECT_EQ(promoteAuth.back(), "Bearer promo-token");
    ASSERT_TRUE(panel->imgGameLogo->sprite);
    // The fitter has to take the ratio from the downloaded logo, 575 by 160 or about 3.59.
    EXPECT_NEAR(panel->imgGameLogoAspect->aspectRatio, 575.f / 160.f, 0.01f);

    root->gameData->AuthToken.clear();
    const size_t asked = promoteAuth.size();
    Quillora::UI::PromoteGame::DisplayPromoteDataIfEnabled();
    // Gives a request the chance to reach the server; without this wait the unchanged count would
    // prove nothing.
    Settle();
    EXPECT_EQ(promoteAuth.size(), asked) << "nobody signed in: nothing to refresh";
}

}  // namespace
}  // namespace QuilloraTest

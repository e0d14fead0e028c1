// The real client, started as a child process against the reference server and driven
// through its control protocol: headless with the offscreen renderer, and in a real window
// under Xvfb.
#include <gtest/gtest.h>

#include "E2ESupport.h"
#include "platform/gfx/ImageCodec.h"

using nlohmann::json;
namespace fs = std::filesystem;
using e2e::Ask;

namespace {

constexpr const char* kPlayNow = "/UICanvas/TitleScreen/Bottom/BtnPlayNow";

std::optional<Platform::Bitmap> Decode(const fs::path& png) {
    std::string err;
    auto img = Platform::ImageCodec::DecodeFile(png.string(), &err);
    EXPECT_TRUE(img) << err;
    return img;
}

}  // namespace

TEST(ClientE2E, HeadlessStartsToTheTitleScreenWithAScreenshotOfTheRequestedSize) {
    fs::path dir = e2e::TempDir("headless");
    ChildProcess server;
    std::string base = e2e::StartServer(server, dir);
    if (base.empty()) GTEST_SKIP() << "no reference server";

    ChildProcess p;
    ASSERT_TRUE(p.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--size", "540x960",
                         "--server", base, "--data-dir", (dir / "data").string()}));
    json w = Ask(p, {{"cmd", "wait"}, {"path", kPlayNow}, {"visible", true}, {"timeout", 10}});
    ASSERT_TRUE(w["ok"].get<bool>()) << w.dump();
    json st = Ask(p, {{"cmd", "state"}});
    EXPECT_EQ(st["state"]["topScreen"], "TitleScreen");

    json tree = Ask(p, {{"cmd", "tree"}});
    bool wordmark = false;
    for (auto& o : tree["objects"])
        if (o.value("text", "") == "Quillora" && o["visible"].get<bool>()) wordmark = true;
    EXPECT_TRUE(wordmark) << "the title's word mark is not in the tree";

    fs::path shot = dir / "title.png";
    json a = Ask(p, {{"cmd", "screenshot"}, {"file", shot.string()}});
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    auto img = Decode(shot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 540);
    EXPECT_EQ(img->height, 960);
    // The play button is a warm red pill in the lower part of the screen.
    float x = 0, y = 0;
    ASSERT_TRUE(e2e::CentreOf(p, kPlayNow, x, y));
    Platform::Color c = img->GetPixel(static_cast<int>(x) - 100, static_cast<int>(y));
    EXPECT_GT(c.r, 0.6f);
    EXPECT_LT(c.b, 0.4f);
    Ask(p, {{"cmd", "quit"}});
    fs::remove_all(dir);
}

TEST(ClientE2E, RealWindowUnderXvfbTapsAButtonAndReadsTheFrameBack) {
    fs::path dir = e2e::TempDir("window");
    ChildProcess server;
    std::string base = e2e::StartServer(server, dir);
    if (base.empty()) GTEST_SKIP() << "no reference server";
    ChildProcess xvfb;
    if (!xvfb.Start({"Xvfb", "-displayfd", "1", "-screen", "0", "800x1000x24", "-nolisten", "tcp"}))
        GTEST_SKIP() << "Xvfb is not installed";
    auto display = xvfb.ReadLine(20);
    ASSERT_TRUE(display) << "Xvfb did not start";

    ChildProcess p;
    ASSERT_TRUE(p.Start({QUILLORA_BIN, "--virtual-time", "--control", "stdio", "--size", "360x640", "--server", base,
                         "--data-dir", (dir / "data").string()},
                        {{"DISPLAY", ":" + *display}, {"SDL_AUDIODRIVER", "dummy"}}));
    json st = Ask(p, {{"cmd", "state"}});
    ASSERT_TRUE(st["ok"].get<bool>()) << st.dump();
    EXPECT_EQ(st["state"]["renderer"].get<std::string>().rfind("sdl", 0), 0u)
        << "expected a window renderer, got " << st["state"]["renderer"];
    json w = Ask(p, {{"cmd", "wait"}, {"path", kPlayNow}, {"visible", true}, {"timeout", 10}});
    ASSERT_TRUE(w["ok"].get<bool>()) << w.dump();

    // Tap by position: the centre of the play button, as the window shows it.
    float x = 0, y = 0;
    ASSERT_TRUE(e2e::CentreOf(p, kPlayNow, x, y));
    json tap = Ask(p, {{"cmd", "tap"}, {"x", x}, {"y", y}});
    ASSERT_TRUE(tap["ok"].get<bool>()) << tap.dump();
    EXPECT_EQ(tap["hit"].get<std::string>().rfind(kPlayNow, 0), 0u) << tap.dump();
    // Playing as a guest signs in and leads to the home screen.
    json home = Ask(p, {{"cmd", "wait"}, {"path", "/UICanvas/HomeScreen"}, {"visible", true}, {"timeout", 10}});
    EXPECT_TRUE(home["ok"].get<bool>()) << home.dump();
    Ask(p, {{"cmd", "advance"}, {"seconds", 1}});

    fs::path shot = dir / "window.png";
    json a = Ask(p, {{"cmd", "screenshot"}, {"file", shot.string()}});
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    auto img = Decode(shot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 360);
    EXPECT_EQ(img->height, 640);
    // Read back from the window: the frame is not blank.
    Platform::Color top = img->GetPixel(180, 10), bottom = img->GetPixel(180, 560);
    EXPECT_FALSE(top == bottom);
    Ask(p, {{"cmd", "quit"}});
    p.Stop();
    xvfb.Stop();
    fs::remove_all(dir);
}

// Stored preferences that exist but cannot be read are the player's progress: the game does
// not start as a new guest over them, it says why and leaves them untouched.
TEST(ClientE2E, UnreadableStoredPreferencesAreKeptAndExplained) {
    fs::path dir = e2e::TempDir("unreadable");
    const fs::path prefs = dir / "data" / "preferences.json";
    fs::create_directories(prefs / "kept");
    ChildProcess p;
    ASSERT_TRUE(p.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--server",
                         "http://127.0.0.1:1", "--data-dir", (dir / "data").string()}));
    json w = Ask(p, {{"cmd", "wait"}, {"path", "/UICanvas/PopupScreen/Panel"}, {"visible", true}, {"timeout", 5}});
    ASSERT_TRUE(w["ok"].get<bool>()) << w.dump();
    json st = Ask(p, {{"cmd", "state"}})["state"];
    EXPECT_EQ(st["popup"]["title"], "Saved game cannot be read");
    EXPECT_NE(st["popup"]["message"].get<std::string>().find(prefs.string()), std::string::npos);
    EXPECT_NE(st["topScreen"], "TitleScreen");
    EXPECT_EQ(st.value("loggedIn", false), false);
    Ask(p, {{"cmd", "quit"}});
    EXPECT_TRUE(fs::is_directory(prefs / "kept"));
    fs::remove_all(dir);
}

// The real client, started as a child process and driven through its control protocol:
// headless with the offscreen renderer, and in a real window under Xvfb.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "platform/gfx/ImageCodec.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("quillora-e2e-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

json Ask(ChildProcess& p, const json& cmd) {
    EXPECT_TRUE(p.WriteLine(cmd.dump()));
    auto line = p.ReadLine(30);
    if (!line) return json{{"ok", false}, {"error", "no answer"}};
    json a = json::parse(*line, nullptr, false);
    return a.is_discarded() ? json{{"ok", false}, {"error", "bad answer: " + *line}} : a;
}

Platform::Color PixelAt(const fs::path& png, int x, int y, int& w, int& h) {
    std::string err;
    auto img = Platform::ImageCodec::DecodeFile(png.string(), &err);
    EXPECT_TRUE(img) << err;
    if (!img) return {};
    w = img->width;
    h = img->height;
    return img->GetPixel(x, y);
}

}  // namespace

TEST(ClientE2E, HeadlessTreeAndScreenshotOfTheRequestedSize) {
    fs::path dir = TempDir("headless");
    ChildProcess p;
    ASSERT_TRUE(p.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--size", "540x960",
                         "--data-dir", (dir / "data").string()}));
    json tree = Ask(p, {{"cmd", "tree"}});
    ASSERT_TRUE(tree["ok"].get<bool>()) << tree.dump();
    bool title = false;
    for (auto& o : tree["objects"])
        if (o.value("text", "") == "Quillora" && o["visible"].get<bool>()) title = true;
    EXPECT_TRUE(title) << "the placeholder's title is not in the tree";

    fs::path shot = dir / "shot.png";
    json a = Ask(p, {{"cmd", "screenshot"}, {"file", shot.string()}});
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    int w = 0, h = 0;
    // The logo's gradient disc sits above the title: clearly purple-pink, not the dark backdrop.
    Platform::Color logo = PixelAt(shot, 270, 250, w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_GT(logo.r + logo.b, 1.0f);
    Ask(p, {{"cmd", "quit"}});
    fs::remove_all(dir);
}

TEST(ClientE2E, RealWindowUnderXvfbTapsAButtonAndReadsTheFrameBack) {
    ChildProcess xvfb;
    if (!xvfb.Start({"Xvfb", "-displayfd", "1", "-screen", "0", "800x1000x24", "-nolisten", "tcp"}))
        GTEST_SKIP() << "Xvfb is not installed";
    auto display = xvfb.ReadLine(20);
    ASSERT_TRUE(display) << "Xvfb did not start";

    fs::path dir = TempDir("window");
    ChildProcess p;
    ASSERT_TRUE(p.Start({QUILLORA_BIN, "--virtual-time", "--control", "stdio", "--size", "360x640", "--data-dir",
                         (dir / "data").string()},
                        {{"DISPLAY", ":" + *display}, {"SDL_AUDIODRIVER", "dummy"}}));
    json st = Ask(p, {{"cmd", "state"}});
    ASSERT_TRUE(st["ok"].get<bool>()) << st.dump();
    EXPECT_EQ(st["state"]["renderer"].get<std::string>().rfind("sdl", 0), 0u)
        << "expected a window renderer, got " << st["state"]["renderer"];

    // The placeholder's button: canvas (360, 900) of 720x1280, at half size.
    json tap = Ask(p, {{"cmd", "tap"}, {"x", 180}, {"y", 450}});
    ASSERT_TRUE(tap["ok"].get<bool>()) << tap.dump();
    EXPECT_EQ(tap["hit"], "/UICanvas/PlaceholderScreen/BtnDemo");
    Ask(p, {{"cmd", "advance"}, {"seconds", 1}});

    fs::path shot = dir / "window.png";
    json a = Ask(p, {{"cmd", "screenshot"}, {"file", shot.string()}});
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    int w = 0, h = 0;
    // The message box's white panel now covers the middle of the frame.
    Platform::Color mid = PixelAt(shot, 180, 300, w, h);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    EXPECT_GT(mid.r, 0.9f);
    EXPECT_GT(mid.g, 0.9f);
    EXPECT_GT(mid.b, 0.9f);
    Ask(p, {{"cmd", "quit"}});
    p.Stop();
    xvfb.Stop();
    fs::remove_all(dir);
}

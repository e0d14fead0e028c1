// The whole game against the reference server: from an empty data folder through the title,
// a guest sign-in, home, two chapters with their choices, typed answer, end panels and a
// rewarded video, then a second launch that goes straight home with the server's energy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2ESupport.h"

using nlohmann::json;
namespace fs = std::filesystem;

TEST(GameE2E, PlaysTwoChaptersThenResumesAtHome) {
    fs::path dir = e2e::TempDir("game");
    ChildProcess server;
    std::string base = e2e::StartServer(server, dir);
    if (base.empty()) GTEST_SKIP() << "no reference server";
    const std::string data = (dir / "client").string();

    std::vector<std::string> lines;
    {
        ChildProcess client;
        ASSERT_TRUE(client.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--play-through",
                                  (dir / "shots").string(), "--server", base, "--data-dir", data}));
        while (auto l = client.ReadLine(120)) lines.push_back(*l);
    }
    auto has = [&](const std::string& part) {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(has("play-through finished: 2 chapters completed"))
        << "last line: " << (lines.empty() ? "" : lines.back());
    EXPECT_TRUE(has("Title screen"));
    EXPECT_TRUE(has("Home: Chapter 1"));
    EXPECT_TRUE(has("> chooses:"));
    EXPECT_TRUE(has("> types: Pepper"));
    EXPECT_TRUE(has("Mara: Pepper."));  // the typed name comes back in the story
    EXPECT_TRUE(has("End of Chapter 1"));
    EXPECT_TRUE(has("(sound: ")) << "no step sound reached the scene channel";
    EXPECT_TRUE(has("> watches the rewarded video"));
    EXPECT_TRUE(has("End of Chapter 2"));
    EXPECT_TRUE(has("Home: Chapter 3"));
    EXPECT_TRUE(fs::exists(dir / "shots" / "01-title.png"));

    // Second launch: the stored sign-in goes straight home, counters as the server has them.
    ChildProcess client;
    ASSERT_TRUE(client.Start(
        {QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--server", base, "--data-dir", data}));
    json w = e2e::Ask(client, {{"cmd", "wait"}, {"path", "/UICanvas/HomeScreen"}, {"visible", true}, {"timeout", 15}});
    ASSERT_TRUE(w["ok"].get<bool>()) << w.dump();
    e2e::Ask(client, {{"cmd", "advance"}, {"seconds", 2}});  // the home screen's chapter request
    json st = e2e::Ask(client, {{"cmd", "state"}});
    EXPECT_EQ(st["state"]["topScreen"], "HomeScreen");
    // Six daily energy to start, +2 for the video, and the paid steps the server charged.
    json energy = st["state"]["energy"];
    json daily = e2e::Ask(client, {{"cmd", "find"}, {"path", "/UICanvas/HomeScreen/TopBar/EnergyPanel/Daily/Value"}});
    ASSERT_TRUE(daily["ok"].get<bool>()) << daily.dump();
    EXPECT_EQ(daily["object"]["text"].get<std::string>(), std::to_string(energy["daily"].get<int>()) + "/6");
    EXPECT_GE(energy["daily"].get<int>(), 1);
    json number = e2e::Ask(client, {{"cmd", "find"}, {"path", "/UICanvas/HomeScreen/ChapterCard/Number"}});
    EXPECT_EQ(number["object"]["text"].get<std::string>(), "Chapter 3");
    e2e::Ask(client, {{"cmd", "quit"}});
    fs::remove_all(dir);
}

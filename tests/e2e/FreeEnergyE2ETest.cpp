// The free-energy screen in the whole game, driven through the automation interface against
// the reference server: the home screen's gift chest opens it, the day's calendar chest is
// claimed with a rewarded video (the advert stand-in confirms it to the server with the key
// both share), the energy read-outs rise by the server's video amount, and a second claim the
// same day is turned away with the countdown to the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2ESupport.h"

using nlohmann::json;
namespace fs = std::filesystem;
using e2e::Ask;
using e2e::Click;

namespace {

const std::string KEY = "free-energy-e2e-key";
const std::string SCREEN = "/UICanvas/FreeApScreen";
const std::string CALENDAR = SCREEN + "/Scroll/Viewport/Content/Calendar";

bool Wait(ChildProcess& p, const std::string& path, double timeout = 15) {
    json a = Ask(p, {{"cmd", "wait"}, {"path", path}, {"visible", true}, {"timeout", timeout}});
    if (!a.value("ok", false)) ADD_FAILURE() << path << ": " << a.dump();
    return a.value("ok", false);
}
json State(ChildProcess& p) { return Ask(p, {{"cmd", "state"}})["state"]; }
int Daily(ChildProcess& p) { return State(p)["energy"]["daily"].get<int>(); }
json Find(ChildProcess& p, const std::string& path) {
    json a = Ask(p, {{"cmd", "find"}, {"path", path}});
    return a.value("ok", false) && a["object"].is_object() ? a["object"] : json::object();
}
std::string Text(ChildProcess& p, const std::string& path) { return Find(p, path).value("text", ""); }
// Every visible text of the home screen's top bar: its energy read-outs.
std::vector<std::string> TopBarTexts(ChildProcess& p) {
    std::vector<std::string> out;
    const json tree = Ask(p, {{"cmd", "tree"}});
    for (const auto& o : tree["objects"]) {
        const std::string path = o.value("path", "");
        if (path.rfind("/UICanvas/HomeScreen/TopBar/EnergyPanel", 0) == 0 && o.value("visible", false) &&
            o.contains("text"))
            out.push_back(o["text"]);
    }
    return out;
}

}  // namespace

TEST(FreeEnergyE2E, TheGiftChestLeadsToTheDailyRewardWhichAVideoDoublesOncePerDay) {
    fs::path dir = e2e::TempDir("free-energy");
    ChildProcess server;
    std::string base = e2e::StartServer(server, dir, {}, {{"QUILLORA_ADS_CALLBACK_KEY", KEY}});
    if (base.empty()) GTEST_SKIP() << "no reference server";
    ChildProcess client;
    ASSERT_TRUE(client.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--server", base,
                              "--data-dir", (dir / "client").string(), "--size", "720x1280"},
                             {{"QUILLORA_ADS_CALLBACK_KEY", KEY}}));
    const std::string playNow = "/UICanvas/TitleScreen/Bottom/BtnPlayNow";
    ASSERT_TRUE(Wait(client, playNow));
    ASSERT_TRUE(Click(client, playNow));
    ASSERT_TRUE(Wait(client, "/UICanvas/HomeScreen/ChapterCard/BtnPlay"));
    Ask(client, {{"cmd", "advance"}, {"seconds", 2}});
    EXPECT_TRUE(State(client)["popup"]["shown"] == false) << State(client).dump();
    EXPECT_TRUE(Find(client, "/UICanvas/HomeScreen/TopBar/BtnGift/Notif").value("visible", false))
        << "the reward dot shows until the screen is opened today";
    const int before = Daily(client);
    const auto readoutsBefore = TopBarTexts(client);
    ASSERT_FALSE(readoutsBefore.empty());

    ASSERT_TRUE(Click(client, "/UICanvas/HomeScreen/TopBar/BtnGift", 2));
    ASSERT_EQ(State(client)["topScreen"], "FreeApScreen");
    ASSERT_TRUE(Wait(client, CALENDAR + "/BtnClaim"));
    Ask(client, {{"cmd", "screenshot"}, {"file", (dir / "free-energy-720x1280.png").string()}});

    // The video offer names the doubled amount; the video is watched to its end and closed.
    ASSERT_TRUE(Click(client, CALENDAR + "/BtnClaim"));
    json offer = State(client)["popup"];
    ASSERT_TRUE(offer.value("shown", false)) << "no video offered: " << offer.dump();
    ASSERT_TRUE(Click(client, "/UICanvas/PopupScreen/Panel/Buttons/BtnYes", 0.5));
    ASSERT_TRUE(Wait(client, "/_AdvertCanvas/AdvertPanel"));
    Ask(client, {{"cmd", "advance"}, {"seconds", 8}});
    ASSERT_TRUE(Click(client, "/_AdvertCanvas/AdvertPanel/Header/BtnClose", 6));
    const int after = Daily(client);
    EXPECT_EQ(after, before + 2) << "day one gives 1 energy, doubled by the video";
    EXPECT_EQ(State(client)["popup"]["shown"], false) << State(client).dump();

    // A second claim the same day: the chest shows its countdown and gives nothing.
    ASSERT_TRUE(Click(client, CALENDAR + "/BtnClaim", 2));
    EXPECT_EQ(Daily(client), after);
    EXPECT_EQ(State(client)["popup"]["shown"], false) << "no error for a tap on a counting-down chest";
    const std::string timer = Text(client, CALENDAR + "/BtnClaim/Timer/Text");
    EXPECT_NE(timer.find(':'), std::string::npos) << "the countdown to tomorrow's reward: " << timer;

    // Closed and opened again: the server's answer is the same countdown.
    ASSERT_TRUE(Click(client, SCREEN + "/Topbar/BtnClose", 2));
    EXPECT_EQ(State(client)["topScreen"], "HomeScreen");
    EXPECT_NE(TopBarTexts(client), readoutsBefore) << "the home screen's energy read-outs did not rise";
    ASSERT_TRUE(Click(client, "/UICanvas/HomeScreen/TopBar/BtnGift", 2));
    ASSERT_TRUE(Click(client, CALENDAR + "/BtnClaim", 2));
    EXPECT_EQ(Daily(client), after);
    Ask(client, {{"cmd", "quit"}});
    client.Stop();

    // The same screen in landscape.
    ChildProcess wide;
    ASSERT_TRUE(wide.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--server", base,
                            "--data-dir", (dir / "client").string(), "--size", "1280x720"},
                           {{"QUILLORA_ADS_CALLBACK_KEY", KEY}}));
    ASSERT_TRUE(Wait(wide, "/UICanvas/HomeScreen/TopBar/BtnGift"));
    Ask(wide, {{"cmd", "advance"}, {"seconds", 2}});
    ASSERT_TRUE(Click(wide, "/UICanvas/HomeScreen/TopBar/BtnGift", 2));
    ASSERT_EQ(State(wide)["topScreen"], "FreeApScreen");
    Ask(wide, {{"cmd", "screenshot"}, {"file", (dir / "free-energy-1280x720.png").string()}});
    Ask(wide, {{"cmd", "quit"}});
    wide.Stop();
    if (const char* keep = std::getenv("QUILLORA_E2E_SHOTS")) {
        for (const char* name : {"free-energy-720x1280.png", "free-energy-1280x720.png"})
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    }
    fs::remove_all(dir);
}

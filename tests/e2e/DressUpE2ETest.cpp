// The dress-up shop in the whole game, driven through the automation interface against the
// reference server: opened from the gameplay screen, an item bought with coins and worn, the
// shop closed back to the chapter; the next launch on the same data folder shows the item worn
// (the shop opened from the navigation panel this time) and the coins charged once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "E2ESupport.h"

using nlohmann::json;
namespace fs = std::filesystem;
using e2e::Ask;
using e2e::Click;

namespace {

const std::string SHOP = "/UICanvas/DressUpScreen";
const std::string CARDS = SHOP + "/ItemPanel/Grid/Viewport/Content/";
const std::string CATEGORIES = SHOP + "/ItemPanel/CategoryBar/Scroll/Viewport/Content/ButtonItemCategory";
constexpr int HAIR_CATEGORY = 3;  // after the outfit tab, skin and eyes

// The grid as the player sees it: each shown card with its price ("" when owned or free)
// and whether it is worn.
struct Card {
    std::string path;
    std::string price;
    bool worn = false;
};

std::vector<Card> Cards(ChildProcess& p) {
    json tree = Ask(p, {{"cmd", "tree"}});
    std::vector<Card> cards;
    for (auto& o : tree["objects"]) {
        if (!o.value("visible", false)) continue;
        std::string path = o["path"];
        if (path.rfind(CARDS, 0) != 0) continue;
        std::string rest = path.substr(CARDS.size());
        if (rest.find('/') == std::string::npos) {
            cards.push_back({path, "", false});
        } else if (!cards.empty() && path.rfind(cards.back().path + "/", 0) == 0) {
            if (rest.find("/RedFrame") != std::string::npos) cards.back().worn = true;
            if (rest.find("/Price/Text") != std::string::npos) cards.back().price = o.value("text", "");
        }
    }
    return cards;
}

std::vector<std::string> Prices(const std::vector<Card>& cards) {
    std::vector<std::string> out;
    for (auto& c : cards)
        if (!c.price.empty()) out.push_back(c.price);
    return out;
}

int WornCount(const std::vector<Card>& cards) {
    int n = 0;
    for (auto& c : cards) n += c.worn;
    return n;
}

std::string TopScreen(ChildProcess& p) { return Ask(p, {{"cmd", "state"}})["state"].value("topScreen", ""); }
int Coins(ChildProcess& p) { return Ask(p, {{"cmd", "state"}})["state"]["energy"]["coins"].get<int>(); }

// Turns on every "dressing" switch of a remote configuration.
void EnableDressing(json& j) {
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            if (key == "dressing" && value.is_object()) value["enable"] = true;
            else EnableDressing(value);
        }
    } else if (j.is_array()) {
        for (auto& v : j) EnableDressing(v);
    }
}

// The demo content with the navigation's dress-up entry switched on by the remote
// configuration (the shipped demo leaves it off). A copy: the server serves no file that
// resolves outside its content folder.
fs::path ContentWithDressing(const fs::path& dir) {
    const fs::path source = fs::path(QUILLORA_SOURCE_DIR) / "server" / "content";
    const fs::path out = dir / "content";
    fs::copy(source, out, fs::copy_options::recursive);
    std::ifstream in(source / "config.json");
    json config = json::parse(in);
    EnableDressing(config);
    in.close();
    std::ofstream(out / "config.json", std::ios::trunc) << config.dump(2);
    return out;
}

}  // namespace

TEST(DressUpE2E, BuysAndWearsAnItemFromTheGameplayScreenAndTheNextLaunchShowsIt) {
    fs::path dir = e2e::TempDir("dressup");
    ChildProcess server;
    std::string base = e2e::StartServer(server, dir, {"--content", ContentWithDressing(dir).string()});
    if (base.empty()) GTEST_SKIP() << "no reference server";
    const std::string data = (dir / "client").string();
    // The gameplay screen shows its dress-up button only with in-game dressing switched on.
    const std::vector<std::string> args = {
        QUILLORA_BIN, "--headless", "--virtual-time",           "--control", "stdio", "--server", base, "--data-dir",
        data,         "--config",   "dressUpAvatarEnabled=true"};
    size_t boughtIndex = 0;  // the bought card's place in the hair grid
    {
        ChildProcess client;
        ASSERT_TRUE(client.Start(args));
        const std::string playNow = "/UICanvas/TitleScreen/Bottom/BtnPlayNow";
        ASSERT_TRUE(Ask(client, {{"cmd", "wait"}, {"path", playNow}, {"timeout", 15}})["ok"].get<bool>());
        ASSERT_TRUE(Click(client, playNow));
        const std::string play = "/UICanvas/HomeScreen/ChapterCard/BtnPlay";
        ASSERT_TRUE(Ask(client, {{"cmd", "wait"}, {"path", play}, {"timeout", 15}})["ok"].get<bool>());
        Ask(client, {{"cmd", "advance"}, {"seconds", 2}});
        const int coinsAtStart = Coins(client);
        ASSERT_TRUE(Click(client, play));
        ASSERT_TRUE(
            Ask(client, {{"cmd", "wait"}, {"path", "/UICanvas/GamePlayScreen"}, {"timeout", 30}})["ok"].get<bool>());
        Ask(client, {{"cmd", "advance"}, {"seconds", 4}});
        ASSERT_EQ(TopScreen(client), "GamePlayScreen");

        // The top of the screen brings out the panels; the dress-up button is pushed over the chapter.
        ASSERT_TRUE(Click(client, "/UICanvas/GamePlayScreen/TopTapArea"));
        ASSERT_TRUE(Click(client, "/UICanvas/GamePlayScreen/BottomPanel/BtnDressUp", 3));
        json st = Ask(client, {{"cmd", "state"}})["state"];
        ASSERT_EQ(st["stack"], json::array({"GamePlayScreen", "DressUpScreen"})) << st.dump();

        // Hair: buy the one at 10 coins.
        ASSERT_TRUE(Click(client, CATEGORIES + std::to_string(HAIR_CATEGORY)));
        auto hair = Cards(client);
        ASSERT_EQ(Prices(hair), (std::vector<std::string>{"10", "20", "3", "30"}));
        std::string bought;
        for (size_t i = 0; i < hair.size(); ++i)
            if (hair[i].price == "10") bought = hair[i].path, boughtIndex = i;
        ASSERT_TRUE(Click(client, bought));
        ASSERT_TRUE(Click(client, "/UICanvas/DressUpPopupScreen/Panel/BtnYes"));
        // A rewarded video is on offer for a discount: declined, the full price is paid.
        json offer = Ask(client, {{"cmd", "state"}})["state"]["popup"];
        ASSERT_TRUE(offer["shown"].get<bool>()) << offer.dump();
        ASSERT_TRUE(Click(client, "/UICanvas/PopupScreen/Panel/Buttons/BtnNo", 2));
        hair = Cards(client);
        EXPECT_EQ(Prices(hair), (std::vector<std::string>{"20", "3", "30"}));
        for (auto& c : hair) {
            if (c.path == bought) {
                EXPECT_TRUE(c.worn) << "the bought hair is not worn";
            }
        }
        EXPECT_EQ(WornCount(hair), 1);
        EXPECT_EQ(Coins(client), coinsAtStart - 10);
        json shopCoins = Ask(client, {{"cmd", "find"}, {"path", SHOP + "/TopBar/Coins/Value"}});
        EXPECT_EQ(shopCoins["object"]["text"], std::to_string(coinsAtStart - 10));

        // Closing saves the outfit and gives the chapter back.
        ASSERT_TRUE(Click(client, SHOP + "/TopBar/BtnClose", 2));
        st = Ask(client, {{"cmd", "state"}})["state"];
        EXPECT_EQ(st["stack"], json::array({"GamePlayScreen"})) << st.dump();
        Ask(client, {{"cmd", "quit"}});
        client.Stop();
        ASSERT_EQ(coinsAtStart, 50);
    }

    // The next launch: straight home with the server's counters, the hair still worn.
    ChildProcess client;
    ASSERT_TRUE(client.Start(args));
    ASSERT_TRUE(Ask(client, {{"cmd", "wait"}, {"path", "/UICanvas/HomeScreen"}, {"timeout", 15}})["ok"].get<bool>());
    Ask(client, {{"cmd", "advance"}, {"seconds", 2}});
    EXPECT_EQ(Coins(client), 40) << "the purchase was charged more than once, or not at all";
    // This time through the navigation panel's entry.
    ASSERT_TRUE(Click(client, "/UICanvas/HomeScreen/TopBar/BtnMenu"));
    const std::string tab = "/UICanvas/LeftPanelScreen/Panel/Scroll/Entries/Dressup";
    ASSERT_TRUE(Click(client, tab, 3));
    EXPECT_EQ(TopScreen(client), "DressUpScreen");
    ASSERT_TRUE(Click(client, CATEGORIES + std::to_string(HAIR_CATEGORY)));
    auto hair = Cards(client);
    EXPECT_EQ(Prices(hair), (std::vector<std::string>{"20", "3", "30"}));
    EXPECT_EQ(WornCount(hair), 1);
    ASSERT_LT(boughtIndex, hair.size());
    EXPECT_TRUE(hair[boughtIndex].worn) << "the bought hair is not worn after a new launch";
    Ask(client, {{"cmd", "quit"}});
    client.Stop();
    fs::remove_all(dir);
}

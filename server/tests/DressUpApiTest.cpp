#include <cstdlib>
#include <gtest/gtest.h>

#include "TestServer.h"
#include "http/DressUpRoutes.h"

namespace quillora::server::testing::dress_up_api_test {
namespace {

using nlohmann::json;

const char* KEY = "test-callback-key";

// A new guest (50 coins, 6 daily and 2 premium energy) against the demo catalogue.
class DressUpApiTest : public ::testing::Test {
protected:
    // The key is read when the routes are registered.
    static void SetUpTestSuite()
    {
        // Must come before the server is built, or the routes would be registered without this key
        // and the signatures made by Grant would not match. The last argument, 1, replaces a value
        // already in the environment.
        setenv(http::DressUpRoutes::CALLBACK_KEY_ENV, KEY, 1);
        server = std::make_unique<TestServer>();
    }
    static void TearDownTestSuite()
    {
        // Without the reset the static pointer would keep the server alive until the process
        // destroys its statics. Removing the variable keeps the key from leaking into later suites
        // of the same process.
        server.reset();
        unsetenv(http::DressUpRoutes::CALLBACK_KEY_ENV);
    }
    // The counter gives the tests different names, dress-1, dress-2 and so on, so that no two
    // share a guest on the common server.
    void SetUp() override { token = server->NewGuest("dress-" + std::to_string(++counter)); }

    // Q already opens the query string, so further parameters are joined with '&'. The status is
    // left to the caller, because many purchases here are meant to be refused.
    TestServer::Result Buy(int item, bool video = false)
    {
        return server->Call("POST",
            server->Base() + "items/all/dressing" + Q + "&item=" + std::to_string(item) + "&rewardVideo=" + (video ? "1" : "0"), token);
    }
    TestServer::Result Save(const json& body) { return server->Call("PUT", server->Base() + "items/all/dressup" + Q, token, body.dump()); }
    // A status other than 200 marks the test as failed but does not stop it; the body is returned
    // all the same.
    json Get(const std::string& path)
    {
        auto r = server->Call("GET", server->Base() + path + Q, token);
        EXPECT_EQ(r.status, 200) << r.raw;
        return r.body;
    }
    int AvatarId() { return Get("items/all/shop")["session"]["avatar"]["id"].get<int>(); }
    // Plays the part of the video network. The text that is signed is the very text that is sent,
    // with the signature appended last, so the order of the parameters must be the same in both.
    // No token is passed.
    int Grant(int avatar, const std::string& transaction, const std::string& key = KEY)
    {
        std::string msg = "avatar_id=" + std::to_string(avatar) + "&placement=dressup&transaction_id=" + transaction;
        return server
            ->Call("GET", std::string(http::DressUpRoutes::CALLBACK_PATH) + "?" + msg + "&signature=" + http::DressUpRoutes::Sign(key, msg))
            .status;
    }
    // Accepts objects with an id as well as bare numbers, so [{"id": 101}, 201] gives {101, 201}.
    // The order is kept, which the drawing-order checks depend on.
    static std::vector<int> Ids(const json& list)
    {
        std::vector<int> ids;
        for (const auto& e : list)
            ids.push_back(e.is_object() ? e["id"].get<int>() : e.get<int>());
        return ids;
    }

    // Set only between SetUpTestSuite and TearDownTestSuite, and shared by the tests of this
    // suite.
    static inline std::unique_ptr<TestServer> server;
    static inline int counter = 0;
    std::string token;
};

TEST_F(DressUpApiTest, CatalogueCategoriesAndTheStarterOutfit)
{
    json shop = Get("items/all/shop");
    // Agrees with the checks below: 3 body and 5 clothes categories with at least 4 items each
    // make 32.
    ASSERT_GE(shop["payload"]["items"].size(), 32u);
    json categories = Get("items/all/categories")["payload"];
    ASSERT_EQ(categories["bodies"].size(), 3u);
    ASSERT_EQ(categories["clothes"].size(), 5u);
    EXPECT_EQ(categories["bodies"][0]["key"], "BODIES_BODY");
    EXPECT_EQ(categories["bodies"][0]["name"], "DRESSUP_CAT_SKIN");
    // Every category has at least four items, and every picture is served.
    for (const auto* kind : {"bodies", "clothes"})
        for (const auto& c : categories[kind]) {
            int n = 0;
            for (const auto& item : shop["payload"]["items"])
                n += item["item_category_id"] == c["id"];
            EXPECT_GE(n, 4) << c.dump();
        }
    const std::string icon = shop["payload"]["items"][0]["media"]["icon"];
    // Drops whatever stands before /assets/ to get a path for Call. No token is given, so the
    // picture has to be served without a session. If the marker were missing, substr would throw
    // and fail the test.
    auto picture = server->Call("GET", icon.substr(icon.find("/assets/")));
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");

    json current = Get("items/current/avatars")["payload"];
    EXPECT_EQ(Ids(current["bodies"]), (std::vector<int> {101, 201, 301}));
    // Clothes in drawing order: shoes, bottom, top.
    EXPECT_EQ(Ids(current["dressup"]), (std::vector<int> {601, 501, 401}));
    EXPECT_FLOAT_EQ(current["ratio"].get<float>(), 1.f);
    // The six worn items are also all that a new guest owns, listed here by ascending id and not
    // in drawing order.
    EXPECT_EQ(Ids(Get("items/all/dressing")["payload"]["dressing"]), (std::vector<int> {101, 201, 301, 401, 501, 601}));
}

TEST_F(DressUpApiTest, BuyingWithCoinsAndEnergyIsRefusedWithoutEnoughAndNeverTwice)
{
    auto r = Buy(702); // 35 coins
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["session"]["avatar"]["coins"], 15);
    // The 15 coins left would not pay for 702 again either, so 409 instead of 400 shows that
    // ownership decides before the balance does.
    r = Buy(702);
    EXPECT_EQ(r.status, 409);
    EXPECT_EQ(r.body["session"]["avatar"]["coins"], 15);
    r = Buy(305); // 30 coins
    EXPECT_EQ(r.status, 400);
    EXPECT_FALSE(r.body["errors"].empty());
    EXPECT_EQ(r.body["session"]["avatar"]["coins"], 15);
    EXPECT_EQ(Buy(101).status, 409); // a starter item is owned from the start
    EXPECT_EQ(Buy(99999).status, 400);

    r = Buy(703); // 4 energy, daily first
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["session"]["avatar"]["energy_daily"], 2);
    EXPECT_EQ(r.body["session"]["avatar"]["energy_premium"], 2);
    r = Buy(304); // 3 energy: 2 daily + 1 premium
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["session"]["avatar"]["energy_daily"], 0);
    EXPECT_EQ(r.body["session"]["avatar"]["energy_premium"], 1);
    r = Buy(604); // 3 energy, only 1 left
    EXPECT_EQ(r.status, 400);
    // A price that cannot be met in full takes nothing, not even the one unit that is there.
    EXPECT_EQ(r.body["session"]["avatar"]["energy_premium"], 1);

    auto owned = Ids(Get("items/all/dressing")["payload"]["dressing"]);
    for (int id : {702, 703, 304})
        EXPECT_NE(std::find(owned.begin(), owned.end(), id), owned.end()) << id;
    for (int id : {305, 604})
        EXPECT_EQ(std::find(owned.begin(), owned.end(), id), owned.end()) << id;
}

TEST_F(DressUpApiTest, TheVideoDiscountNeedsOneConfirmedGrantPerPurchase)
{
    const int avatar = AvatarId();
    // The 50 coins would cover the full price of 30, yet the purchase is refused: without a grant,
    // a request for the discount does not fall back to the normal price.
    auto r = Buy(305, /*video=*/true);
    EXPECT_EQ(r.status, 400) << r.raw;
    EXPECT_EQ(r.body["session"]["avatar"]["coins"], 50);

    // Forged, unsigned or replayed confirmations grant nothing.
    EXPECT_EQ(Grant(avatar, "txn-forged-0001", "wrong-key"), 403);
    // Built by hand, because Grant adds a signature to each call.
    EXPECT_EQ(server
                  ->Call("GET",
                      std::string(http::DressUpRoutes::CALLBACK_PATH) + "?avatar_id=" + std::to_string(avatar) +
                          "&placement=dressup&transaction_id=txn-unsigned-01")
                  .status,
        403);
    // Still refused, so neither rejected callback left a grant behind.
    EXPECT_EQ(Buy(305, true).status, 400);

    ASSERT_EQ(Grant(avatar, "txn-video-00001"), 200);
    ASSERT_EQ(Grant(avatar, "txn-video-00001"), 200); // the network repeats itself; still one grant
    r = Buy(305, true); // 30 coins at half price
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["session"]["avatar"]["coins"], 35);
    // The 35 coins would buy 702 even at full price, so the refusal comes from the missing grant
    // and not from the balance.
    r = Buy(702, true); // the grant is spent
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body["session"]["avatar"]["coins"], 35);

    // A refused purchase keeps the grant for the next one; an old grant expires.
    ASSERT_EQ(Grant(avatar, "txn-video-00002"), 200);
    EXPECT_EQ(Buy(305, true).status, 409);
    r = Buy(402, true); // 12 coins -> 6
    ASSERT_EQ(r.status, 200) << r.raw;
    // 35 - 6 = 29: the discount was applied, so the grant outlived the 409 just before.
    EXPECT_EQ(r.body["session"]["avatar"]["coins"], 29);
    ASSERT_EQ(Grant(avatar, "txn-video-00003"), 200);
    ASSERT_EQ(server->Call("POST", "/__test/clock", "", json {{"advance", 2 * 3600}}.dump()).status, 200);
    EXPECT_EQ(Buy(403, true).status, 400);
}

TEST_F(DressUpApiTest, SavingKeepsOnlyOwnedItemsOnePerSlotWithTheBodyComplete)
{
    // In these cases 101 is the skin, 201 the eyes and 301 the hair. The first two are required in
    // every outfit; the hair is optional.
    struct Case {
        const char* what;
        json body;
        int status;
    };
    // Nested pairs that begin with a string become a JSON object, and {702} becomes an array of
    // one. Empty lists are written as json::array(), because empty braces would not give an array.
    for (const Case& c : {Case {"an item not owned", {{"bodies", {101, 201}}, {"dressup", {702}}}, 400},
             Case {"no skin", {{"bodies", {201, 301}}, {"dressup", {401}}}, 400},
             Case {"no eyes", {{"bodies", {101}}, {"dressup", json::array()}}, 400},
             Case {"one slot twice", {{"bodies", {101, 201, 101}}, {"dressup", json::array()}}, 400},
             Case {"a cloth item among the bodies", {{"bodies", {101, 201, 401}}, {"dressup", json::array()}}, 400},
             Case {"an unknown item", {{"bodies", {101, 201}}, {"dressup", {12345}}}, 400},
             Case {"ids that are not numbers", {{"bodies", {"101"}}, {"dressup", json::array()}}, 400}}) {
        SCOPED_TRACE(c.what);
        auto r = Save(c.body);
        EXPECT_EQ(r.status, c.status) << r.raw;
        EXPECT_FALSE(r.body["errors"].empty());
    }
    // The starter clothes survive all the refusals, so a rejected save does not store even the
    // valid part of its body.
    EXPECT_EQ(Ids(Get("items/current/avatars")["payload"]["dressup"]), (std::vector<int> {601, 501, 401}));

    ASSERT_EQ(Buy(702).status, 200);
    ASSERT_EQ(Buy(405).status, 200); // free, bought without a price
    // Given in any order, the outfit comes back in drawing order.
    auto r = Save({{"bodies", {301, 201, 101}}, {"dressup", {702, 405, 601}}});
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(Ids(r.body["payload"]["bodies"]), (std::vector<int> {101, 201, 301}));
    EXPECT_EQ(Ids(r.body["payload"]["dressup"]), (std::vector<int> {601, 405, 702}));
    // Asks again in a separate request, so that the stored outfit is checked and not just the
    // reply to the save.
    json current = Get("items/current/avatars")["payload"];
    EXPECT_EQ(Ids(current["bodies"]), (std::vector<int> {101, 201, 301}));
    EXPECT_EQ(Ids(current["dressup"]), (std::vector<int> {601, 405, 702}));
    // Hair may go; the rest stays as saved.
    ASSERT_EQ(Save({{"bodies", {101, 201}}, {"dressup", json::array()}}).status, 200);
    EXPECT_EQ(Ids(Get("items/current/avatars")["payload"]["bodies"]), (std::vector<int> {101, 201}));
    // A save replaces the whole outfit, so an empty list takes off all the clothes instead of
    // leaving them as they were.
    EXPECT_TRUE(Get("items/current/avatars")["payload"]["dressup"].empty());
}

TEST_F(DressUpApiTest, EveryShopAddressNeedsASession)
{
    // The refusal is read from the logout flag in the body, which tells the client to drop its
    // session; the status is not examined.
    for (const char* path : {"items/all/shop", "items/all/categories", "items/all/dressing", "items/current/avatars"}) {
        auto r = server->Call("GET", server->Base() + path + Q, "no-such-token");
        EXPECT_TRUE(r.body["failback"]["logout"].get<bool>()) << path;
    }
    auto r = server->Call("POST", server->Base() + "items/all/dressing" + Q + "&item=702&rewardVideo=0", "");
    EXPECT_TRUE(r.body["failback"]["logout"].get<bool>());
}

} // namespace
} // namespace quillora::server::testing::dress_up_api_test

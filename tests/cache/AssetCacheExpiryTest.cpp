/*
 * Checks how the asset cache ages entries and decoded sprites, using the fixture's settable clock
 * in place of real waiting. Each test stores files from the test server through the fixture, moves
 * `now`, then asks the cache again. Downloaded entries marked as expiring go stale by age but stay
 * readable, while sprites are dropped from memory during later LoadSprite calls.
 */
#include <gtest/gtest.h>

#include "CacheTestSupport.h"

namespace CacheTest {
namespace {

class AssetCacheExpiry : public CacheFixture {};

TEST_F(AssetCacheExpiry, FreshnessFollowsTheTwentyFourHourRule) {
    server.Put("lang.json", R"({"A":"a"})");
    server.Put("bg.png", Png(1, 1, 1));
    ASSERT_TRUE(Run({{"lang", A(server.Url("lang.json"), true, "lang")}, {"bg", A(server.Url("bg.png"))}})->ok);
    struct Case {
        std::chrono::seconds age;
        bool langFresh;
    };
    // The limit is exclusive: at 86399 seconds "lang" is still fresh, at 86400 it is not. "bg",
    // stored without the expiry flag, stays fresh even at 400 hours.
    for (Case c : {Case{std::chrono::hours(0), true}, Case{std::chrono::hours(24) - std::chrono::seconds(1), true},
                   Case{std::chrono::hours(24), false}, Case{std::chrono::hours(400), false}}) {
        SCOPED_TRACE(c.age.count());
        // Set from a fixed start, not added to, so the ages don't accumulate from case to case.
        now = LocalTime(10, 0) + c.age;
        EXPECT_EQ(cache->HasUpdatedValue("lang"), c.langFresh);
        EXPECT_TRUE(cache->HasUpdatedValue("bg"));
    }
    EXPECT_FALSE(cache->HasUpdatedValue("nothing"));
}

TEST_F(AssetCacheExpiry, ExpiredFileServesOldContentUntilTheNewDownloadSucceeds) {
    server.Put("lang.json", R"({"HELLO":"Hello"})");
    ASSERT_TRUE(Run({{"lang", A(server.Url("lang.json"), true, "lang")}})->ok);
    server.Put("lang.json", R"({"HELLO":"Bonjour"})");

    now += std::chrono::hours(23);
    ASSERT_TRUE(Start({{"lang", A(server.Url("lang.json"), true, "lang")}})->finishedBeforeReturn);
    EXPECT_EQ(server.Hits("lang.json"), 1);

    // Now 25 hours after the first download, so this start must fetch again; the gate holds the
    // answer back so the old text can be read meanwhile.
    now += std::chrono::hours(2);
    server.Gate("lang.json");
    auto r = Start({{"lang", A(server.Url("lang.json"), true, "lang")}});
    EXPECT_FALSE(r->finishedBeforeReturn);
    Pump([] { return false; }, 0.05);
    EXPECT_EQ(cache->GetDictionaryForJSON("lang")->at("HELLO"), "Hello");
    server.Open();
    ASSERT_TRUE(Pump([&] { return r->finishCalls > 0; }));
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(cache->GetDictionaryForJSON("lang")->at("HELLO"), "Bonjour");
    EXPECT_EQ(server.Hits("lang.json"), 2);
    EXPECT_EQ(cache->GetValue("lang")->timeCreated, now);
}

TEST_F(AssetCacheExpiry, SpritesLiveFiveMinutesAfterTheirLastRequest) {
    server.Put("a.png", Png(1, 1, 1));
    server.Put("b.png", Png(2, 2, 2));
    ASSERT_TRUE(Run({{"a", A(server.Url("a.png"))}, {"b", A(server.Url("b.png"))}})->ok);

    now = LocalTime(10, 0);
    auto first = cache->LoadSprite("a");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->texture->resident()) << "a sprite holds its file's bytes until it is drawn or read";
    EXPECT_EQ(first->rect.width, 4);
    EXPECT_EQ(first->rect.height, 3);
    EXPECT_EQ(first->pivot.x, 0.5f);
    EXPECT_EQ(first->pixelsPerUnit, 100.f);

    now = LocalTime(10, 4);
    EXPECT_EQ(cache->LoadSprite("a"), first);  // the same sprite, its time renewed
    now = LocalTime(10, 9);
    // Requesting "b" runs the eviction pass over "a". Renewed at 10:04, "a" is exactly five
    // minutes old at 10:09 and stays; one second later it goes.
    cache->LoadSprite("b");
    EXPECT_TRUE(cache->sprites.count("a"));
    now = LocalTime(10, 9, 1);
    cache->LoadSprite("b");
    EXPECT_FALSE(cache->sprites.count("a"));
    // The holder keeps a working sprite; the next request decodes a new one.
    EXPECT_EQ(first->texture->pixels().GetPixel(0, 0), Platform::Color::RGBA8(1, 1, 1));
    auto second = cache->LoadSprite("a");
    // `first` is still held here, so its address cannot be reused and the comparison is
    // meaningful.
    EXPECT_NE(second, first);
}

TEST_F(AssetCacheExpiry, SpriteOfAMissingKeyOrFileIsNoneAndStillEvicts) {
    server.Put("a.png", Png(1, 1, 1));
    ASSERT_TRUE(Run({{"a", A(server.Url("a.png"))}, {"gone", A(server.Url("a.png"))}})->ok);
    ASSERT_TRUE(cache->LoadSprite("a"));
    // The entry stays in the cache while its file is gone, which differs from the unknown key
    // tried below.
    std::filesystem::remove(AssetCache::BuildLocalPathForExisting(cache->GetValue("gone")->fileName));
    now += std::chrono::minutes(6);
    EXPECT_FALSE(cache->LoadSprite("gone"));
    EXPECT_TRUE(cache->sprites.empty());
    cache->LoadSprite("a");
    now += std::chrono::minutes(6);
    EXPECT_FALSE(cache->LoadSprite("never-cached"));
    EXPECT_TRUE(cache->sprites.empty());
}

}  // namespace
}  // namespace CacheTest

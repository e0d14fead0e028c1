/*
 * Runs batches of downloads against a local test server and checks what the asset cache reports,
 * stores and serves back. Start begins a batch and hands back a record that its callbacks fill in,
 * while Run is used where the test wants the finished result. A progress entry holds the URL, the
 * number of files done and the number to fetch. Gated files let a test hold one download back and
 * so fix the order of events, and the main thread queue is drained before results of queued work
 * are read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CacheTestSupport.h"

namespace CacheTest {
namespace {

using Progress = std::tuple<std::string, int, int>;

class AssetCacheBatch : public CacheFixture {};

TEST_F(AssetCacheBatch, FreshBatchDownloadsEveryFileAndServesItBack) {
    server.Put("bg/park.png", Png(255, 0, 0));
    server.Put("npc/anna.png", Png(0, 255, 0, 8, 6));
    auto r = Run({{"tok-park", A(server.Url("bg/park.png"))}, {"tok-anna", A(server.Url("npc/anna.png"))}});

    EXPECT_EQ(r->finishCalls, 1);
    EXPECT_TRUE(r->ok);
    EXPECT_FALSE(r->finishedBeforeReturn);
    // Two files give three calls: an opening one with an empty URL and 0 of 2, then one for each
    // file. The URLs of the later calls are not compared, since either download may finish first.
    ASSERT_EQ(r->progress.size(), 3u);
    EXPECT_EQ(r->progress[0], Progress("", 0, 2));
    EXPECT_EQ(std::get<1>(r->progress[1]), 1);
    EXPECT_EQ(std::get<1>(r->progress[2]), 2);
    EXPECT_TRUE(cache->actionDict.empty());

    auto tex = cache->LoadImage("tok-anna");
    // The image is 8 by 6, so swapped sides would be noticed.
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 8);
    EXPECT_EQ(tex->height(), 6);
    EXPECT_EQ(tex->pixels().GetPixel(0, 0), Platform::Color::RGBA8(0, 255, 0));
    // LoadImage hands out a new texture every time.
    EXPECT_NE(cache->LoadImage("tok-anna"), tex);
    EXPECT_EQ(cache->LoadImage("tok-park")->pixels().GetPixel(0, 0), Platform::Color::RGBA8(255, 0, 0));
    EXPECT_TRUE(cache->HasUpdatedValue("tok-park"));
}

TEST_F(AssetCacheBatch, BatchOfFreshFilesFinishesBeforeTheCallReturnsWithoutDownloading) {
    server.Put("bg/park.png", Png(255, 0, 0));
    ASSERT_TRUE(Run({{"tok-park", A(server.Url("bg/park.png"))}})->ok);
    ASSERT_EQ(server.TotalHits(), 1);

    // The file is already held and fresh, so the batch has nothing to fetch. Its single progress
    // call reads 0 of 0, and the finish callback runs inside the call itself. Callers must
    // therefore have their state ready before they start a batch.
    auto again = Start({{"tok-park", A(server.Url("bg/park.png"))}});
    EXPECT_EQ(again->finishCalls, 1);
    EXPECT_TRUE(again->ok);
    EXPECT_TRUE(again->finishedBeforeReturn);
    EXPECT_EQ(again->progress, std::vector<Progress>{Progress("", 0, 0)});

    // An empty batch behaves the same; a batch without a progress callback is allowed.
    bool finished = false;
    cache->EnqueueResAndWait({}, [&](bool ok) { finished = ok; });
    EXPECT_TRUE(finished);
    // Lets any work still queued run before the server hits are counted, so a late download would
    // not be missed.
    Platform::MainThreadQueue::Instance().Drain();
    EXPECT_EQ(server.TotalHits(), 1);
}

TEST_F(AssetCacheBatch, FailureFinishingLastGivesTheExactProgressCallsAndFalse) {
    server.Put("a.png", Png(1, 2, 3));
    server.Put("b.png", Png(4, 5, 6));
    server.Gate("missing.png");  // answers 404, but only once released
    auto r =
        Start({{"k1", A(server.Url("a.png"))}, {"k2", A(server.Url("b.png"))}, {"k3", A(server.Url("missing.png"))}});
    // Waits for the opening call and the two good files. The gated file is still held, so the
    // batch cannot have finished yet.
    ASSERT_TRUE(Pump([&] { return r->progress.size() == 3; }));
    EXPECT_EQ(r->finishCalls, 0);
    // What arrived is in the index file while the batch still runs.
    Platform::MainThreadQueue::Instance().Drain();
    auto index = nlohmann::json::parse(IndexText());
    EXPECT_TRUE(index.contains("k1") && index.contains("k2"));
    server.Open();
    ASSERT_TRUE(Pump([&] { return r->finishCalls > 0; }));
    Platform::MainThreadQueue::Instance().Drain();

    // Still three after the failure: a failed file adds no progress call, so the count stops at 2
    // of 3. The finish callback is what tells the caller that the batch has ended.
    ASSERT_EQ(r->progress.size(), 3u);
    EXPECT_EQ(r->progress[0], Progress("", 0, 3));
    EXPECT_EQ(std::get<1>(r->progress[1]), 1);
    EXPECT_EQ(std::get<2>(r->progress[1]), 3);
    EXPECT_EQ(std::get<1>(r->progress[2]), 2);
    EXPECT_EQ(std::get<2>(r->progress[2]), 3);
    // Compared as a set because the two downloads may finish in either order.
    std::set<std::string> urls{std::get<0>(r->progress[1]), std::get<0>(r->progress[2])};
    EXPECT_EQ(urls, (std::set<std::string>{server.Url("a.png"), server.Url("b.png")}));
    EXPECT_EQ(r->finishCalls, 1);
    EXPECT_FALSE(r->ok);
    EXPECT_FALSE(cache->GetValue("k3"));
    // The batch as a whole failed, but the files that did arrive stay usable.
    EXPECT_TRUE(cache->GetValue("k1"));
    EXPECT_TRUE(cache->actionDict.empty());
}

TEST_F(AssetCacheBatch, TransportFailuresAndEmptyUrlsFailTheBatchOnce) {
    struct Case {
        const char* name;
        std::string url;
    };
    std::vector<Case> cases{
        {"empty url", ""},
        {"closed port", "http://127.0.0.1:1/nothing.png"},
        {"http error", server.Url("absent.png")},
    };
    // The failures differ in kind but must look the same to the caller: one opening progress call,
    // one finish call with false, and no entry for the key. An empty URL is counted in the total
    // like any other file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Run({{"key", A(c.url)}});
        EXPECT_EQ(r->finishCalls, 1);
        EXPECT_FALSE(r->ok);
        EXPECT_EQ(r->progress, std::vector<Progress>{Progress("", 0, 1)});
        EXPECT_FALSE(cache->GetValue("key"));
    }
}

TEST_F(AssetCacheBatch, FailedDownloadKeepsTheEarlierFileOfTheKey) {
    server.Put("lang.json", R"({"HELLO":"Hello"})");
    ASSERT_TRUE(Run({{"lang", A(server.Url("lang.json"), true, "lang")}})->ok);
    server.Remove("lang.json");
    // The entry was stored as expirable, so moving the clock on by 25 hours makes the cache ask
    // the server again. The file is gone there, and the failed refresh must not take the older
    // copy with it.
    now += std::chrono::hours(25);
    EXPECT_FALSE(Run({{"lang", A(server.Url("lang.json"), true, "lang")}})->ok);
    auto dict = cache->GetDictionaryForJSON("lang");
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->at("HELLO"), "Hello");
}

// Both URLs end in bg.png, so a name taken from the last segment alone would make one file
// overwrite the other. The key goes into the stored name and keeps them apart.
TEST_F(AssetCacheBatch, SameLastSegmentFromDifferentUrlsKeepsTwoFiles) {
    server.Put("chapter1/bg.png", Png(255, 0, 0));
    server.Put("chapter2/bg.png", Png(0, 0, 255));
    ASSERT_TRUE(Run({{"c1", A(server.Url("chapter1/bg.png"))}, {"c2", A(server.Url("chapter2/bg.png"))}})->ok);

    EXPECT_NE(cache->GetValue("c1")->fileName, cache->GetValue("c2")->fileName);
    EXPECT_EQ(cache->LoadImage("c1")->pixels().GetPixel(0, 0), Platform::Color::RGBA8(255, 0, 0));
    EXPECT_EQ(cache->LoadImage("c2")->pixels().GetPixel(0, 0), Platform::Color::RGBA8(0, 0, 255));
    // Forced names that coincide are kept apart the same way.
    server.Put("shop/1/hat.png", Png(10, 10, 10));
    server.Put("shop/2/hat.png", Png(20, 20, 20));
    ASSERT_TRUE(Run({{"i1", A(server.Url("shop/1/hat.png"), false, "icon_hat.png")},
                     {"i2", A(server.Url("shop/2/hat.png"), false, "icon_hat.png")}})
                    ->ok);
    EXPECT_EQ(cache->LoadImage("i1")->pixels().GetPixel(0, 0), Platform::Color::RGBA8(10, 10, 10));
    EXPECT_EQ(cache->LoadImage("i2")->pixels().GetPixel(0, 0), Platform::Color::RGBA8(20, 20, 20));
}

TEST_F(AssetCacheBatch, StoredNamesStayReadableAndInsideTheCacheFolder) {
    struct Case {
        std::string url, force, startsWith, endsWith;
    };
    std::vector<Case> cases{
        {"http://h/a/bg.png", "", "bg-", ".png"},
        {"http://h/a/bg.png?v=2", "", "bg-", ".png?v=2"},
        {"http://h/a/readme", "", "readme-", ""},
        {"http://h/x/y", "game_json_localize_fr-FR", "game_json_localize_fr-FR-", ""},
        {"http://h/a/..", "", "..-", ""},
        {"http://h/a/.hidden", "", ".hidden-", ""},
        {"http://h/a/photo.final.jpeg", "", "photo.final-", ".jpeg"},
        {"http://h/a/", "", "file-", ""},
        {"", "../../etc/passwd", ".._.._etc_passwd-", ""},
    };
    // A stored name is the forced name or the last URL segment, with a dash and a suffix placed
    // before the extension. Slashes turn into underscores, so "../../etc/passwd" becomes one plain
    // name inside the folder. An address that ends in a slash has no last segment and uses "file".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " " + c.force);
        std::string name = AssetCache::BuildCacheFileName("key", c.url, c.force);
        EXPECT_TRUE(name.starts_with(c.startsWith)) << name;
        EXPECT_TRUE(name.ends_with(c.endsWith)) << name;
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_NE(name, "..");
        EXPECT_LT(name.size(), 200u);
    }
    // The same key gives the same name even when the host changes, while another key gives another
    // name. A file that moves to a new host thus keeps its place in the cache.
    EXPECT_EQ(AssetCache::BuildCacheFileName("k", "http://h/a.png", ""),
              AssetCache::BuildCacheFileName("k", "http://g/a.png", ""));
    EXPECT_NE(AssetCache::BuildCacheFileName("k1", "http://h/a.png", ""),
              AssetCache::BuildCacheFileName("k2", "http://h/a.png", ""));
    // The local name has no suffix, and a forced name takes precedence over the URL.
    EXPECT_EQ(AssetCache::BuildLocalFileName("http://h/a/bg.png?v=2", ""), "bg.png?v=2");
    EXPECT_EQ(AssetCache::BuildLocalFileName("http://h/a/bg.png", "icon_bg.png"), "icon_bg.png");
}

TEST_F(AssetCacheBatch, FailedFileWriteFailsTheBatchAndRecordsNothing) {
    server.Put("bg.png", Png(255, 0, 0));
    // A folder where the file must go makes the write fail, even for root.
    std::filesystem::create_directories(CacheDir() / AssetCache::BuildCacheFileName("k", server.Url("bg.png"), "") /
                                        "x");
    auto r = Run({{"k", A(server.Url("bg.png"))}});
    EXPECT_FALSE(r->ok);
    // The download itself worked, but a file that could not be written is not counted as done.
    EXPECT_EQ(r->progress, std::vector<Progress>{Progress("", 0, 1)});
    EXPECT_FALSE(cache->GetValue("k"));
    EXPECT_EQ(diskMessages, 1);
}

TEST_F(AssetCacheBatch, LowDiskShowsTheMessageAndStillKeepsTheFile) {
    server.Put("bg.png", Png(255, 0, 0));
    struct Case {
        uint64_t freeBytes;
        int messages;
    };
    // The limit is 10 MiB, or 10485760 bytes. One byte less brings up the message and exactly that
    // amount does not.
    for (Case c : {Case{9ull << 20, 1}, Case{(10ull << 20) - 1, 1}, Case{10ull << 20, 0}}) {
        SCOPED_TRACE(c.freeBytes);
        diskMessages = 0;
        // Empties the cache so that each case downloads and writes again. Otherwise the file would
        // still be fresh and the batch would end without a write.
        cache->ClearAllCache();
        Platform::DiskSpaceWatch::freeSpaceQuery = [&] { return std::optional<uint64_t>(c.freeBytes); };
        EXPECT_TRUE(Run({{"k", A(server.Url("bg.png"))}})->ok);
        EXPECT_EQ(diskMessages, c.messages);
        EXPECT_TRUE(cache->LoadImage("k"));
    }
}

TEST_F(AssetCacheBatch, SeveralBatchesRunAtOnceAndFinishOnTheirOwn) {
    server.Put("a.png", Png(1, 1, 1));
    server.Put("b.png", Png(2, 2, 2));
    // The counter is static and may already have risen in earlier tests, so only the difference is
    // checked.
    int before = AssetCache::globalSetCnt;
    auto first = Start({{"a", A(server.Url("a.png"))}, {"shared", A(server.Url("b.png"))}});
    auto second = Start({{"shared", A(server.Url("b.png"))}});
    EXPECT_EQ(AssetCache::globalSetCnt, before + 2);
    // Each running batch has its own entry, even though the two have a key in common.
    EXPECT_EQ(cache->actionDict.size(), 2u);
    ASSERT_TRUE(Pump([&] { return first->finishCalls && second->finishCalls; }));
    Platform::MainThreadQueue::Instance().Drain();
    EXPECT_EQ(first->finishCalls, 1);
    EXPECT_EQ(second->finishCalls, 1);
    EXPECT_TRUE(first->ok && second->ok);
    // Nothing merges downloads: the shared key was fetched by each batch.
    EXPECT_EQ(server.Hits("b.png"), 2);
    EXPECT_TRUE(cache->LoadImage("shared"));
}

TEST_F(AssetCacheBatch, OneResourceBatchBuildsItsRequest) {
    server.Put("lang/fr.json", R"({"A":"a"})");
    // Fixes the clock so that the creation time of the entry can be compared exactly.
    now = LocalTime(12, 30);
    bool result = false;
    int calls = 0;
    cache->EnqueueOneResAndWait(
        "game_json_localize_fr-FR", server.Url("lang/fr.json"),
        [&](bool ok) {
            ++calls;
            result = ok;
        },
        true, "game_json_localize_fr-FR");
    ASSERT_TRUE(Pump([&] { return calls > 0; }));
    EXPECT_TRUE(result);
    auto entry = cache->GetValue("game_json_localize_fr-FR");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isExpirable);
    EXPECT_FALSE(entry->isAsStreamingAsset);
    EXPECT_EQ(entry->timeCreated, LocalTime(12, 30));
    EXPECT_TRUE(entry->fileName.starts_with("game_json_localize_fr-FR-"));
}

TEST_F(AssetCacheBatch, DestroyingTheCacheDropsItsDownloads) {
    server.Gate("slow.png");
    // The gate holds the download open, so it is still under way when the cache is destroyed.
    server.Put("slow.png", Png(1, 1, 1));
    auto r = Start({{"k", A(server.Url("slow.png"))}});
    Platform::GameObject::Destroy(cache->gameObject());
    scene->FlushDestroyed();
    server.Open();
    // The condition is never met, so this simply pumps for 0.2 s and gives the released answer
    // time to arrive. The finish callback must stay silent, because its cache is gone.
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(r->finishCalls, 0);
    EXPECT_FALSE(AssetCache::Instance);
    // Replaces the destroyed cache so that the fixture's pointer refers to a live object again.
    cache = AssetCache::Create(root);
}

}  // namespace
}  // namespace CacheTest

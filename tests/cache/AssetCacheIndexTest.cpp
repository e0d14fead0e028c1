/*
 * Checks the index file that lets cached downloads survive a restart: its format, how it is
 * loaded, how it is replaced, and how clearing or deleting affects it. Tests either let a real
 * batch write the index or plant one by hand, then call Restart() so that a new cache reads it
 * from disk. Comparing the cache's memory with the file on disk matters throughout, because the
 * two are not always updated together.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "CacheTestSupport.h"

namespace CacheTest {
namespace {

class AssetCacheIndex : public CacheFixture {
protected:
    // Replaces the whole index. The stream is a temporary, so it is flushed and closed when the
    // statement ends, before a following Restart() reads the file.
    void WriteIndex(const std::string& text) {
        std::filesystem::create_directories(CacheDir());
        std::ofstream(IndexFile(), std::ios::binary) << text;
    }
    // Tells whether a path still refers to the same file on disk. The struct starts zeroed, so a
    // failed stat yields 0.
    static ino_t Inode(const std::filesystem::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    }
};

TEST_F(AssetCacheIndex, IndexIsOneJsonLineWithTheEntryMembersInOrder) {
    server.Put("bg.png", Png(1, 2, 3));
    server.Put("lang.json", R"({"A":"a"})");
    ASSERT_TRUE(Run({{"tok-bg", A(server.Url("bg.png"))}, {"lang", A(server.Url("lang.json"), true, "lang")}})->ok);

    std::string text = IndexText();
    ASSERT_FALSE(text.empty());
    // The first newline is also the last character, which makes the index exactly one line.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_EQ(text.find(' '), std::string::npos);
    // ordered_json keeps members in file order; plain json would sort them and hide a change of
    // order.
    auto j = nlohmann::ordered_json::parse(text);
    ASSERT_TRUE(j.is_object());
    ASSERT_EQ(j.size(), 2u);
    std::vector<std::string> members;
    for (auto it = j["tok-bg"].begin(); it != j["tok-bg"].end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"fileName", "timeCreated", "isExpirable", "isAsStreamingAsset"}));
    EXPECT_EQ(j["tok-bg"]["fileName"], cache->GetValue("tok-bg")->fileName);
    EXPECT_EQ(j["tok-bg"]["isExpirable"], false);
    EXPECT_EQ(j["lang"]["isExpirable"], true);
    EXPECT_EQ(j["lang"]["isAsStreamingAsset"], false);
    EXPECT_EQ(j["lang"]["timeCreated"], Quillora::Helpers::LocalDateTime::Format(LocalTime(10, 0)));
}

TEST_F(AssetCacheIndex, RestartKeepsEverythingAndDownloadsNothingAgain) {
    server.Put("bg.png", Png(9, 9, 9));
    ASSERT_TRUE(Run({{"tok-bg", A(server.Url("bg.png"))}})->ok);
    // A copy, because Restart() destroys the cache that owns the original map.
    auto before = cache->items;
    Restart();
    ASSERT_EQ(cache->items.size(), 1u);
    EXPECT_EQ(cache->items.at("tok-bg").fileName, before.at("tok-bg").fileName);
    EXPECT_EQ(cache->items.at("tok-bg").timeCreated, before.at("tok-bg").timeCreated);
    auto r = Start({{"tok-bg", A(server.Url("bg.png"))}});
    EXPECT_TRUE(r->finishedBeforeReturn);
    EXPECT_EQ(server.Hits("bg.png"), 1);
    EXPECT_EQ(cache->LoadImage("tok-bg")->pixels().GetPixel(0, 0), Platform::Color::RGBA8(9, 9, 9));
}

TEST_F(AssetCacheIndex, IndexFollowedByLeftoversOfALongerOneStillLoads) {
    // A complete index followed by the tail of a longer one, as overwriting without truncating
    // would leave. Loading has to stop after the first JSON value and ignore the rest.
    WriteIndex(
        R"({"k":{"fileName":"a-1.png","timeCreated":"2024-05-01T09:00:00.0000000+00:00","isExpirable":false,"isAsStreamingAsset":false}})"
        "\n"
        R"(e":"x.png","timeCreated":"2024-04-01T09:00:00+00:00","isExpirable":true,"isAsStreamingAsset":false}})");
    Restart();
    ASSERT_EQ(cache->items.size(), 1u);
    EXPECT_EQ(cache->items.at("k").fileName, "a-1.png");
    // 09:00 UTC on 1 May 2024. The text carries its own offset, so the result does not depend on
    // the machine's time zone.
    EXPECT_EQ(cache->items.at("k").timeCreated, std::chrono::system_clock::from_time_t(1714554000));
}

TEST_F(AssetCacheIndex, UnreadableIndexStartsEmpty) {
    // In turn: JSON cut off in mid-string, an array instead of an object, an empty file, and valid
    // JSON whose `fileName` is a number. None may throw out of the cache's creation or leave an
    // entry behind.
    for (std::string text : {std::string("{\"k\":{\"fileName\":\"a"), std::string("[1,2]\n"), std::string(""),
                             std::string("{\"k\":{\"fileName\":3,\"timeCreated\":\"2024-05-01T09:00:00Z\","
                                         "\"isExpirable\":false,\"isAsStreamingAsset\":false}}\n")}) {
        SCOPED_TRACE(text);
        WriteIndex(text);
        Restart();
        EXPECT_TRUE(cache->items.empty());
    }
}

TEST_F(AssetCacheIndex, IndexIsReplacedNotWrittenOver) {
    server.Put("a.png", Png(1, 1, 1));
    server.Put("b.png", Png(2, 2, 2));
    ASSERT_TRUE(Run({{"a", A(server.Url("a.png"))}})->ok);
    const std::string old = IndexText();
    // A second name for the old file: writing in place would change what it holds.
    std::filesystem::create_hard_link(IndexFile(), dir / "snapshot");
    ino_t oldInode = Inode(IndexFile());

    ASSERT_TRUE(Run({{"b", A(server.Url("b.png"))}})->ok);
    // The link still reaches the first index, so unchanged bytes show that the second batch wrote
    // to another file.
    EXPECT_EQ(Platform::ReadFileBytes(dir / "snapshot").value_or(""), old);
    // The link also keeps the old inode in use, so the new index cannot be given the same number
    // by chance.
    EXPECT_NE(Inode(IndexFile()), oldInode);
    EXPECT_EQ(nlohmann::json::parse(IndexText()).size(), 2u);
}

TEST_F(AssetCacheIndex, CrashBeforeTheRenameLeavesTheOldIndexAndNoTemp) {
    server.Put("a.png", Png(1, 1, 1));
    ASSERT_TRUE(Run({{"a", A(server.Url("a.png"))}})->ok);
    // What a process killed mid-write leaves: a half-written temp next to the whole index.
    std::ofstream(CacheDir() / "cached_files.tmp-4242-0") << R"({"a":{"fileName":"a-)";
    // Creating the cache both loads the intact index and removes the stray temp file.
    Restart();
    EXPECT_EQ(cache->items.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(CacheDir() / "cached_files.tmp-4242-0"));
}

TEST_F(AssetCacheIndex, ClearAllCacheRemovesEverythingAndTheNextDownloadWritesOnlyItself) {
    server.Put("a.png", Png(1, 1, 1));
    server.Put("b.png", Png(2, 2, 2));
    ASSERT_TRUE(Run({{"a", A(server.Url("a.png"))}})->ok);
    auto sprite = cache->LoadSprite("a");
    ASSERT_TRUE(sprite);
    cache->ClearAllCache();
    EXPECT_FALSE(std::filesystem::exists(IndexFile()));
    // The folder itself must remain: is_empty throws for a path that does not exist.
    EXPECT_TRUE(std::filesystem::is_empty(CacheDir()));
    EXPECT_TRUE(cache->items.empty());
    EXPECT_TRUE(cache->sprites.empty());
    EXPECT_EQ(sprite->texture->width(), 4);  // still usable by whoever shows it

    ASSERT_TRUE(Run({{"b", A(server.Url("b.png"))}})->ok);
    // Only "b" may appear. Finding "a" here would mean that cleared entries had been kept
    // somewhere and written back.
    auto j = nlohmann::json::parse(IndexText());
    EXPECT_EQ(j.size(), 1u);
    EXPECT_TRUE(j.contains("b"));
}

TEST_F(AssetCacheIndex, ClearingWhileABatchRunsLeavesOnlyLaterDownloadsInTheIndex) {
    server.Put("a.png", Png(1, 1, 1));
    server.Put("late.png", Png(2, 2, 2));
    // Holding back late.png keeps the batch unfinished, so the clear falls in the middle of it.
    server.Gate("late.png");
    auto r = Start({{"a", A(server.Url("a.png"))}, {"late", A(server.Url("late.png"))}});
    ASSERT_TRUE(Pump([&] { return r->progress.size() == 2; }));
    cache->ClearAllCache();
    // Runs whatever was already queued when the cache was cleared; none of it may bring the index
    // back.
    Platform::MainThreadQueue::Instance().Drain();
    EXPECT_FALSE(std::filesystem::exists(IndexFile()));
    server.Open();
    ASSERT_TRUE(Pump([&] { return r->finishCalls > 0; }));
    // "a" was cleared and must not return, while "late" completed after the clear and belongs in
    // the index.
    auto j = nlohmann::json::parse(IndexText());
    EXPECT_EQ(j.size(), 1u);
    EXPECT_TRUE(j.contains("late"));
}

TEST_F(AssetCacheIndex, DeleteAssetRemovesTheFileAndEntryButLeavesTheIndexFile) {
    server.Put("a.png", Png(1, 1, 1));
    ASSERT_TRUE(Run({{"a", A(server.Url("a.png"))}})->ok);
    std::string fileName = cache->GetValue("a")->fileName;
    std::string indexBefore = IndexText();
    cache->DeleteAsset("a");
    EXPECT_FALSE(cache->GetValue("a"));
    EXPECT_FALSE(AssetCache::IsFileExistingOnDisk(fileName));
    // Deleting changes memory and the asset file but does not rewrite the index, which is why the
    // entry reappears after the restart below.
    EXPECT_EQ(IndexText(), indexBefore);
    // An unknown key has to be tolerated.
    cache->DeleteAsset("unknown");

    // After a restart the entry is back but its file is gone: the next batch fetches it again.
    Restart();
    EXPECT_FALSE(cache->LoadImage("a"));
    ASSERT_TRUE(Run({{"a", A(server.Url("a.png"))}})->ok);
    // The second hit shows that an entry alone is not enough to skip a download; its file has to
    // exist too.
    EXPECT_EQ(server.Hits("a.png"), 2);
}

}  // namespace
}  // namespace CacheTest

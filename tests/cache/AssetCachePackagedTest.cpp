/*
 * Checks how the cache uses files shipped with the game, and how it turns cached files into
 * dictionaries and sounds. Package() places a file in the StreamingAssets folder, after which a
 * batch asking for that file name registers the shipped copy without contacting the server. The
 * remaining tests read entries back through LoadImage, GetDictionaryForJSON and PlayAudio,
 * including files that cannot be decoded.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CacheTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace CacheTest {
namespace {

class AssetCachePackaged : public CacheFixture {};

// One second of 8 kHz mono silence as a WAV file.
std::string Wav() {
    // Each sample takes two bytes, so one second is 16000 bytes of data.
    const uint32_t rate = 8000, samples = 8000, dataBytes = samples * 2;
    std::string w;
    // Both helpers append the value in the machine's own byte order. WAV fields are little-endian,
    // so this relies on a little-endian host.
    auto u32 = [&](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    w += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 gives 36, plus 16000
    // of data makes 16036.
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    // The format block is 16 bytes long: PCM, one channel, sample rate, bytes per second, bytes
    // per frame, bits per sample. The last four have to agree: 8000 × 2 bytes is 16000 per second.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(dataBytes);
    w.append(dataBytes, '\0');
    return w;
}

TEST_F(AssetCachePackaged, PackagedFileIsRegisteredInsteadOfDownloaded) {
    Package("park.png", Png(7, 8, 9));
    // The server offers a different colour under the same name, so the pixel check below reveals
    // which copy was used. Only the last part of the URL path matches the packaged name.
    server.Put("bg/park.png", Png(1, 1, 1));
    auto r = Start({{"tok-park", A(server.Url("bg/park.png"))}});
    EXPECT_TRUE(r->finishedBeforeReturn);
    EXPECT_TRUE(r->ok);
    // With nothing to download, the batch reports progress once, with a total of zero.
    EXPECT_EQ(r->progress, (std::vector<std::tuple<std::string, int, int>>{{"", 0, 0}}));
    Platform::MainThreadQueue::Instance().Drain();
    EXPECT_EQ(server.TotalHits(), 0);

    auto entry = cache->GetValue("tok-park");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isAsStreamingAsset);
    EXPECT_FALSE(entry->isExpirable);
    EXPECT_EQ(entry->fileName, "park.png");
    EXPECT_EQ(cache->LoadImage("tok-park")->pixels().GetPixel(0, 0), Platform::Color::RGBA8(7, 8, 9));
    // Not written to the index until the next successful download.
    EXPECT_FALSE(std::filesystem::exists(IndexFile()));
    server.Put("other.png", Png(2, 2, 2));
    // A successful download writes the whole index, so the packaged entry registered earlier is
    // saved along with "other".
    ASSERT_TRUE(Run({{"other", A(server.Url("other.png"))}})->ok);
    Restart();
    EXPECT_TRUE(cache->GetValue("tok-park")->isAsStreamingAsset);
}

TEST_F(AssetCachePackaged, ForcedNamesAreLookedUpInThePackageToo) {
    Package("icon_hat.png", Png(3, 3, 3));
    // The package holds the forced name, not the URL's hat.png, so the lookup has to prefer the
    // forced one. The URL points at port 1 and not at the test server.
    ASSERT_TRUE(Run({{"hat", A("http://127.0.0.1:1/shop/hat.png", false, "icon_hat.png")}})->ok);
    EXPECT_TRUE(cache->GetValue("hat")->isAsStreamingAsset);
    EXPECT_TRUE(cache->LoadImage("hat"));
}

TEST_F(AssetCachePackaged, UnreadablePackagedFileIsReportedAndGivesNoImage) {
    Package("park.png", Png(7, 8, 9));
    ASSERT_TRUE(Run({{"tok-park", A(server.Url("bg/park.png"))}})->ok);
    // Emptied only after registration, so the batch succeeds and the failure appears when the
    // image is loaded.
    std::filesystem::resize_file(dir / "assets" / "StreamingAssets" / "park.png", 0);
    EXPECT_FALSE(cache->LoadImage("tok-park"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Streaming Asset returned null for key: tok-park fileName=park.png");
}

TEST_F(AssetCachePackaged, JsonMapsReadFlatObjects) {
    struct Case {
        const char* body;
        std::optional<std::map<std::string, std::string>> expected;
    };
    // A leading byte order mark is skipped, numbers and booleans become their text, and null
    // becomes an empty string. One nested value rejects the whole object, as do a top-level array
    // and text that is not JSON.
    std::vector<Case> cases{
        {R"({"A":"a","B":"b"})", std::map<std::string, std::string>{{"A", "a"}, {"B", "b"}}},
        {"\xEF\xBB\xBF{\"A\":\"\xC3\xA9\"}", std::map<std::string, std::string>{{"A", "\xC3\xA9"}}},
        {R"({"N":3,"T":true,"Z":null})", std::map<std::string, std::string>{{"N", "3"}, {"T", "true"}, {"Z", ""}}},
        {R"({"A":{"nested":"x"}})", std::nullopt},
        {R"(["A"])", std::nullopt},
        {"not json", std::nullopt},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // A new key and file for each case; reusing one would serve the first case's cached body
        // to all later ones.
        std::string path = "lang" + std::to_string(i++) + ".json";
        server.Put(path, c.body);
        ASSERT_TRUE(Run({{path, A(server.Url(path))}})->ok);
        EXPECT_EQ(cache->GetDictionaryForJSON(path), c.expected);
    }
    EXPECT_FALSE(cache->GetDictionaryForJSON("no-such-key"));
}

TEST_F(AssetCachePackaged, PlayAudioDecodesTheFileAndHandsItOn) {
    ASSERT_TRUE(Platform::AudioSystem::Init(true));
    server.Put("sfx/door.wav", Wav());
    ASSERT_TRUE(Run({{"door", A(server.Url("sfx/door.wav"))}})->ok);
    Package("bell.wav", Wav());
    ASSERT_TRUE(Run({{"bell", A("http://127.0.0.1:1/bell.wav")}})->ok);

    std::vector<std::shared_ptr<Platform::AudioClip>> played;
    // The hook is static while `played` is local, so it has to be cleared before this test ends.
    AssetCache::playExtraSoundClip = [&](std::shared_ptr<Platform::AudioClip> c) { played.push_back(std::move(c)); };
    cache->PlayAudio("door");
    cache->PlayAudio("bell");
    cache->PlayAudio("unknown");
    // Two clips from three calls: the unknown key must not reach the hook at all.
    ASSERT_EQ(played.size(), 2u);
    // 8000 samples at 8000 per second last one second.
    EXPECT_NEAR(played[0]->length(), 1.0, 0.01);
    EXPECT_NEAR(played[1]->length(), 1.0, 0.01);

    // Without an audio manager the cache plays it on its own source.
    AssetCache::playExtraSoundClip = nullptr;
    cache->PlayAudio("door");
    auto* source = cache->gameObject()->GetComponent<Platform::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
}

}  // namespace
}  // namespace CacheTest

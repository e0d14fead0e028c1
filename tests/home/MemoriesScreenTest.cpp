/*
 * Drives the picture gallery from sign-in to back button against the scripted server. A test fills
 * `list` and `expected` first and then calls OpenGallery, because Answer hands out `list` when the
 * request arrives and the wait there compares the tile count with `expected`. Pictures come from
 * the same server, so its request log shows which tiles caused a download.
 */
#include <fstream>
#include <sstream>

#include "cache/AssetCache.h"
#include "home/DisplayPicture.h"
#include "home/MemoriesInstall.h"
#include "home/PicturePageScreen.h"
#include "home/StartupFixture.h"

namespace QuilloraTest {
namespace {

using Quillora::Home::DisplayPicture;
using Quillora::Home::PicturePageScreen;

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened gives an empty string,
// not an error.
std::string PictureBytes() {
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/server/content/art/pictures/letter.png", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A signed-in player opens the gallery; the scripted server lists unlocked and locked
// pictures and serves the unlocked ones.
class MemoriesScreenTest : public StartupTest {
protected:
    // Only the gallery's two kinds of request are answered here; the rest of start-up falls
    // through to the base script, without which the home screen would get no configuration or
    // chapters.
    ScriptedGameServer::Reply Answer(const ScriptedGameServer::Request& r) override {
        if (r.path.ends_with("/collections")) {
            ScriptedGameServer::Reply reply;
            reply.body = list;
            return reply;
        }
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Each picture path gets the same bytes.
        if (r.path.rfind("/pics/", 0) == 0) {
            ScriptedGameServer::Reply reply;
            reply.body = png;
            reply.contentType = "image/png";
            return reply;
        }
        return StartupTest::Answer(r);
    }
    // The sign-in has to be on the device before Launch, as start-up runs from there. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void OpenGallery() {
        StoreSignIn(11);
        Launch();
        ASSERT_TRUE(PicturePageScreen::instance) << "the interface builds the gallery with start-up";
        ASSERT_TRUE(WaitForTop("HomeScreen"));
        Settle();
        Quillora::BackStackManager::Instance().PushScene(PicturePageScreen::instance.Get(), true);
        // With `expected` at 0 this holds before the server has answered; the Settle that follows
        // is then what waits for the list.
        ASSERT_TRUE(PumpUntil([] { return PicturePageScreen::instance->spawnObjects.size() == expected; }));
        Settle();
        Run(0.5);
    }
    // Each item carries id 1, so the tests tell tiles apart by their position in the grid and
    // their name, not by id.
    std::string Item(const std::string& name, const std::string& media, bool unlocked) {
        return nlohmann::json({{"id", 1}, {"name", name}, {"media", media}, {"unlocked", unlocked}}).dump();
    }
    // Adds one for each path that begins with /pics/, repeated downloads of one picture included.
    int PictureRequests() const {
        int n = 0;
        for (const auto& r : server.Requests()) n += r.path.rfind("/pics/", 0) == 0;
        return n;
    }
    std::string Url(const std::string& path) const { return server.Address() + path; }

    // Static so that the captureless lambda in OpenGallery can read it. It keeps its value from
    // one test to the next, so each test sets it.
    static inline size_t expected = 0;
    std::string png = PictureBytes();
    std::string list;
};

TEST_F(MemoriesScreenTest, UnlockedPicturesShowAndOpenLockedOnesAreBlackTilesWithALock) {
    list = R"({"status":"success","errors":[],"payload":{"items":[)" +
           Item("The letter", Url("/pics/a/letter.png"), true) + "," + Item("Secret", Url("/pics/never.png"), false) +
           "," + Item("Same name elsewhere", Url("/pics/b/letter.png"), true) + "]}}";
    expected = 3;
    OpenGallery();
    const std::string grid = "PicturePageScreen/Scroll/Viewport/Grid/";
    auto* open = canvas->Find(grid + "Picture1")->GetComponent<DisplayPicture>();
    auto* locked = canvas->Find(grid + "Picture2")->GetComponent<DisplayPicture>();
    ASSERT_TRUE(open && locked);
    // The tile exists before its picture does; the sprite appears only after the download has been
    // pumped through.
    ASSERT_TRUE(PumpUntil([&] { return open->imgGameBg->sprite != nullptr; }));
    EXPECT_EQ(TextAt(grid + "Picture1/Name"), "The letter");
    EXPECT_FALSE(ActiveAt(grid + "Picture1/Lock"));
    EXPECT_EQ(open->imgGameBg->color, Platform::Color::White());
    EXPECT_NEAR(open->aspectRatio->aspectRatio, 1.0f, 0.01f);

    EXPECT_TRUE(ActiveAt(grid + "Picture2/Lock"));
    EXPECT_EQ(locked->imgGameBg->color, Platform::Color::Black());
    EXPECT_EQ(locked->imgGameBg->sprite, nullptr);
    for (const auto& r : server.Requests())
        EXPECT_EQ(r.path.find("never"), std::string::npos) << "a locked picture is never fetched";
    // Two files of one name in different folders share one cache entry.
    EXPECT_EQ(DisplayPicture::CacheKey(Url("/pics/a/letter.png")), DisplayPicture::CacheKey(Url("/pics/b/letter.png")));
    // Held only from below: the two unlocked tiles share a cache key, and whether that costs one
    // download or two is left open. The exact number matters later, when the gallery is opened
    // again.
    const int fetched = PictureRequests();
    EXPECT_GE(fetched, 1);

    // The locked tile is pressed while the viewer is still closed, so an inactive viewer proves
    // that this press did nothing.
    Press(grid + "Picture2");
    EXPECT_FALSE(ActiveAt("PicturePageScreen/Viewer")) << "a locked tile does not open";
    Press(grid + "Picture1");
    EXPECT_TRUE(ActiveAt("PicturePageScreen/Viewer"));
    // The viewer shows the cache's picture of the tile's key (the latest download of that name).
    EXPECT_EQ(canvas->Find("PicturePageScreen/Viewer/Image")->GetComponent<Platform::Image>()->sprite,
              Quillora::Helpers::AssetCache::Instance->LoadSprite(DisplayPicture::CacheKey(Url("/pics/a/letter.png"))));
    EXPECT_NE(open->imgGameBg->sprite, nullptr);
    Press("PicturePageScreen/Viewer");
    EXPECT_FALSE(ActiveAt("PicturePageScreen/Viewer"));

    // Closed, the list is discarded; the pictures stay cached for the next opening.
    Press("PicturePageScreen/Topbar/BtnBackArrow");
    Run(0.6);
    EXPECT_EQ(Top(), "HomeScreen");
    EXPECT_TRUE(PicturePageScreen::instance->spawnObjects.empty());
    Quillora::BackStackManager::Instance().PushScene(PicturePageScreen::instance.Get(), true);
    // The list was emptied on closing, so reaching 3 again shows that the tiles were rebuilt. With
    // the request count unchanged, their pictures must have come from the cache.
    ASSERT_TRUE(PumpUntil([] { return PicturePageScreen::instance->spawnObjects.size() == 3; }));
    Settle();
    EXPECT_EQ(PictureRequests(), fetched) << "never expires, never fetched again";
    EXPECT_TRUE(
        Quillora::Helpers::AssetCache::Instance->items.count(DisplayPicture::CacheKey(Url("/pics/a/letter.png"))));
}

// A successful answer without items must show the note and leave no tile under the grid.
TEST_F(MemoriesScreenTest, AnEmptyListShowsAnEmptyGridWithItsNote) {
    list = R"({"status":"success","errors":[],"payload":{"items":[]}})";
    expected = 0;
    OpenGallery();
    EXPECT_TRUE(ActiveAt("PicturePageScreen/Empty"));
    EXPECT_EQ(canvas->Find("PicturePageScreen/Scroll/Viewport/Grid")->childCount(), 0u);
}

}  // namespace
}  // namespace QuilloraTest

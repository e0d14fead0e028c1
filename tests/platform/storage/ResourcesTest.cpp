/*
 * Checks how Resources and StreamingAssets look up and read files, using a small asset tree
 * written to a temporary folder. The fixture points the shared root at that tree before each of
 * its tests and restores the former root afterwards, so the last test, which has no fixture, can
 * look into the default assets. One file lies outside the asset root, which gives names that climb
 * out of it something real to reach.
 */
#include "platform/storage/Resources.h"

#include <gtest/gtest.h>

#include "platform/storage/StreamingAssets.h"
#include "platform/storage/TempDir.h"

using namespace Platform;

namespace {
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before SetRoot replaces it, since TearDown hands this value to the tests
        // that follow in the same process.
        saved_ = Resources::Root();
        root = dir.path / "assets";
        dir.Write("assets/Resources/Default/logo.png", "png");
        dir.Write("assets/Resources/Flags/fr-FR.jpg", "jpg");
        dir.Write("assets/Resources/Flags/fr-FR.json", "json");
        // Starts with a UTF-8 byte order mark: 3 bytes, then 9 of JSON.
        dir.Write("assets/Resources/Languages/en-US.json", "\xEF\xBB\xBF{\"A\":\"b\"}");
        dir.Write("assets/Resources/Sounds/click.wav", "wav");
        dir.Write("assets/Resources/Data/raw", "raw");
        dir.Write("assets/StreamingAssets/chapters/1.json", "[1]");
        // Two levels above Resources, so "../../secret" plus the .txt extension would land exactly
        // here.
        dir.Write("secret.txt", "outside");
        dir.Write("assets/Resources/NpcAnimations/anna/anna.json", "folder, not a file");
        Resources::SetRoot(root);
    }
    void TearDown() override { Resources::SetRoot(saved_); }
    TempDir dir;
    std::filesystem::path root;

private:
    std::filesystem::path saved_;
};
}  // namespace

TEST_F(ResourcesTest, NamesResolveByExtensionOrder) {
    struct Case {
        const char* name;
        const char* expected;  // nullptr: absent
    };
    const Case cases[] = {
        {"Default/logo", "Default/logo.png"},
        {"Flags/fr-FR", "Flags/fr-FR.jpg"},  // .jpg comes before .json
        {"Languages/en-US", "Languages/en-US.json"},
        {"Sounds/click", "Sounds/click.wav"},
        {"Data/raw", "Data/raw"},
        {"NpcAnimations/anna", nullptr},  // a folder is not a resource
        {"Default/missing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = Resources::ResolvePath(c.name);
        if (!c.expected) {
            EXPECT_FALSE(path.has_value());
            EXPECT_FALSE(Resources::Exists(c.name));
            EXPECT_FALSE(Resources::LoadBytes(c.name).has_value());
        } else {
            ASSERT_TRUE(path.has_value());
            EXPECT_EQ(*path, root / "Resources" / c.expected);
        }
    }
    EXPECT_EQ(*Resources::LoadBytes("Flags/fr-FR"), "jpg");
    EXPECT_EQ(*Resources::LoadText("Languages/en-US"), "{\"A\":\"b\"}");
    // LoadBytes keeps the mark, 3 + 9 = 12 bytes, while LoadText above drops it.
    EXPECT_EQ(Resources::LoadBytes("Languages/en-US")->size(), 12u);
}

TEST_F(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* name : {"../../secret", "../../secret.txt", "Default/../../../secret", "/etc/passwd", "", "..",
                             "Default\\..\\..\\..\\secret"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Resources::Exists(name));
        EXPECT_FALSE(Resources::LoadBytes(name).has_value());
        EXPECT_FALSE(StreamingAssets::Exists(name));
        EXPECT_FALSE(StreamingAssets::ReadBytes(name).has_value());
    }
    EXPECT_FALSE(StreamingAssets::ReadBytes("../secret.txt").has_value());
}

TEST_F(ResourcesTest, StreamingAssetsReadByRelativePath) {
    EXPECT_TRUE(StreamingAssets::Exists("chapters/1.json"));
    EXPECT_EQ(*StreamingAssets::ReadBytes("chapters/1.json"), "[1]");
    // Unlike Resources, the name must carry its extension; a folder doesn't count either.
    EXPECT_FALSE(StreamingAssets::Exists("chapters/1"));
    EXPECT_FALSE(StreamingAssets::Exists("chapters"));
    EXPECT_FALSE(StreamingAssets::ReadBytes("chapters/2.json").has_value());
}

TEST(Resources, DefaultRootIsTheBuiltInAssetsFolder) { EXPECT_TRUE(Resources::Exists("Default/logo")); }

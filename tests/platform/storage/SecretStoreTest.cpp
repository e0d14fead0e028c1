/*
 * Checks that secrets written through one SecretStore are read back by another on the same path,
 * and that the file has mode 0600 after a write or a load. A second or third store on the same
 * file plays the part of a restarted program. Each test starts from an empty folder named after
 * the process id.
 */
#include "platform/storage/SecretStore.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

namespace {

class SecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("quillora-secret-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "secrets.json";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    unsigned Mode() {
        struct stat st {};
        // A file that stat can't reach gives 0, which fails the comparison with 0600.
        return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
    std::filesystem::path dir, file;
};

TEST_F(SecretStoreTest, ValuesSurviveARestartInAFileOnlyTheUserCanRead) {
    {
        Platform::SecretStore store(file);
        EXPECT_FALSE(store.Has("_payload_auth_token"));
        EXPECT_TRUE(store.Set("_payload_auth_token", "tok-1"));
        EXPECT_TRUE(store.Set("other", "x"));
    }
    EXPECT_EQ(Mode(), 0600u);
    Platform::SecretStore again(file);
    EXPECT_EQ(again.Get("_payload_auth_token"), "tok-1");
    EXPECT_TRUE(again.Delete("_payload_auth_token"));
    // Deleting a key that was never stored also reports success.
    EXPECT_TRUE(again.Delete("never-set"));
    Platform::SecretStore third(file);
    EXPECT_FALSE(third.Has("_payload_auth_token"));
    EXPECT_EQ(third.Get("other"), "x");
}

TEST_F(SecretStoreTest, DamagedOrWidenedFilesAreHandled) {
    {
        std::ofstream out(file);
        out << "{ not json";
    }
    ::chmod(file.c_str(), 0644);
    Platform::SecretStore store(file);
    // Unparsable content reads as an empty store, and Set below can still write to it.
    EXPECT_FALSE(store.Get("k").has_value());
    EXPECT_EQ(Mode(), 0600u);  // tightened on load
    EXPECT_TRUE(store.Set("k", "v"));
    Platform::SecretStore again(file);
    EXPECT_EQ(again.Get("k"), "v");
}

}  // namespace

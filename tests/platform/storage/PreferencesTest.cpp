#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "FileMode.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/storage/FileBytes.h"
#include "platform/storage/TempDir.h"

using namespace Platform;

TEST(Preferences, ValuesSurviveAReloadWithTheirTypes) {
    TempDir dir;
    auto file = dir.path / "config" / "preferences.json";
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("_locale"));
        EXPECT_EQ(prefs.GetString("_locale", "en"), "en");
        prefs.SetString("_locale", "fr-FR");
        prefs.SetInt("_isAudioEnabled", 0);
        prefs.SetInt("big", -2147483647 - 1);
        prefs.SetFloat("volume", 0.25f);
        prefs.SetFloat("whole", 2.0f);
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
    }
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(file.parent_path()), 0700u);

    Preferences prefs(file);
    EXPECT_EQ(prefs.GetString("_locale"), "fr-FR");
    EXPECT_EQ(prefs.GetInt("_isAudioEnabled", 1), 0);
    EXPECT_EQ(prefs.GetInt("big"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("whole"), 2.0f);
    EXPECT_FALSE(prefs.HasKey("gone"));
    // A key read as another type gives the fallback.
    EXPECT_EQ(prefs.GetInt("_locale", 7), 7);
    EXPECT_EQ(prefs.GetString("_isAudioEnabled", "d"), "d");
    EXPECT_EQ(prefs.GetInt("whole", 3), 3);

    prefs.DeleteAll();
    Preferences again(file);
    EXPECT_FALSE(again.HasKey("_locale"));
    EXPECT_FALSE(again.HasKey("volume"));
}

TEST(Preferences, CorruptFileIsKeptAsideAndReadAsEmpty) {
    TempDir dir;
    auto file = dir.Write("preferences.json", "{\"_locale\": \"fr");
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("_locale"));
    auto aside = dir.path / "preferences.json.corrupt";
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(*ReadFileBytes(aside), "{\"_locale\": \"fr");

    prefs.SetString("_locale", "de-DE");
    EXPECT_EQ(Preferences(file).GetString("_locale"), "de-DE");
    EXPECT_EQ(*ReadFileBytes(aside), "{\"_locale\": \"fr");

    // Valid JSON that is not an object is as unusable as broken JSON.
    dir.Write("other.json", "[1,2]");
    EXPECT_FALSE(Preferences(dir.path / "other.json").HasKey("0"));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "other.json.corrupt"));
}

// A child writes large values in a loop and is killed at an arbitrary moment; the file it
// leaves must always be a complete earlier state.
TEST(Preferences, SurvivesAProcessKilledMidWrite) {
    // On a RAM file system flushing costs nothing, so most kills land inside the write itself.
    std::error_code ec;
    TempDir dir(std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path());
    auto file = dir.path / "preferences.json";
    Preferences(file).SetString("_payload_auth_token", "stable");
    constexpr size_t kBlob = 200'000;

    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Preferences prefs(file);
            for (int i = 1;; ++i) {
                // The counter and a payload derived from it go in one write.
                prefs.SetString("blob", std::string(kBlob, static_cast<char>('a' + i % 26)) + std::to_string(i));
                if (i == 3) {
                    char c = 1;
                    (void)!write(ready[1], &c, 1);
                }
            }
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        usleep(700 * (round + 1));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Preferences prefs(file);
        EXPECT_FALSE(std::filesystem::exists(dir.path / "preferences.json.corrupt"));
        EXPECT_EQ(prefs.GetString("_payload_auth_token"), "stable");
        std::string blob = prefs.GetString("blob");
        ASSERT_GT(blob.size(), kBlob);
        int i = std::stoi(blob.substr(kBlob));
        EXPECT_GE(i, 3);
        EXPECT_EQ(blob.substr(0, kBlob), std::string(kBlob, static_cast<char>('a' + i % 26)));
    }
    // Temp files of the killed writers are cleaned up when the file is next loaded.
    for (auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// A stored file that cannot be read is the player's progress, not a first run: it is kept
// byte for byte, the reason is given, and nothing is written over it.
TEST(Preferences, UnreadableFileIsKeptAndReported) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"permission denied",
         [](const std::filesystem::path& f) {
             std::ofstream(f) << R"({"_userToken":"keep"})";
             chmod(f.c_str(), 0);
         },
         "Permission denied"},
        {"a folder in its place", [](const std::filesystem::path& f) { std::filesystem::create_directories(f / "x"); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.reason) == "Permission denied" && geteuid() == 0) continue;  // root reads anything
        TempDir dir;
        auto file = dir.path / "preferences.json";
        c.make(file);
        Preferences prefs(file);
        EXPECT_NE(prefs.LoadError().find(c.reason), std::string::npos) << prefs.LoadError();
        EXPECT_NE(prefs.LoadError().find(file.string()), std::string::npos);
        EXPECT_FALSE(prefs.HasKey("_userToken"));
        prefs.SetString("_userToken", "new-guest");
        EXPECT_EQ(prefs.GetString("_userToken"), "new-guest");  // the run goes on in memory
        EXPECT_FALSE(prefs.Save());
        if (std::filesystem::is_regular_file(file)) {
            chmod(file.c_str(), 0600);
            EXPECT_EQ(ReadFileBytes(file), std::optional<std::string>(R"({"_userToken":"keep"})"));
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(file / "x"));
        }
    }
    TempDir dir;
    Preferences absent(dir.path / "none.json");
    EXPECT_EQ(absent.LoadError(), "");  // a first run
}

/*
 * Checks where the data and config folders end up under XDG variables, under HOME alone and under
 * an explicit override. ScopedEnv objects live in inner blocks, so each set of variables is undone
 * before the next case begins.
 */
#include "platform/storage/Paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include "FileMode.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/storage/TempDir.h"

using namespace Platform;

namespace {
// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // The old value is copied because setenv may invalidate the pointer from getenv. A null value
    // unsets the variable. Only the name's pointer is kept, so it must outlive the object, as a
    // literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(Paths, XdgFoldersHomeFallbackAndOverride) {
    TempDir dir;
    Paths::SetDataDir({});
    {
        ScopedEnv data("XDG_DATA_HOME", (dir.path / "data").c_str());
        ScopedEnv config("XDG_CONFIG_HOME", (dir.path / "conf").c_str());
        EXPECT_EQ(Paths::DataDir(), dir.path / "data" / "quillora");
        EXPECT_EQ(Paths::PreferencesFile(), dir.path / "conf" / "quillora" / "preferences.json");
        // Asking for the paths above has already created the folders, open to their owner only.
        EXPECT_EQ(ModeOf(dir.path / "data" / "quillora"), 0700u);
        EXPECT_EQ(ModeOf(dir.path / "conf" / "quillora"), 0700u);
    }
    {
        ScopedEnv home("HOME", (dir.path / "home").c_str());
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
        EXPECT_EQ(Paths::DataDir(), dir.path / "home" / ".local" / "share" / "quillora");
        EXPECT_EQ(Paths::ConfigDir(), dir.path / "home" / ".config" / "quillora");
    }
    Paths::SetDataDir(dir.path / "override" / "deep");
    EXPECT_EQ(Paths::DataDir(), dir.path / "override" / "deep");
    EXPECT_EQ(Paths::ConfigDir(), dir.path / "override" / "deep");
    EXPECT_EQ(ModeOf(dir.path / "override" / "deep"), 0700u);
    // The override is shared by the whole process, so it is cleared again for later tests.
    Paths::SetDataDir({});
}

/*
 * Exercises the device queries and actions against the real Linux system, with environment
 * variables, stored preferences and the browser opener swapped for the length of a test. Tests
 * that touch stored identifiers use a fixture that points the process-wide preferences at a
 * temporary file and puts the former file back afterwards. The advertising identifier is delivered
 * through the main thread queue, so those tests have to drain it themselves before they can see a
 * result.
 */
#include "platform/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include "platform/core/MainThreadQueue.h"
#include "platform/device/Application.h"
#include "platform/device/Sha256.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/TempDir.h"

using namespace Platform;
using namespace std::chrono_literals;

namespace {
// Sets a variable, or removes it when the value is null, and restores the earlier state at the end
// of the scope. The name pointer is kept without a copy, so it must outlive the object; string
// literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv changes the same variable.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Keeps the stored identifiers in a throw-away preferences file.
class DeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Preferences::Instance().file();
        Preferences::Instance().Reload(dir.path / "preferences.json");
    }
    void TearDown() override {
        // The drain after Shutdown empties the queue that later tests share, while the temporary
        // preferences are still loaded. The saved file is loaded again before dir is destroyed
        // along with the fixture.
        DeviceInfo::Shutdown();
        MainThreadQueue::Instance().Drain();
        Preferences::Instance().Reload(saved_);
    }
    TempDir dir;

private:
    std::filesystem::path saved_;
};
}  // namespace

TEST(DeviceInfo, SystemLanguageFromLocaleVariables) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // LC_ALL and LC_MESSAGES each win over LANG. The encoding or @ suffix is cut and the
    // underscore becomes a hyphen, so de_DE@euro gives de-DE, while C, POSIX and no setting at all
    // fall back to en-US.
    const Case cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", "fr-FR"},
        {"pt_BR.UTF-8", nullptr, "fr_FR.UTF-8", "pt-BR"},
        {nullptr, "de_DE@euro", "fr_FR.UTF-8", "de-DE"},
        {nullptr, nullptr, "es", "es"},
        {nullptr, nullptr, "C.UTF-8", "en-US"},
        {nullptr, nullptr, "POSIX", "en-US"},
        {nullptr, nullptr, nullptr, "en-US"},
    };
    for (const Case& c : cases) {
        ScopedEnv a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(DeviceInfo::SystemLanguage(), c.expected) << (c.lang ? c.lang : "(unset)");
    }
}

TEST(DeviceInfo, ModelAndOperatingSystemAreNamed) {
    EXPECT_FALSE(DeviceInfo::Model().empty());
    EXPECT_NE(DeviceInfo::OperatingSystem().find("Linux"), std::string::npos);
}

TEST_F(DeviceInfoTest, UniqueIdentifierIsStableAndNeverTheMachineId) {
    std::string id = DeviceInfo::UniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{64}"))) << id;
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id);
    std::ifstream in("/etc/machine-id");
    std::string machineId;
    // A system without a readable machine id skips these checks. Otherwise the identifier may
    // neither contain the machine id nor be its plain digest.
    if (std::getline(in, machineId) && !machineId.empty()) {
        EXPECT_EQ(id.find(machineId), std::string::npos);
        EXPECT_NE(id, Sha256::HexDigest(machineId));
    }
}

TEST_F(DeviceInfoTest, AdvertisingIdentifierArrivesLaterOnTheMainThread) {
    DeviceInfo::SetAdvertisingDelay(0.01);
    std::optional<std::string> first;
    std::thread::id calledOn;
    DeviceInfo::RequestAdvertisingIdentifier([&](std::string id, bool tracking) {
        first = id;
        calledOn = std::this_thread::get_id();
        EXPECT_TRUE(tracking);
    });
    EXPECT_FALSE(first.has_value());
    // Waits up to about five seconds for the callback to be queued, without draining, so the next
    // check can tell queued from delivered.
    for (int i = 0; i < 5000 && MainThreadQueue::Instance().Pending() == 0; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(first.has_value());  // queued, not delivered until the frame loop drains
    MainThreadQueue::Instance().Drain();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    // The pattern is a version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a
    // or b.
    EXPECT_TRUE(
        std::regex_match(*first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << *first;

    // The same id on the next launch: it is kept in the preferences.
    Preferences::Instance().Reload(dir.path / "preferences.json");
    std::optional<std::string> second;
    DeviceInfo::RequestAdvertisingIdentifier([&](std::string id, bool) { second = id; });
    // Draining inside the loop runs the callback on this thread, so second needs no lock.
    for (int i = 0; i < 5000 && !second; ++i) {
        MainThreadQueue::Instance().Drain();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(second, first);
}

TEST_F(DeviceInfoTest, OpenUrlOnlyForWebAndStoreAddresses) {
    // /bin/true stands in for the browser opener: spawned for real, opens nothing.
    DeviceInfo::SetOpenUrlProgram("true");
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme is matched without regard to case, and http needs both slashes. Text without a
    // scheme, such as -help or an empty string, is refused.
    const Case cases[] = {
        {"https://example.org/help?a=1&b=$(reboot)", true},
        {"HTTP://example.org", true},
        {"market://details?id=some.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"http:/missing-slash", false},
        {"-help", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceInfo::OpenURL(c.url), c.accepted) << c.url;
    // Even an accepted address gives false when the opener program cannot be started.
    DeviceInfo::SetOpenUrlProgram("quillora-no-such-opener");
    EXPECT_FALSE(DeviceInfo::OpenURL("https://example.org"));
    // The setting is static and would otherwise carry over into later tests.
    DeviceInfo::SetOpenUrlProgram("xdg-open");
}

TEST(DeviceInfo, QuitVibrateAndDiskSpace) {
    Application::ResetQuit();
    EXPECT_FALSE(Application::quitRequested());
    DeviceInfo::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetQuit();

    // The counter belongs to the process, so only its increase is checked.
    int before = DeviceInfo::VibrationCount();
    DeviceInfo::Vibrate({0, 300, 25, 150, 25});
    EXPECT_EQ(DeviceInfo::VibrationCount(), before + 1);
    EXPECT_EQ(DeviceInfo::LastVibrationPattern(), (std::vector<int>{0, 300, 25, 150, 25}));

    TempDir dir;
    auto free = DeviceInfo::FreeDiskSpaceBytes(dir.path.string());
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
    EXPECT_FALSE(DeviceInfo::FreeDiskSpaceBytes("/no/such/folder/anywhere").has_value());
}

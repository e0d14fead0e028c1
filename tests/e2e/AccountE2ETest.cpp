// The accounts in the real client against the reference server, through the control protocol:
// the title's SIGN IN, a guest who makes an account from the account page, signing out, and
// signing in again on another device (a fresh data folder) to the same progress.
#include <gtest/gtest.h>

#include <string>

#include "E2ESupport.h"

using nlohmann::json;
namespace fs = std::filesystem;
using e2e::Ask;

namespace {

// Each prefix ends in a slash so that a control's name can be appended. The close buttons sit
// outside the scrolling content, so their paths are written out in full.
const std::string LOGIN = "/UICanvas/LoginScreen/Scroll/Viewport/Content/";
const std::string SIGNUP = "/UICanvas/SignupQuilloraAccount/Scroll/Viewport/Content/";
const std::string ACCOUNT = "/UICanvas/MyAccountScreen/Scroll/Viewport/Content/";

// Drives one game process: each call sends a command and blocks until its answer arrives. The game
// runs on virtual time, so the helpers advance the clock themselves to let the screen settle after
// a step.
class Client {
public:
    bool Start(const std::string& base, const fs::path& data, const fs::path& shots) {
        shots_ = shots;
        // The data folder is what makes a client a particular device: a new folder holds no stored
        // sign-in, while the server address stays the same for both.
        return p_.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--server", base,
                         "--data-dir", data.string()});
    }
    json Do(const json& cmd) { return Ask(p_, cmd); }
    // Waits for `path` to be visible, then lets its opening animation end.
    void Wait(const std::string& path) {
        json w = Do({{"cmd", "wait"}, {"path", path}, {"visible", true}, {"timeout", 20}});
        // A fatal assertion leaves only this helper, not the test that called it, so later steps
        // still run. The path in the message tells which step failed first.
        ASSERT_TRUE(w.value("ok", false)) << path << ": " << w.dump();
        Do({{"cmd", "advance"}, {"seconds", 1}});
    }
    void Click(const std::string& path) {
        json a = Do({{"cmd", "click"}, {"path", path}});
        ASSERT_TRUE(a.value("ok", false)) << path << ": " << a.dump();
        Do({{"cmd", "advance"}, {"seconds", 0.5}});
    }
    void Type(const std::string& path, const std::string& text) {
        // The type command names no target, so the field has to be clicked first to receive the
        // text.
        Click(path);
        json a = Do({{"cmd", "type"}, {"text", text}});
        ASSERT_TRUE(a.value("ok", false)) << a.dump();
    }
    json State() { return Do({{"cmd", "state"}})["state"]; }
    std::string Top() { return State().value("topScreen", ""); }
    std::string Text(const std::string& path) {
        json f = Do({{"cmd", "find"}, {"path", path}});
        // "<missing>" keeps an object that was not found apart from one that is there with an
        // empty text.
        return f.value("ok", false) ? f["object"].value("text", "") : "<missing>";
    }
    void Shot(const std::string& name) {
        json a = Do({{"cmd", "screenshot"}, {"file", (shots_ / (name + ".png")).string()}});
        ASSERT_TRUE(a.value("ok", false)) << a.dump();
    }
    void Quit() { Do({{"cmd", "quit"}}); }

private:
    ChildProcess p_;
    fs::path shots_;
};

// What a player's progress shows at home: the chapter card, the counters and the name.
struct Progress {
    std::string chapter;
    // Kept as the whole JSON value, so the comparison covers every counter the client reports
    // under "energy".
    json energy;
    bool operator==(const Progress&) const = default;
};

// GoogleTest finds this through the argument's namespace and uses it to print both sides when a
// comparison of Progress fails.
void PrintTo(const Progress& p, std::ostream* out) { *out << p.chapter << " " << p.energy.dump(); }

Progress ReadProgress(Client& c) {
    // Read too early, the card could still lack its number, and the two devices would be compared
    // at different stages of loading.
    c.Do({{"cmd", "advance"}, {"seconds", 2}});  // the home screen's chapter request
    return {c.Text("/UICanvas/HomeScreen/ChapterCard/Number"), c.State()["energy"]};
}

}  // namespace

TEST(AccountE2E, SignUpSignOutAndSignInOnAnotherDeviceKeepsTheProgress) {
    fs::path dir = e2e::TempDir("account");
    const fs::path shots = fs::path(QUILLORA_BINARY_DIR) / "screens";
    // The screenshots go to the build folder, not to `dir`, so they outlast the clean-up at the
    // end.
    fs::create_directories(shots);
    ChildProcess server;
    std::string base = e2e::StartServer(server, dir, {"--mail-outbox", (dir / "outbox").string()});
    if (base.empty()) GTEST_SKIP() << "no reference server";

    // Declared outside the block because it must outlive the first client, to be compared with
    // what the second one shows.
    Progress before;
    {
        // The block ends this client before the second device starts. The server lives outside it
        // and keeps the account in between.
        Client c;
        ASSERT_TRUE(c.Start(base, dir / "phone", shots));
        c.Wait("/UICanvas/TitleScreen/Bottom/BtnSignIn");
        c.Click("/UICanvas/TitleScreen/Bottom/BtnSignIn");
        c.Wait(LOGIN + "BtnSignIn");
        EXPECT_EQ(c.Top(), "LoginScreen") << "SIGN IN opens the sign-in screen, not a placeholder";
        c.Shot("e2e-account-login");
        c.Click("/UICanvas/LoginScreen/BtnClose");
        EXPECT_EQ(c.Top(), "TitleScreen");

        // A guest first, then an account made from the account page.
        c.Click("/UICanvas/TitleScreen/Bottom/BtnPlayNow");
        c.Wait("/UICanvas/HomeScreen/ChapterCard/BtnPlay");
        c.Click("/UICanvas/HomeScreen/TopBar/BtnMenu");
        c.Wait("/UICanvas/LeftPanelScreen/Panel/Scroll/Entries/Settings");
        c.Click("/UICanvas/LeftPanelScreen/Panel/Scroll/Entries/Settings");
        c.Wait(ACCOUNT + "BtnLogout");
        EXPECT_EQ(c.Top(), "MyAccountScreen");
        c.Shot("e2e-account-guest");
        c.Click(ACCOUNT + "MergeAccount/BtnNoAccountYet");
        c.Wait(SIGNUP + "BtnSignUp");
        // The second device signs in with this same address and password, and the character name
        // is looked up there as well, so the values must be changed together.
        c.Type(SIGNUP + "InputEmail", "e2e-player@example.org");
        c.Type(SIGNUP + "InputPassword", "harbour-lantern-7");
        c.Type(SIGNUP + "InputCharacterName", "Maren");
        c.Shot("e2e-account-signup");
        c.Click(SIGNUP + "BtnSignUp");
        c.Wait(ACCOUNT + "BtnLogout");
        json st = c.State();
        // The guest's account page had the same log-out button, so finding it proves little. The
        // top screen and the absence of a popup show that the sign-up went through.
        ASSERT_EQ(st["topScreen"], "MyAccountScreen") << st.dump();
        EXPECT_FALSE(st["popup"]["shown"].get<bool>()) << st.dump();
        c.Shot("e2e-account-signed-up");
        c.Click("/UICanvas/MyAccountScreen/BtnClose");
        c.Wait("/UICanvas/HomeScreen/ChapterCard/BtnPlay");
        EXPECT_EQ(c.Top(), "HomeScreen");
        // Taken after the sign-up, so it is the account's progress, not the earlier guest's, that
        // the other device has to match.
        before = ReadProgress(c);
        // Two empty chapter texts would compare equal and let the final check pass without showing
        // anything.
        ASSERT_FALSE(before.chapter.empty());

        // Signing out from the account page leads back to the title.
        c.Click("/UICanvas/HomeScreen/TopBar/BtnMenu");
        c.Click("/UICanvas/LeftPanelScreen/Panel/Scroll/Entries/Settings");
        c.Wait(ACCOUNT + "BtnLogout");
        c.Click(ACCOUNT + "BtnLogout");
        c.Wait("/UICanvas/TitleScreen/Bottom/BtnSignIn");
        EXPECT_EQ(c.Top(), "TitleScreen");
        // The default is the failing value: if the state lacks "loggedIn", the check fails instead
        // of passing by accident. The check after signing in uses false for the same reason.
        EXPECT_FALSE(c.State().value("loggedIn", true));
        c.Quit();
    }

    // Another device: an empty data folder, the same account.
    Client c;
    ASSERT_TRUE(c.Start(base, dir / "tablet", shots));
    c.Wait("/UICanvas/TitleScreen/Bottom/BtnSignIn");
    c.Click("/UICanvas/TitleScreen/Bottom/BtnSignIn");
    c.Wait(LOGIN + "BtnSignIn");
    c.Type(LOGIN + "InputEmail", "e2e-player@example.org");
    c.Type(LOGIN + "InputPassword", "harbour-lantern-7");
    c.Click(LOGIN + "BtnSignIn");
    c.Wait("/UICanvas/HomeScreen/ChapterCard/BtnPlay");
    EXPECT_EQ(c.Top(), "HomeScreen");
    EXPECT_TRUE(c.State().value("loggedIn", false));
    EXPECT_EQ(ReadProgress(c), before) << "the same avatar and progress on the new device";
    c.Click("/UICanvas/HomeScreen/TopBar/BtnMenu");
    c.Click("/UICanvas/LeftPanelScreen/Panel/Scroll/Entries/Settings");
    c.Wait(ACCOUNT + "BtnLogout");
    // Progress holds no name, so the character name is checked separately, on the account page.
    EXPECT_EQ(c.Text(ACCOUNT + "InputUserName/Text"), "Maren");
    c.Shot("e2e-account-signed-in");
    c.Quit();
    // A fatal failure in the test body returns before this line and leaves the server database and
    // both data folders on disk.
    fs::remove_all(dir);
}

// The settings, language, support and push wiring in the real client against the reference
// server, through the control protocol: the title's language button to French (labels and the
// server's chapter titles follow), and a message sent from Support that the server stores.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "E2ESupport.h"

using nlohmann::json;
namespace fs = std::filesystem;
using e2e::Ask;

namespace {

// Both prefixes end in a slash, so the tests append an object's name directly.
const std::string LANGS = "/UICanvas/LanguageScreen/Panel/";
const std::string SUPPORT_FORM = "/UICanvas/SupportSubScreen/Layout0/Viewport/Content/Form/";

// Drives one client process by commands, reading the answer to each. Time is virtual, so the
// helpers that wait or click also advance the game a little, and a test can chain them without
// stepping time itself.
class Client {
public:
    bool Start(const std::string& base, const fs::path& data, std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {QUILLORA_BIN, "--headless", "--virtual-time", "--control",  "stdio",
                                         "--server",   base,         "--data-dir",     data.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return p_.Start(argv);
    }
    json Do(const json& cmd) { return Ask(p_, cmd); }
    // The result is that of the wait alone. The extra second runs even after a time-out and gives
    // an opening screen time to come to rest before the next click.
    bool Visible(const std::string& path, double timeout = 20) {
        json w = Do({{"cmd", "wait"}, {"path", path}, {"visible", true}, {"timeout", timeout}});
        Do({{"cmd", "advance"}, {"seconds", 1}});
        return w.value("ok", false);
    }
    bool Click(const std::string& path) {
        json a = Do({{"cmd", "click"}, {"path", path}});
        Do({{"cmd", "advance"}, {"seconds", 0.5}});
        return a.value("ok", false);
    }
    // The type command names no field, so the click has to come first to choose where the text
    // goes; if the click fails, nothing is typed.
    bool Type(const std::string& path, const std::string& text) {
        return Click(path) && Do({{"cmd", "type"}, {"text", text}}).value("ok", false);
    }
    std::string Top() { return Do({{"cmd", "state"}})["state"].value("topScreen", ""); }
    // A missing object gives "<missing>" and an object without text gives an empty string, so a
    // failed comparison tells the two apart.
    std::string Text(const std::string& path) {
        json f = Do({{"cmd", "find"}, {"path", path}});
        return f.value("ok", false) ? f["object"].value("text", "") : "<missing>";
    }
    bool Shot(const fs::path& file) { return Do({{"cmd", "screenshot"}, {"file", file.string()}}).value("ok", false); }
    // Works only from the title screen, because it first waits for that screen's play button.
    bool Home() {
        if (!Visible("/UICanvas/TitleScreen/Bottom/BtnPlayNow")) return false;
        Click("/UICanvas/TitleScreen/Bottom/BtnPlayNow");
        if (!Visible("/UICanvas/HomeScreen/ChapterCard/BtnPlay")) return false;
        Do({{"cmd", "advance"}, {"seconds", 2}});  // the home screen's chapter request
        return true;
    }
    void Quit() { Do({{"cmd", "quit"}}); }

private:
    ChildProcess p_;
};

// Runs the sqlite3 command-line tool through the shell. The SQL sits inside double quotes, so its
// string literals use single quotes. The result is empty when the tool cannot be started or prints
// nothing.
std::string Query(const fs::path& db, const std::string& sql) {
    std::string cmd = "sqlite3 '" + db.string() + "' \"" + sql + "\"";
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Gives each test a folder named after it and a server of its own. A skip in SetUp keeps the test
// body from running, but TearDown still runs and removes the folder.
class SettingsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        dir = e2e::TempDir("settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        base = e2e::StartServer(server, dir);
        if (base.empty()) GTEST_SKIP() << "no reference server";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string base;
    ChildProcess server;
};

}  // namespace

TEST_F(SettingsE2E, TitleLanguageButtonTurnsTheLabelsAndTheServersChapterTitlesFrench) {
    Client c;
    // English is set at launch, so the French texts below can only come from the choice made in
    // the list.
    ASSERT_TRUE(c.Start(base, dir / "phone", {"--lang", "en-US"}));
    ASSERT_TRUE(c.Visible("/UICanvas/TitleScreen/BtnLanguage"));
    ASSERT_TRUE(c.Click("/UICanvas/TitleScreen/BtnLanguage"));
    ASSERT_TRUE(c.Visible(LANGS + "Scroll/Viewport/List/fr-FR"))
        << "the title's language button opens the language list";
    ASSERT_TRUE(c.Click(LANGS + "Scroll/Viewport/List/fr-FR"));
    ASSERT_TRUE(c.Click(LANGS + "Buttons/BtnConfirm"));
    c.Do({{"cmd", "advance"}, {"seconds", 3}});
    ASSERT_TRUE(c.Visible("/UICanvas/TitleScreen/Bottom/BtnPlayNow"));
    EXPECT_EQ(c.Text("/UICanvas/TitleScreen/Bottom/BtnPlayNow/Label"), "JOUER MAINTENANT");
    EXPECT_EQ(c.Text("/UICanvas/TitleScreen/Bottom/BtnSignIn/Label"), "SE CONNECTER");
    EXPECT_EQ(c.Text("/UICanvas/TitleScreen/BtnLanguage/Code"), "FR");
    ASSERT_TRUE(c.Home());
    EXPECT_EQ(c.Text("/UICanvas/HomeScreen/ChapterCard/Title"), "La lettre du gardien");
    c.Quit();
}

TEST_F(SettingsE2E, ContactMessageFromSupportReachesTheServer) {
    Client c;
    ASSERT_TRUE(c.Start(base, dir / "phone", {"--lang", "en-US"}));
    ASSERT_TRUE(c.Home());
    ASSERT_TRUE(c.Click("/UICanvas/HomeScreen/TopBar/BtnMenu"));
    ASSERT_TRUE(c.Visible("/UICanvas/LeftPanelScreen/Panel/Scroll/Entries/Support"));
    ASSERT_TRUE(c.Click("/UICanvas/LeftPanelScreen/Panel/Scroll/Entries/Support"));
    ASSERT_TRUE(c.Visible("/UICanvas/SupportScreen/Scroll/Viewport/List/FAQ1"));
    EXPECT_EQ(c.Top(), "SupportScreen");
    ASSERT_TRUE(c.Click("/UICanvas/SupportScreen/Scroll/Viewport/List/FAQ1"));
    ASSERT_TRUE(c.Visible(SUPPORT_FORM + "BtnSend"));
    ASSERT_TRUE(c.Type(SUPPORT_FORM + "Email", "reader@example.org"));
    ASSERT_TRUE(c.Type(SUPPORT_FORM + "Message", "The lighthouse keeper's letter will not open."));
    ASSERT_TRUE(c.Click(SUPPORT_FORM + "BtnSend"));
    c.Do({{"cmd", "advance"}, {"seconds", 3}});
    c.Quit();
    // Joining the columns with a bar makes one row read as one line. Equality also shows that
    // there is a single row, since a second message would add a line.
    EXPECT_EQ(Query(dir / "server.db", "SELECT email || '|' || message FROM contact_messages"),
              "reader@example.org|The lighthouse keeper's letter will not open.");
}

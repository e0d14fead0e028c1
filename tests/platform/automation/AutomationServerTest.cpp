/*
 * Feeds command lines to AutomationServer and checks the JSON answers, with a fake host in place
 * of the game. The server parses a line, calls the host and turns its failures into an error text.
 * The cases share one host whose clock moves on as they run, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/automation/AutomationServer.h"

using namespace Platform;
using nlohmann::json;

namespace {

// A host with one button that becomes visible after two seconds of game time.
class FakeHost : public AutomationHost {
public:
    double time = 0;
    std::vector<Vector2> taps;
    bool quit = false;
    void AdvanceSeconds(double s) override { time += s; }
    bool RunUntil(const std::function<bool()>& done, double timeout) override {
        // Tries at once, then every half second up to and including the timeout. A timeout of 1
        // gives three tries and moves the clock by 1.5.
        for (double t = 0; t <= timeout; t += 0.5, time += 0.5)
            if (done()) return true;
        return false;
    }
    std::string Tap(Vector2 px) override {
        taps.push_back(px);
        return "/UICanvas/Button";
    }
    void Back() override {}
    void TypeText(const std::string&) override {}
    json Tree() override { return json::array({Describe("/UICanvas/Button")}); }
    json Describe(const std::string& path) override {
        // A null description is how the host reports an unknown path.
        if (path != "/UICanvas/Button") return nullptr;
        return {{"path", path}, {"visible", time >= 2}, {"rect", {100, 200, 50, 20}}};
    }
    Platform::Result<void> Screenshot(const std::string&) override { return Platform::Error{"no frame yet"}; }
    json State() override { return {{"top", "Home"}}; }
    void Quit() override { quit = true; }
};

}  // namespace

TEST(AutomationServer, CommandsAndErrors) {
    FakeHost host;
    AutomationServer server(host);

    struct Case {
        const char* line;
        bool ok;
        const char* errorPart;
    };
    // The failed wait leaves the clock at 1.5, short of the 2 the button needs. The next wait
    // succeeds at 2.0, and only then can the same click that failed earlier go through.
    const Case cases[] = {
        {"not json", false, "not a JSON object"},
        {R"({"x":1})", false, "missing \"cmd\""},
        {R"({"cmd":"fly"})", false, "unknown command: fly"},
        {R"({"cmd":"advance"})", false, "seconds"},
        {R"({"cmd":"tap","x":"a","y":1})", false, "numeric"},
        {R"({"cmd":"click","path":"/UICanvas/Button"})", false, "not visible"},  // not yet shown
        {R"({"cmd":"find","path":"/Nope"})", false, "no active object at /Nope"},
        {R"({"cmd":"screenshot","file":"x.png"})", false, "no frame yet"},
        {R"({"cmd":"wait","path":"/UICanvas/Button","timeout":1})", false, "timed out"},
        {R"({"cmd":"wait","path":"/UICanvas/Button","visible":true,"timeout":5})", true, ""},
        {R"({"cmd":"click","path":"/UICanvas/Button"})", true, ""},
        {R"({"cmd":"state"})", true, ""},
        {R"({"cmd":"quit"})", true, ""},
    };
    for (const Case& c : cases) {
        json a = server.Handle(c.line);
        EXPECT_EQ(a["ok"].get<bool>(), c.ok) << c.line;
        if (!c.ok) {
            EXPECT_NE(a["error"].get<std::string>().find(c.errorPart), std::string::npos) << a.dump();
        }
    }
    // The click landed on the centre of the object's rectangle.
    ASSERT_EQ(host.taps.size(), 1u);
    // Left 100 plus half of 50 is 125, top 200 plus half of 20 is 210.
    EXPECT_EQ(host.taps[0], (Vector2{125, 210}));
    EXPECT_TRUE(server.quitRequested());
    EXPECT_TRUE(host.quit);
}

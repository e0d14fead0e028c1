// Every screen a new player meets, at 9:16, 9:21 and 16:9, against the reference server: a
// walk of the object tree's rectangles finds what a player would see as broken: a part cut
// by the screen's edge, a row wider than its list, or a control lying on its neighbour.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "E2ESupport.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

Box BoxOf(const json& o) {
    const auto& r = o["rect"];
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }
std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }

// What a tree shows wrongly on a screen of `w` × `h` pixels, one line per fault.
std::vector<std::string> Faults(const json& objects, float w, float h) {
    // Pictures that cover the screen on purpose may run past its edges.
    static const std::regex coverage("Background|Bg|Blocker|Shade|Backdrop|Glow|Stage|Weather|^Block$");
    // Parts that must never lie on a sibling of the same kind.
    static const std::regex control("^(Btn|Icon|Label|Value|Title|ChapterName|Text|Number|Price|Flag|Name|Energy)");
    const float slack = 1.f;
    std::vector<std::string> faults;
    std::map<std::string, std::vector<std::pair<std::string, Box>>> controls;
    for (const auto& o : objects) {
        if (!o.value("visible", false) || !o.contains("rect") || o.value("alpha", 1.f) < 0.01f) continue;
        const std::string path = o["path"].get<std::string>();
        const Box b = BoxOf(o);
        if (b.w <= 0 || b.h <= 0) continue;
        const std::string name = Name(path);
        const bool parked = b.x + b.w <= 0 || b.y + b.h <= 0 || b.x >= w || b.y >= h;  // moved out of sight
        const bool scrolled = path.find("/Viewport/") != std::string::npos;
        if (!parked && !std::regex_search(name, coverage)) {
            const bool wide = b.x < -slack || b.x + b.w > w + slack;
            const bool tall = b.y < -slack || b.y + b.h > h + slack;
            // A scrolled list may run past the top and bottom, never past the sides.
            if (wide || (tall && !scrolled))
                faults.push_back(path + " is cut by the screen's edge at " + std::to_string(int(b.x)) + "," +
                                 std::to_string(int(b.y)) + " " + std::to_string(int(b.w)) + "x" +
                                 std::to_string(int(b.h)));
        }
        if (!parked && std::regex_search(name, control)) controls[Parent(path)].push_back({path, b});
    }
    for (const auto& [parent, parts] : controls)
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const Box& a = parts[i].second;
                const Box& b = parts[j].second;
                const float ix = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                const float iy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                if (ix > slack && iy > slack) faults.push_back(parts[i].first + " lies on " + Name(parts[j].first));
            }
    return faults;
}

class ScreenShapes : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ScreenShapes, EveryScreenKeepsInsideAndNoControlLiesOnAnother) {
    const auto [w, h] = GetParam();
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    fs::path dir = e2e::TempDir("shapes-" + size);
    ChildProcess server;
    std::string base = e2e::StartServer(server, dir);
    if (base.empty()) GTEST_SKIP() << "no reference server";
    ChildProcess client;
    ASSERT_TRUE(client.Start({QUILLORA_BIN, "--headless", "--virtual-time", "--control", "stdio", "--size", size,
                              "--server", base, "--data-dir", (dir / "client").string()}));
    auto ask = [&](json cmd) { return e2e::Ask(client, cmd); };
    std::map<std::string, int> seen;  // a fault is reported once, with where it was first seen
    auto walk = [&](const std::string& where) {
        json tree = ask({{"cmd", "tree"}});
        ASSERT_TRUE(tree.value("ok", false)) << tree.dump();
        for (const std::string& f : Faults(tree["objects"], float(w), float(h)))
            if (seen[f]++ == 0) ADD_FAILURE() << size << ", " << where << ": " << f;
    };
    auto visible = [&](const std::string& path) {
        json a = ask({{"cmd", "find"}, {"path", path}});
        return a.value("ok", false) && a["object"].value("visible", false);
    };

    ASSERT_TRUE(
        ask({{"cmd", "wait"}, {"path", "/UICanvas/TitleScreen/Bottom/BtnPlayNow"}, {"visible", true}, {"timeout", 20}})
            .value("ok", false));
    ask({{"cmd", "advance"}, {"seconds", 1}});
    walk("title");
    ask({{"cmd", "click"}, {"path", "/UICanvas/TitleScreen/Bottom/BtnPlayNow"}});
    ASSERT_TRUE(
        ask({{"cmd", "wait"}, {"path", "/UICanvas/HomeScreen/ChapterCard/BtnPlay"}, {"visible", true}, {"timeout", 20}})
            .value("ok", false));
    ask({{"cmd", "advance"}, {"seconds", 2}});
    walk("home");
    ask({{"cmd", "click"}, {"path", "/UICanvas/HomeScreen/ChapterCard/BtnSeasons"}});
    ask({{"cmd", "advance"}, {"seconds", 2}});
    walk("chapter list");
    ask({{"cmd", "click"}, {"path", "/UICanvas/ChaptersListScreen/Topbar/BtnClose"}});
    ask({{"cmd", "advance"}, {"seconds", 2}});
    ask({{"cmd", "click"}, {"path", "/UICanvas/HomeScreen/ChapterCard/BtnPlay"}});
    ask({{"cmd", "advance"}, {"seconds", 6}});

    // The first chapter: narration, speech, a choice (with a paid option), a typed name, SMS.
    const std::string g = "/UICanvas/GamePlayScreen";
    bool answered = false, typed = false;
    for (int step = 0; step < 40; ++step) {
        ask({{"cmd", "advance"}, {"seconds", 3}});
        walk("step " + std::to_string(step));
        if (visible(g + "/AnswersPanel/Answer0")) {
            answered = true;
            ask({{"cmd", "click"}, {"path", g + "/AnswersPanel/Answer0"}});
        } else if (visible(g + "/InputPanel/Field")) {
            typed = true;
            ask({{"cmd", "type"}, {"text", "Tom"}});
            ask({{"cmd", "click"}, {"path", g + "/InputPanel/BtnOK"}});
        } else if (visible("/UICanvas/EndOfChapter/Card") || visible(g + "/EndOfChapter/Card")) {
            walk("end of chapter");
            break;
        } else {
            ask({{"cmd", "tap"}, {"x", w / 4}, {"y", h / 3}});
        }
    }
    EXPECT_TRUE(answered) << "the walk met no choice";
    EXPECT_TRUE(typed) << "the walk met no typed answer";
    ask({{"cmd", "quit"}});
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(std::pair{720, 1280}, std::pair{1080, 2400}, std::pair{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace

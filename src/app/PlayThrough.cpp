/*
 * Drives the application through a short fixed script: start, tap the demo button, press Back. At
 * each stage it lets time pass, prints the screen name and visible texts, then saves a screenshot.
 * A folder or screenshot that fails ends the run with code 1.
 */
#include "app/PlayThrough.h"

#include <cstdio>
#include <filesystem>

#include "platform/automation/AutomationHost.h"

namespace Quillora {

namespace {

// Texts currently visible on screen, top to bottom as the tree lists them.
void PrintVisibleTexts(Platform::AutomationHost& host) {
    // Entries without a visible flag count as hidden, and those whose text is missing, empty or
    // not a string are skipped.
    for (const auto& o : host.Tree()) {
        if (!o.value("visible", false)) continue;
        auto it = o.find("text");
        if (it == o.end() || !it->is_string() || it->get<std::string>().empty()) continue;
        std::printf("    \"%s\"\n", it->get<std::string>().c_str());
    }
}

bool Shot(Platform::AutomationHost& host, const std::filesystem::path& dir, const std::string& name) {
    std::string err;
    auto file = (dir / name).string();
    if (!host.Screenshot(file, err)) {
        std::fprintf(stderr, "play-through: %s\n", err.c_str());
        return false;
    }
    std::printf("  screenshot: %s\n", file.c_str());
    return true;
}

void Step(Platform::AutomationHost& host, const char* title) {
    auto state = host.State();
    std::printf("%s [screen: %s]\n", title, state.value("topScreen", std::string("?")).c_str());
    PrintVisibleTexts(host);
}

}  // namespace

int PlayThrough::Run(Platform::AutomationHost& host, const std::string& outDir) {
    std::filesystem::path dir(outDir);
    std::error_code ec;
    // With an error code this does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "play-through: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    // Line buffering sends each line out as it is finished, even into a pipe or file, so the
    // progress is there if the run stops early.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    host.AdvanceSeconds(2.0);
    Step(host, "1. The game opens");
    if (!Shot(host, dir, "01-start.png")) return 1;

    const std::string button = "/UICanvas/PlaceholderScreen/BtnDemo";
    // When the button cannot be described with a rect, steps 2 and 3 are left out and the run
    // still ends with 0.
    if (auto d = host.Describe(button); d.is_object() && d.contains("rect")) {
        const auto& r = d["rect"];
        // The rect is read as x, y, width, height and tapped in its middle: 100, 200, 80, 40 gives
        // the point 140, 220.
        host.Tap({r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2});
        host.AdvanceSeconds(1.0);
        Step(host, "2. The player taps the button: a message box opens");
        if (!Shot(host, dir, "02-message.png")) return 1;
        host.Back();
        host.AdvanceSeconds(1.0);
        Step(host, "3. The Back key closes it");
        if (!Shot(host, dir, "03-closed.png")) return 1;
    }
    std::printf("play-through finished\n");
    host.Quit();
    return 0;
}

}  // namespace Quillora

/*
 * Entry point of the program: it parses the command line, prepares the platform, builds the app
 * and then runs one mode. Help, version and step inspection finish before the engine exists, and
 * step preview needs the engine but not the app shell. After the shell is built, the first match
 * among screenshot, probe and play-through runs and ends the process; otherwise the interactive
 * loop starts. Usage errors return 2 and failures detected here return 1, with the message on
 * stderr.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/AppInfo.h"
#include "platform/automation/ControlChannel.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PackedSprites.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Resources.h"
#include "platform/ui/LayoutLoader.h"
#include "shell/AppShell.h"
#include "shell/CommandLine.h"
#include "shell/PlayThrough.h"
#include "shell/Probe.h"
#include "shell/StepDump.h"
#include "shell/StepPreview.h"
#include "shell/StoredDataCheck.h"

namespace {

std::filesystem::path AssetsDir() {
    // A variable that is set but empty counts as unset, so the built-in default directory applies.
    if (const char* env = std::getenv("QUILLORA_ASSETS_DIR"); env && *env) return env;
    return QUILLORA_DEFAULT_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cmd = Quillora::CommandLine::Parse(args);
    if (!cmd) {
        std::fprintf(stderr, "quillora: %s\n%s", cmd.error().c_str(), Quillora::CommandLine::Usage());
        return 2;
    }
    if (cmd->help) {
        std::fputs(Quillora::CommandLine::Usage(), stdout);
        return 0;
    }
    if (cmd->version) {
        std::printf("%s %s\n", Quillora::AppInfo::Name(), Quillora::AppInfo::Version());
        return 0;
    }

    // Verbosity 0 shows warnings, 1 adds information and 2 or more adds debug output.
    Platform::SetLogLevel(cmd->verbosity >= 2   ? Platform::LogLevel::Debug
                          : cmd->verbosity == 1 ? Platform::LogLevel::Info
                                                : Platform::LogLevel::Warning);

    if (!cmd->inspectStep.empty()) {
        std::ifstream in(cmd->inspectStep, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "quillora: cannot read %s\n", cmd->inspectStep.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json state = Quillora::GamePlay::InspectStep(text.str());
        std::printf("%s\n", state.dump(2).c_str());
        // The JSON is printed even when inspection fails; a top-level "error" member is what turns
        // the exit code into 1.
        return state.contains("error") ? 1 : 0;
    }

    // The data directory and language are overridden before the engine starts and before the
    // stored data is checked, so both work with the requested values.
    if (!cmd->dataDir.empty()) Platform::Paths::SetDataDir(cmd->dataDir);
    if (!cmd->lang.empty()) Platform::DeviceInfo::SetSystemLanguageOverride(cmd->lang);
    const auto assets = AssetsDir();
    Platform::Resources::SetRoot(assets);
    Platform::LayoutLoader::SetLayoutsDir((assets / "layouts").string());
    Platform::PackedSprites::Install();

    Platform::EngineOptions eo;
    eo.headless = cmd->headless;
    eo.virtualTime = cmd->virtualTime;
    eo.width = cmd->width;
    eo.height = cmd->height;
    Platform::Engine engine(eo);
    if (auto init = engine.Init(); !init) {
        std::fprintf(stderr, "quillora: %s\n", init.error().c_str());
        return 1;
    }

    // Must stay ahead of the general screenshot branch: a preview also sets the screenshot path,
    // and would otherwise end up as a picture of the app.
    if (!cmd->previewStep.empty()) {
        if (cmd->screenshot.empty()) {
            std::fprintf(stderr, "quillora: --preview-step needs --screenshot OUT.png\n");
            return 2;
        }
        // An unset or non-positive delay is passed on as -1; a delay of 1.5 goes through
        // unchanged.
        return Quillora::GamePlay::PreviewStep(engine, cmd->previewStep, cmd->previewPrevious, cmd->assetsDir,
                                               cmd->screenshot, cmd->after > 0 ? cmd->after : -1);
    }

    Quillora::AppShellOptions shell;
    shell.serverOverride = cmd->server;
    // Unreadable stored data: no start-up (it would sign in a new guest), only the message.
    const std::string storedDataProblem = Quillora::StoredDataCheck::Problem();
    shell.runStartup = storedDataProblem.empty();
    shell.configOverrides = cmd->configOverrides;
    auto built = Quillora::AppShell::Build(engine.scene(), shell);
    if (!built.ok) {
        std::fprintf(stderr, "quillora: %s\n", built.error.c_str());
        return 1;
    }
    // The message has to wait until Build has succeeded, although the problem was found earlier to
    // hold back the start-up.
    if (!storedDataProblem.empty()) Quillora::StoredDataCheck::ShowProblem(storedDataProblem);
    engine.SetStateProvider([] { return Quillora::AppShell::StateJson(); });

    if (!cmd->screenshot.empty()) {
        // Time is advanced before the capture so that the app can get past its first frame;
        // without a positive delay it gets 2 seconds.
        engine.AdvanceSeconds(cmd->after > 0 ? cmd->after : 2.0);
        if (auto shot = engine.Screenshot(cmd->screenshot); !shot) {
            std::fprintf(stderr, "quillora: %s\n", shot.error().c_str());
            return 1;
        }
        std::printf("%s\n", cmd->screenshot.c_str());
        return 0;
    }

    if (!cmd->probeMethod.empty()) {
        Quillora::ProbeRequest probe{cmd->probeMethod, cmd->probeUrl, cmd->probeBody, {}};
        for (const auto& h : cmd->probeHeaders) {
            // Splits at the first colon and drops the spaces after it: "Accept: text/plain" gives
            // the name "Accept" and the value "text/plain". Later colons stay in the value.
            size_t colon = h.find(':');
            std::string value = h.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            probe.headers.emplace_back(h.substr(0, colon), value);
        }
        return Quillora::Probe::Run(engine, probe);
    }

    if (!cmd->playThrough.empty())
        return Quillora::PlayThrough::Run(engine, cmd->playThrough, cmd->from, cmd->playChapters);

    // Here stdin and stdout belong to the control channel. Any other value falls through to a run
    // without one.
    if (cmd->control == "stdio") {
        Platform::ControlChannel channel(STDIN_FILENO, stdout);
        return engine.Run(&channel);
    }
    return engine.Run(nullptr);
}

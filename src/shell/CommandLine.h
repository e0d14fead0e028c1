#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

namespace Quillora {

// Where a writer's play-through starts.
struct PlayThroughStart {
    int chapter = 0;
    std::string label;
};

// Switches of the `quillora` program.
struct CommandLine {
    bool headless = false;
    bool virtualTime = false;
    std::string control;  // "stdio" or empty
    std::string server;   // game API address override
    std::string dataDir;
    int width = 720;
    int height = 1280;
    std::string lang;
    std::string screenshot;     // headless: write the first settled frame and quit
    std::string playThrough;    // headless: play on our own, screenshots into this folder
    int playChapters = 0;       // `--chapters N`: chapters the play-through plays (0: its default)
    bool playInWindow = false;  // `--window`: the play-through draws every frame in a window
    // `--from CHAPTER:LABEL`: the play-through starts at that label of that chapter (empty
    // label: the chapter's start), through the server's development route.
    std::optional<PlayThroughStart> from;
    // `--config KEY=VALUE`: replaces a value of the local configuration for this run.
    std::vector<std::pair<std::string, std::string>> configOverrides;
    std::string inspectStep;  // print how a step document parses, then quit
    std::string previewStep;
    std::string previewPrevious;
    std::string assetsDir;
    std::string probeMethod, probeUrl, probeBody;
    std::vector<std::string> probeHeaders;  // "Name: value"
    double after = 0;
    // Log lines on standard error: warnings and errors only, then progress (1), then debug (2).
    int verbosity = 0;
    bool help = false;
    bool version = false;

    // Parses argv; on a bad switch returns nullopt and sets `error` to a message naming it.
    static Platform::Result<CommandLine> Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace Quillora

#pragma once

#include <string>

namespace Platform {
class Engine;
}

namespace Quillora::GamePlay {

// Stages one step document for a story writer and writes the frame as PNG: the previous
// document first (when given, so a transition can be seen), then the step, with the
// animations run on the engine's clock for `afterSeconds` (negative: until the stage has
// settled). Pictures are looked up by token as <assetsDir>/<token>.png or .jpg.
// The engine must already be initialised (headless with virtual time for a repeatable frame).
// Returns 0 on success; otherwise 1, with the reason on standard error.
int PreviewStep(Platform::Engine& engine, const std::string& stepFile, const std::string& previousFile,
                const std::string& assetsDir, const std::string& outPng, double afterSeconds);

}  // namespace Quillora::GamePlay

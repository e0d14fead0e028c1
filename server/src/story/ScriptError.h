#pragma once

#include <string>

namespace quillora::server::story {

struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;
    bool warning = false;

    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
    // "file:line: error: message", as the lint prints it.
    std::string Describe() const { return file + ":" + std::to_string(line) + (warning ? ": warning: " : ": error: ") + message; }
};

} // namespace quillora::server::story

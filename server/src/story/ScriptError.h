#pragma once

#include <string>

namespace quillora::server::story {

struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;

    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

} // namespace quillora::server::story

#pragma once

#include <string>

#include "app/Settings.h"

namespace quillora::server::app {

// Reads a TOML configuration file into settings: the keys are the names of
// the command-line switches (`port = 8080`, `trusted-proxies = ["127.0.0.1"]`).
// Unknown keys are refused, so a misspelt key never passes silently.
class ConfigFile {
public:
    static bool Load(const std::string& path, Settings& settings, std::string& error);
};

} // namespace quillora::server::app

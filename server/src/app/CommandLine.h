#pragma once

#include <string>

#include "app/Settings.h"

namespace quillora::server::app {

// `quillora-server [COMMAND] [--config FILE] [--SWITCH VALUE]...`: the
// configuration file first, then the flags over it.
struct CommandLine {
    enum class Command { Serve, Backup, Migrate };
    Command command = Command::Serve;
    std::string backupTarget; // backup FILE
    std::string configPath;
    Settings settings;
    bool help = false;
    bool version = false;

    // False with a message on bad arguments or a bad configuration file.
    static bool Parse(int argc, char** argv, CommandLine& out, std::string& error);
    static std::string DefaultContentDir();
    static std::string DefaultDatabasePath();
    static const char* Usage();
    static const char* Version();
};

} // namespace quillora::server::app

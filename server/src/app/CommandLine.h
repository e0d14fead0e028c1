#pragma once

#include <string>

#include "game/AccountSettings.h"

namespace quillora::server::app {

struct CommandLine {
    std::string contentDir;
    std::string databasePath;
    std::string host = "127.0.0.1";
    int port = 8080;
    bool testClock = false;
    bool help = false;
    game::AccountSettings accounts; // mail relay or outbox, identity provider key

    // False with a message on bad arguments.
    static bool Parse(int argc, char** argv, CommandLine& out, std::string& error);
    static std::string DefaultContentDir();
    static std::string DefaultDatabasePath();
    static const char* Usage();
};

} // namespace quillora::server::app

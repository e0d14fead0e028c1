#pragma once

#include <string>

namespace quillora::server::app {

struct CommandLine {
    std::string contentDir;
    std::string databasePath;
    std::string host = "127.0.0.1";
    int port = 8080;
    bool testClock = false;
    bool check = false; // compile the story, print its errors and warnings, and exit
    bool watch = false; // recompile the story whenever a content file changes
    bool dev = false;   // development routes (start at any chapter and label); loopback only
    bool help = false;

    // False with a message on bad arguments.
    static bool Parse(int argc, char** argv, CommandLine& out, std::string& error);
    static std::string DefaultContentDir();
    static std::string DefaultDatabasePath();
    static const char* Usage();
};

} // namespace quillora::server::app

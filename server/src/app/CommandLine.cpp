#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace quillora::server::app {

namespace fs = std::filesystem;

const char* CommandLine::Usage()
{
    return "usage: quillora-server [--content DIR] [--db FILE] [--port N] [--host ADDRESS] [--test-clock]\n"
           "                       [--check] [--watch] [--dev]\n"
           "  --content DIR   story content (default: the content folder shipped with the server)\n"
           "  --db FILE       SQLite database (default: $XDG_DATA_HOME/quillora-server/quillora.db)\n"
           "  --port N        port to listen on, 0 for any free port (default 8080)\n"
           "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
           "  --test-clock    enable POST /__test/clock for tests\n"
           "  --check         check the story: print every error and warning, exit 1 on errors\n"
           "  --watch         recompile the story when a content file changes (keeps the old one on errors)\n"
           "  --dev           development route to start at any chapter and label (loopback only)\n";
}

std::string CommandLine::DefaultContentDir()
{
    if (fs::is_directory(QUILLORA_SERVER_CONTENT_DIR))
        return QUILLORA_SERVER_CONTENT_DIR;
    return QUILLORA_SERVER_INSTALLED_CONTENT_DIR;
}

std::string CommandLine::DefaultDatabasePath()
{
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = ".";
    return (base / "quillora-server" / "quillora.db").string();
}

bool CommandLine::Parse(int argc, char** argv, CommandLine& out, std::string& error)
{
    out.contentDir = DefaultContentDir();
    out.databasePath.clear();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            target = argv[++i];
            return true;
        };
        if (a == "--content") {
            if (!value(out.contentDir))
                return false;
        } else if (a == "--db") {
            if (!value(out.databasePath))
                return false;
        } else if (a == "--host") {
            if (!value(out.host))
                return false;
        } else if (a == "--port") {
            std::string v;
            if (!value(v))
                return false;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.port);
            if (ec != std::errc() || p != v.data() + v.size() || out.port < 0 || out.port > 65535) {
                error = "--port needs a number from 0 to 65535";
                return false;
            }
        } else if (a == "--test-clock") {
            out.testClock = true;
        } else if (a == "--check") {
            out.check = true;
        } else if (a == "--watch") {
            out.watch = true;
        } else if (a == "--dev") {
            out.dev = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    if (out.dev && out.host != "127.0.0.1" && out.host != "localhost" && out.host != "::1") {
        error = "--dev lets any player skip chapters and energy: it only listens on a loopback address";
        return false;
    }
    if (out.databasePath.empty() && !out.check) {
        out.databasePath = DefaultDatabasePath();
        std::error_code ec;
        fs::create_directories(fs::path(out.databasePath).parent_path(), ec);
    }
    return true;
}

} // namespace quillora::server::app

/*
 * Turns the argument list into a command and a filled Settings, and supplies the help text,
 * version and default paths. Parse takes an optional leading command word, then walks the switches
 * twice: first to find and load the configuration file, then to lay the flags over it. The result
 * is validated before an empty content folder or database path gets its default. The first error
 * ends the parse with its message in `error`.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/ConfigFile.h"
#include "db/Connection.h"

namespace quillora::server::app {

namespace fs = std::filesystem;

// The text is written by hand, not built from Settings::Names(), so a new switch or a changed
// default needs its line here too.
const char* CommandLine::Usage()
{
    return "usage: quillora-server [serve | backup FILE | migrate] [--config FILE] [options]\n"
           "  serve                 run the server (the default)\n"
           "  backup FILE           copy the SQLite database to FILE while servers keep running\n"
           "  migrate               bring the database to this program's schema, then exit\n"
           "  --config FILE         TOML file with any of the options below (flags override it)\n"
           "  --content DIR         story content (default: the content folder shipped with the server)\n"
           "  --db FILE|URL         SQLite file (default: $XDG_DATA_HOME/quillora-server/quillora.db)\n"
           "                        or postgresql://user@host:port/database\n"
           "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
           "  --port N              port to listen on, 0 for any free port (default 8080)\n"
           "  --threads N           threads for requests that may wait (default twice the usable cores, at least 4);\n"
           "                        a story step runs on one of the event loops, one per core\n"
           "  --db-pool N           database connections (default 8)\n"
           "  --public-url URL      base of asset addresses, e.g. https://stories.example.org\n"
           "  --trusted-proxies A,B peers whose X-Forwarded-Proto/X-Forwarded-Host are believed\n"
           "  --log-level LEVEL     debug, info (default), warn or error\n"
           "  --log-format FORMAT   text (default) or json (one object per line)\n"
           "  --metrics-address H:P serve /health and /metrics there instead of on the main port\n"
           "  --test-clock          enable POST /__test/clock for tests\n"
           "  --check               check the story: print every error and warning, exit 1 on errors\n"
           "  --watch               recompile the story when a content file changes (keeps the old one on errors)\n"
           "  --dev                 development route to start at any chapter and label (loopback only)\n"
           "  --mail-outbox DIR     write outgoing mail to DIR (default: outbox beside the database)\n"
           "  --smtp-url URL        send mail through this relay instead (smtps://host:465 or smtp://host:587;\n"
           "                        TLS required); user --smtp-user, password from $QUILLORA_SMTP_PASSWORD\n"
           "  --mail-from ADDRESS   sender of outgoing mail\n"
           "  --identity-key FILE   public key of the social sign-in identity provider (64 hex digits)\n"
           "  ads-callback-key      (configuration file) key the advert network signs rewarded-video callbacks\n"
           "                        with; $QUILLORA_ADS_CALLBACK_KEY wins. Without one no video reward is granted\n"
           "  --version             print the version\n";
}

const char* CommandLine::Version()
{
    return QUILLORA_SERVER_VERSION;
}

// Both folders are fixed at build time. The first wins if it exists on this machine; the installed
// one is returned without looking for it.
std::string CommandLine::DefaultContentDir()
{
    if (fs::is_directory(QUILLORA_SERVER_CONTENT_DIR))
        return QUILLORA_SERVER_CONTENT_DIR;
    return QUILLORA_SERVER_INSTALLED_CONTENT_DIR;
}

// With HOME=/home/ana and no XDG_DATA_HOME this gives
// /home/ana/.local/share/quillora-server/quillora.db. A variable set to nothing counts as unset;
// with neither, the path is relative to the working directory.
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
    // Where the switches begin. For `backup out.db --port 9000` it becomes 3, so both loops start
    // at --port. An unknown first word leaves it at 1, and the second loop refuses that word.
    int first = 1;
    if (argc > 1) {
        const std::string c = argv[1];
        if (c == "serve") {
            first = 2;
        } else if (c == "migrate") {
            out.command = Command::Migrate;
            first = 2;
        } else if (c == "backup") {
            // A word starting with -- means the file name was forgotten: `backup --port 9000` is
            // refused instead of writing to a file called --port.
            if (argc < 3 || std::string(argv[2]).rfind("--", 0) == 0) {
                error = "backup needs the file to write";
                return false;
            }
            out.command = Command::Backup;
            out.backupTarget = argv[2];
            first = 3;
        }
    }
    // The file first, wherever --config stands, so that every flag wins over it.
    for (int i = first; i < argc; ++i) {
        if (std::string(argv[i]) == "--config") {
            if (i + 1 >= argc) {
                error = "--config needs a value";
                return false;
            }
            // Steps over the value as well. When --config is repeated, the last path is the one
            // loaded.
            out.configPath = argv[++i];
        }
    }
    if (!out.configPath.empty() && !ConfigFile::Load(out.configPath, out.settings, error))
        return false;
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--config") {
            ++i;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a.rfind("--", 0) == 0 && Settings::IsFlag(a.substr(2))) {
            // A flag takes no value, so it is stored as "true" and the next argument is read as a
            // switch of its own.
            if (!out.settings.Set(a.substr(2), "true", error))
                return false;
        } else if (a.rfind("--", 0) == 0) {
            const std::string name = a.substr(2);
            const auto& names = Settings::Names();
            // The name is checked before its value, so a misspelt switch at the very end is
            // reported as unknown, not as lacking a value.
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                error = "unknown argument " + a;
                return false;
            }
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            if (!out.settings.Set(name, argv[++i], error)) {
                error = "--" + error;
                return false;
            }
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    // Help and version work without valid settings; on this return content and db may still be
    // empty, and no folder has been created.
    if (out.help || out.version)
        return true;
    if (!out.settings.Validate(error))
        return false;
    if (out.settings.content.empty())
        out.settings.content = DefaultContentDir();
    // A story check without --db keeps the path empty and creates no data folder. A path the user
    // gave is left alone, its parent folder included.
    if (out.settings.db.empty() && !out.settings.check) {
        out.settings.db = DefaultDatabasePath();
        // With an error_code a failure to create the folder does not throw, and Parse still
        // succeeds.
        std::error_code ec;
        fs::create_directories(fs::path(out.settings.db).parent_path(), ec);
    }
    return true;
}

} // namespace quillora::server::app

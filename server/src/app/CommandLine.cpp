#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace quillora::server::app {

namespace fs = std::filesystem;

const char* CommandLine::Usage()
{
    return "usage: quillora-server [--content DIR] [--db FILE] [--port N] [--host ADDRESS] [--test-clock]\n"
           "  --content DIR   story content (default: the content folder shipped with the server)\n"
           "  --db FILE       SQLite database (default: $XDG_DATA_HOME/quillora-server/quillora.db)\n"
           "  --port N        port to listen on, 0 for any free port (default 8080)\n"
           "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
           "  --test-clock    enable POST /__test/clock for tests\n"
           "  --mail-outbox DIR    write outgoing mail to DIR (default: outbox beside the database)\n"
           "  --smtp-url URL       send mail through this relay instead (smtps://host:465 or smtp://host:587;\n"
           "                       TLS required); user --smtp-user, password from $QUILLORA_SMTP_PASSWORD\n"
           "  --mail-from ADDRESS  sender of outgoing mail\n"
           "  --identity-key FILE  public key of the social sign-in identity provider (64 hex digits)\n";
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
        } else if (a == "--mail-outbox") {
            if (!value(out.accounts.mail.outboxDir))
                return false;
        } else if (a == "--smtp-url") {
            if (!value(out.accounts.mail.smtpUrl))
                return false;
        } else if (a == "--smtp-user") {
            if (!value(out.accounts.mail.smtpUser))
                return false;
        } else if (a == "--mail-from") {
            if (!value(out.accounts.mail.from))
                return false;
        } else if (a == "--identity-key") {
            if (!value(out.accounts.identityPublicKeyFile))
                return false;
        } else if (a == "--test-clock") {
            out.testClock = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    if (const char* pw = std::getenv("QUILLORA_SMTP_PASSWORD"))
        out.accounts.mail.smtpPassword = pw;
    if (out.databasePath.empty()) {
        out.databasePath = DefaultDatabasePath();
        std::error_code ec;
        fs::create_directories(fs::path(out.databasePath).parent_path(), ec);
    }
    return true;
}

} // namespace quillora::server::app

/*
 * Turns the command line into one run: print help or version, migrate or back up the database,
 * check the story, or serve. Serving builds the app from the settings, binds the port and starts
 * helper threads for metrics, signals and story reloads, while the main thread stays in Run.
 * g_stop ties them together: a signal or the return of Run sets it, the helpers then leave, and
 * main joins them before the objects they use go away. Apart from the story check, which returns
 * its own result, the exit code is 0 for success, 1 for failure and 2 for wrong use.
 */
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "app/Logger.h"
#include "app/ServerApp.h"
#include "db/Backup.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "http/ApiServer.h"
#include "http/OpsRoutes.h"
#include "story/StoryLint.h"
#include "story/StoryWatcher.h"

namespace {
using namespace quillora::server;
// The type a signal handler may portably write. It goes from 0 to 1 and is not reset.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

// The settings as one log line of key=value fields, secrets masked.
app::Logger::Fields SettingsFields(const app::Settings& settings)
{
    app::Logger::Fields fields;
    std::istringstream in(settings.Describe());
    std::string line;
    while (std::getline(in, line)) {
        // Relies on " = " being in each described line: the key ends before it and the value
        // starts three characters later, so `name = "abc"` gives name and abc.
        auto eq = line.find(" = ");
        std::string value = line.substr(eq + 3);
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        fields.emplace_back(line.substr(0, eq), value);
    }
    return fields;
}

int Migrate(const app::Settings& settings)
{
    std::string error;
    auto db = db::Connection::Open(settings.db, db::Connection::Options {1}, error);
    // Migrate stores the version it found here, which lets the message tell an upgrade from a
    // database that was already current.
    int from = 0;
    if (!db || !db::Schema::Migrate(*db, error, &from)) {
        std::cerr << "quillora-server: " << error << "\n";
        return 1;
    }
    std::cout << "database " << app::Settings::MaskSecrets(settings.db) << " at schema version " << db::Schema::CURRENT_VERSION
              << (from == db::Schema::CURRENT_VERSION ? " (already)" : " (was " + std::to_string(from) + ")") << "\n";
    return 0;
}

int Backup(const app::Settings& settings, const std::string& target)
{
    if (db::Connection::IsPostgresAddress(settings.db)) {
        std::cerr << "quillora-server: backup copies SQLite databases; for PostgreSQL use pg_dump\n";
        return 2;
    }
    std::string error;
    if (!db::Backup::Copy(settings.db, target, error)) {
        std::cerr << "quillora-server: " << error << "\n";
        return 1;
    }
    std::cout << "copied " << settings.db << " to " << target << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    app::CommandLine cmd;
    std::string error;
    if (!app::CommandLine::Parse(argc, argv, cmd, error)) {
        std::cerr << "quillora-server: " << error << "\n" << app::CommandLine::Usage();
        return 2;
    }
    if (cmd.help) {
        std::cout << app::CommandLine::Usage();
        return 0;
    }
    if (cmd.version) {
        std::cout << "quillora-server " << app::CommandLine::Version() << "\n";
        return 0;
    }
    app::Settings& settings = cmd.settings;
    auto& log = app::Logger::Instance();
    app::Logger::Level level = app::Logger::Level::Info;
    app::Logger::ParseLevel(settings.logLevel, level);
    log.Configure(level, settings.logFormat == "json");

    // Both commands return before the app is created or a port is bound.
    if (cmd.command == app::CommandLine::Command::Migrate)
        return Migrate(settings);
    if (cmd.command == app::CommandLine::Command::Backup)
        return Backup(settings, cmd.backupTarget);

    if (settings.check)
        return story::StoryLint::Check(settings.content, std::cout);

    log.Log(app::Logger::Level::Info, "configuration", SettingsFields(settings));
    app::AppOptions options;
    options.contentDir = settings.content;
    options.databasePath = settings.db;
    options.databasePool = settings.dbPool;
    options.accounts.identityPublicKeyFile = settings.identityKey;
    options.adsCallbackKey = settings.adsCallbackKey;
    options.accounts.mail.outboxDir = settings.mailOutbox;
    options.accounts.mail.smtpUrl = settings.smtpUrl;
    options.accounts.mail.smtpUser = settings.smtpUser;
    options.accounts.mail.from = settings.mailFrom;
    // The relay's password never on the command line, where every user of the machine sees it.
    if (const char* pw = std::getenv("QUILLORA_SMTP_PASSWORD"))
        options.accounts.mail.smtpPassword = pw;
    auto serverApp = app::ServerApp::Create(options, error);
    if (!serverApp) {
        std::cerr << "quillora-server: " << error << "\n";
        return 1;
    }
    http::HttpOptions httpOptions;
    httpOptions.host = settings.host;
    httpOptions.port = settings.port;
    httpOptions.threads = settings.threads;
    httpOptions.testClock = settings.testClock;
    httpOptions.publicUrl = settings.publicUrl;
    // Trailing slashes go, so "base//" becomes "base"; the empty test ends the loop when the value
    // is nothing but slashes.
    while (!httpOptions.publicUrl.empty() && httpOptions.publicUrl.back() == '/')
        httpOptions.publicUrl.pop_back();
    httpOptions.trustedProxies = settings.trustedProxies;
    // The main server carries the operations routes only when they have no address of their own.
    httpOptions.opsRoutes = settings.metricsAddress.empty();
    httpOptions.devRoutes = settings.dev;
    http::ApiServer server(*serverApp, httpOptions);
    // Binding is separate from Run so that a failure can return before any thread exists, and the
    // port is known for the log lines below.
    int port = server.Bind();
    if (port < 0) {
        std::cerr << "quillora-server: " << server.BindError() << "\n";
        return 1;
    }

    // /health and /metrics on their own address, so they need not be public.
    httplib::Server ops;
    std::thread opsThread;
    if (!settings.metricsAddress.empty()) {
        // Splits at the last colon, so colons inside the host stay part of it.
        const auto colon = settings.metricsAddress.rfind(':');
        const std::string host = settings.metricsAddress.substr(0, colon);
        const int opsPort = std::stoi(settings.metricsAddress.substr(colon + 1));
        http::OpsRoutes::Register(ops, *serverApp);
        // httplib takes ownership of the pool and deletes it.
        ops.new_task_queue = [] { return new httplib::ThreadPool(2); };
        if (!ops.bind_to_port(host, opsPort)) {
            std::cerr << "quillora-server: cannot listen on " << settings.metricsAddress << " for metrics\n";
            return 1;
        }
        // Started only after a successful bind: returning with a joinable thread would terminate
        // the process. It runs until ops.stop().
        opsThread = std::thread([&ops] { ops.listen_after_bind(); });
    }

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The signal handler only sets a flag; this thread turns it into a clean stop.
    std::thread watcher([&server, &ops] {
        while (!g_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
        ops.stop();
    });
    // --watch: poll the content folder; a story with errors is printed and not served.
    std::thread storyWatch;
    if (settings.watch)
        storyWatch = std::thread([&serverApp, dir = settings.content] {
            story::StoryWatcher watcher(dir);
            while (!g_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                // Tested again after the sleep, so no reload begins once stopping has started. The
                // short sleep also limits how long main waits in join.
                if (g_stop || !watcher.Changed())
                    continue;
                std::vector<story::ScriptError> errors, warnings;
                bool ok = serverApp->ReloadStory(errors, warnings);
                story::StoryLint::Print(errors, warnings, std::cerr);
                std::cerr << (ok ? "story reloaded\n" : "story not reloaded: still serving the previous one\n");
            }
        });
    // A copy, so the "stopped" line names the same story as "started" even after a reload.
    const std::string story = serverApp->Story().title.Get("en-US");
    log.Log(app::Logger::Level::Info, "started",
        {{"version", app::CommandLine::Version()}, {"story", story},
            app::Logger::Number("chapters", static_cast<double>(serverApp->Story().chapters.size())),
            {"database", app::Settings::MaskSecrets(settings.db)}, {"listen", settings.host + ":" + std::to_string(port)},
            {"metrics", settings.metricsAddress.empty() ? settings.host + ":" + std::to_string(port) : settings.metricsAddress},
            {"test_clock", settings.testClock ? "on" : "off"}});
    // endl flushes, so a process reading this output through a pipe sees the line at once.
    std::cout << "listening on http://" << settings.host << ":" << port << std::endl;
    bool ok = server.Run();
    // Run can also return without a signal; setting the flag here lets the watcher and the story
    // thread finish, or the joins would hang. The watcher in turn stops ops, which frees
    // opsThread.
    g_stop = 1;
    watcher.join();
    if (opsThread.joinable())
        opsThread.join();
    if (storyWatch.joinable())
        storyWatch.join();
    log.Log(ok ? app::Logger::Level::Info : app::Logger::Level::Error, "stopped",
        {{"version", app::CommandLine::Version()}, {"story", story}, {"clean", ok ? "yes" : "no"}});
    return ok ? 0 : 1;
}

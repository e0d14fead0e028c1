#include <csignal>
#include <iostream>
#include <thread>

#include "app/CommandLine.h"
#include "app/ServerApp.h"
#include "http/ApiServer.h"

namespace {
quillora::server::http::ApiServer* g_server = nullptr;
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv)
{
    using namespace quillora::server;
    app::CommandLine cmd;
    std::string error;
    if (!app::CommandLine::Parse(argc, argv, cmd, error)) {
        std::cerr << error << "\n" << app::CommandLine::Usage();
        return 2;
    }
    if (cmd.help) {
        std::cout << app::CommandLine::Usage();
        return 0;
    }
    app::AppOptions options;
    options.contentDir = cmd.contentDir;
    options.databasePath = cmd.databasePath;
    options.accounts = cmd.accounts;
    auto serverApp = app::ServerApp::Create(options, error);
    if (!serverApp) {
        std::cerr << "quillora-server: " << error << "\n";
        return 1;
    }
    http::HttpOptions httpOptions;
    httpOptions.host = cmd.host;
    httpOptions.port = cmd.port;
    httpOptions.testClock = cmd.testClock;
    http::ApiServer server(*serverApp, httpOptions);
    int port = server.Bind();
    if (port < 0) {
        std::cerr << "quillora-server: cannot listen on " << cmd.host << ":" << cmd.port << "\n";
        return 1;
    }
    g_server = &server;
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    // The signal handler only sets a flag; this thread turns it into a clean stop.
    std::thread watcher([&server] {
        while (!g_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    });
    std::cerr << "content " << cmd.contentDir << ", database " << cmd.databasePath
              << (cmd.testClock ? ", test clock enabled" : "") << "\n";
    std::cout << "listening on http://" << cmd.host << ":" << port << std::endl;
    bool ok = server.Run();
    g_stop = 1;
    watcher.join();
    g_server = nullptr;
    std::cerr << "stopped\n";
    return ok ? 0 : 1;
}

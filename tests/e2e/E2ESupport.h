#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"

// Shared pieces of the end-to-end tests: a temporary folder, the reference server on an
// ephemeral port, and one command/answer exchange with `quillora --control stdio`.
namespace e2e {

inline std::filesystem::path TempDir(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("quillora-e2e-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// Starts quillora-server with a fresh database; returns its base address or "".
inline std::string StartServer(ChildProcess& server, const std::filesystem::path& dir,
                               std::vector<std::string> extra = {},
                               const std::map<std::string, std::string>& env = {}) {
#ifdef QUILLORA_SERVER_BIN
    std::vector<std::string> argv = {QUILLORA_SERVER_BIN, "--port", "0", "--db", (dir / "server.db").string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (!server.Start(argv, env)) return "";
    auto line = server.ReadLine(30);
    if (!line || line->find("http://") == std::string::npos) return "";
    return line->substr(line->find("http://"));
#else
    (void)server, (void)dir, (void)extra, (void)env;
    return "";
#endif
}

inline nlohmann::json Ask(ChildProcess& p, const nlohmann::json& cmd, double timeout = 60) {
    if (!p.WriteLine(cmd.dump())) return {{"ok", false}, {"error", "client gone"}};
    auto line = p.ReadLine(timeout);
    if (!line) return {{"ok", false}, {"error", "no answer to " + cmd.dump()}};
    auto a = nlohmann::json::parse(*line, nullptr, false);
    if (a.is_discarded()) return {{"ok", false}, {"error", "bad answer: " + *line}};
    return a;
}

// Centre of a visible object, from the client's own description of it.
inline bool CentreOf(ChildProcess& p, const std::string& path, float& x, float& y) {
    auto a = Ask(p, {{"cmd", "find"}, {"path", path}});
    if (!a.value("ok", false)) return false;
    auto r = a["object"]["rect"];
    x = r[0].get<float>() + r[2].get<float>() / 2;
    y = r[1].get<float>() + r[3].get<float>() / 2;
    return true;
}

// Clicks the object at `path` and lets the game run `settle` seconds of its clock.
inline bool Click(ChildProcess& p, const std::string& path, double settle = 1.0) {
    nlohmann::json a = Ask(p, {{"cmd", "click"}, {"path", path}});
    Ask(p, {{"cmd", "advance"}, {"seconds", settle}});
    return a.value("ok", false);
}

}  // namespace e2e

/*
 * Answers a tester's JSON commands by driving the host. Handle parses the line and rejects what is
 * not a command, Dispatch picks a branch by the command's name, and Handle then copies that name
 * into the answer. Built-in names are tried first; what is left goes to a map of added commands
 * that is shared by the whole process, not kept per server.
 */
#include "platform/automation/AutomationServer.h"

#include <map>

namespace Platform {

using nlohmann::json;

namespace {
json Fail(const std::string& msg) { return json{{"ok", false}, {"error", msg}}; }

// A value of the wrong type counts as missing: "seconds": "5" yields the fallback.
double NumberOr(const json& cmd, const char* key, double fallback) {
    auto it = cmd.find(key);
    return it != cmd.end() && it->is_number() ? it->get<double>() : fallback;
}

// The host describes a missing object as null, which reads as not visible.
bool IsVisible(const json& d) { return d.is_object() && d.value("visible", false); }
}  // namespace

namespace {
std::map<std::string, AutomationServer::Command>& ExtraCommands() {
    // A local static is built on first use, so commands can be registered even while other globals
    // are being initialised.
    static std::map<std::string, AutomationServer::Command> commands;
    return commands;
}
}  // namespace

void AutomationServer::AddCommand(const std::string& name, Command handler) {
    // Registering a name again replaces its earlier handler.
    ExtraCommands()[name] = std::move(handler);
}

json AutomationServer::Handle(const std::string& line) {
    // The last argument turns exceptions off: bad input gives a discarded value, tested on the
    // next line.
    json cmd = json::parse(line, nullptr, false);
    if (cmd.is_discarded() || !cmd.is_object()) return Fail("not a JSON object: " + line);
    if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) return Fail("missing \"cmd\"");
    json answer = Dispatch(cmd);
    // Written after Dispatch, so it replaces a "cmd" that a handler put in its own answer.
    answer["cmd"] = cmd["cmd"];
    return answer;
}

json AutomationServer::Dispatch(const json& cmd) {
    const std::string name = cmd["cmd"].get<std::string>();
    if (name == "advance") {
        // The fallback of -1 makes a missing number fail the same check as a negative one; 0 is
        // accepted.
        double s = NumberOr(cmd, "seconds", -1);
        if (s < 0) return Fail("advance needs \"seconds\" >= 0");
        host_.AdvanceSeconds(s);
        return {{"ok", true}};
    }
    if (name == "tap") {
        if (!cmd.contains("x") || !cmd.contains("y") || !cmd["x"].is_number() || !cmd["y"].is_number())
            return Fail("tap needs numeric \"x\" and \"y\"");
        std::string hit = host_.Tap({cmd["x"].get<float>(), cmd["y"].get<float>()});
        return {{"ok", true}, {"hit", hit}};
    }
    if (name == "click") {
        std::string path = cmd.value("path", "");
        json d = host_.Describe(path);
        if (!d.is_object()) return Fail("no active object at " + path);
        if (!IsVisible(d)) return Fail("object is not visible: " + path);
        auto r = d["rect"];
        // The rectangle is read as x, y, width, height and tapped in its centre: [100, 40, 60, 20]
        // gives 130, 50. The tap goes by coordinates, so "hit" can name another object than the
        // one asked for.
        Vector2 c{r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
        std::string hit = host_.Tap(c);
        return {{"ok", true}, {"hit", hit}, {"x", c.x}, {"y", c.y}};
    }
    if (name == "back") {
        host_.Back();
        return {{"ok", true}};
    }
    if (name == "type") {
        if (!cmd.contains("text") || !cmd["text"].is_string()) return Fail("type needs \"text\"");
        host_.TypeText(cmd["text"].get<std::string>());
        return {{"ok", true}};
    }
    if (name == "tree") return {{"ok", true}, {"objects", host_.Tree()}};
    if (name == "find") {
        json d = host_.Describe(cmd.value("path", ""));
        if (!d.is_object()) return Fail("no active object at " + cmd.value("path", ""));
        return {{"ok", true}, {"object", d}};
    }
    if (name == "wait") {
        std::string path = cmd.value("path", "");
        bool wantVisible = cmd.value("visible", true);
        double timeout = NumberOr(cmd, "timeout", 10);
        // The object is described again at each check, so it may appear or vanish meanwhile.
        // Waiting for "visible": false also succeeds when there is no such object.
        bool held = host_.RunUntil([&] { return IsVisible(host_.Describe(path)) == wantVisible; }, timeout);
        if (!held) return Fail("timed out after " + std::to_string(timeout) + " s waiting for " + path);
        return {{"ok", true}};
    }
    if (name == "screenshot") {
        std::string file = cmd.value("file", "");
        if (file.empty()) return Fail("screenshot needs \"file\"");
        if (auto shot = host_.Screenshot(file); !shot) return Fail(shot.error());
        return {{"ok", true}, {"file", file}};
    }
    if (name == "state") return {{"ok", true}, {"state", host_.State()}};
    if (name == "quit") {
        quit_ = true;
        host_.Quit();
        return {{"ok", true}};
    }
    // An empty handler is treated as an unknown command instead of being called, which would
    // throw.
    if (auto it = ExtraCommands().find(name); it != ExtraCommands().end() && it->second) return it->second(cmd);
    return Fail("unknown command: " + name);
}

}  // namespace Platform

/*
 * Turns the program's arguments into a CommandLine, or into one message saying what was wrong.
 * Parse is a thin wrapper around ParseArguments, which walks the list once, lets a switch consume
 * the arguments after it, and stops at the first mistake. Rules that involve several switches wait
 * until the walk is over, so the order on the command line does not affect them. Usage holds the
 * help text separately, so a new switch has to be added in both places.
 */
#include "shell/CommandLine.h"

#include <cstdlib>

namespace Quillora {

namespace {
// Reads "720x1280" as 720 and 1280. The outputs are written only after all checks pass, so a
// refused text leaves the caller's size as it was.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    // The first number must end exactly at the "x", so "72ax1280" is refused here.
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0') return false;
    // Besides limiting the size to 64 through 8192, this catches empty halves: "720x" and "x1280"
    // get past the checks above with a 0 for the absent number. Numbers too large for a long are
    // clamped by strtol and fail here too, so the casts below cannot lose digits.
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// "CHAPTER:LABEL" with a positive chapter number; the label may be empty.
bool ParseFrom(const std::string& s, PlayThroughStart& out) {
    // The first colon divides the text, so a label may contain colons itself. At most nine digits
    // are let through, and 999999999 still fits in an int, which keeps atoi within range.
    size_t colon = s.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 9) return false;
    for (size_t i = 0; i < colon; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    out.chapter = std::atoi(s.substr(0, colon).c_str());
    out.label = s.substr(colon + 1);
    // Refuses "0:tower". By now the output has been written, so the caller must discard it when
    // false comes back.
    return out.chapter > 0;
}

}  // namespace

namespace {

std::optional<CommandLine> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves the loop index past it, so it is not read
        // as a switch in turn. The text is accepted as it stands, even if it begins with a dash.
        // On failure the message is already set, and the caller just returns.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A repeated switch with a single value keeps the last one given, while verbosity,
        // --config and --header add up: "-v -vv" gives 3.
        if (a == "--headless") c.headless = true;
        else if (a == "--virtual-time") c.virtualTime = true;
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--version") c.version = true;
        else if (a == "-v" || a == "--verbose") ++c.verbosity;
        else if (a == "-vv") c.verbosity += 2;
        else if (a == "--control") {
            if (!value(c.control)) return std::nullopt;
            if (c.control != "stdio") {
                error = "--control supports only \"stdio\"";
                return std::nullopt;
            }
        } else if (a == "--server") {
            if (!value(c.server)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(c.dataDir)) return std::nullopt;
        } else if (a == "--lang") {
            if (!value(c.lang)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(c.screenshot)) return std::nullopt;
        } else if (a == "--play-through") {
            if (!value(c.playThrough)) return std::nullopt;
        } else if (a == "--chapters") {
            std::string v;
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // The whole text must be a number, so "5x" is refused at the "x". Zero is refused as
            // well because playChapters uses 0 to mean that the switch was not given.
            if (v.empty() || *end || n < 1 || n > 100) {
                error = "--chapters needs a number from 1 to 100";
                return std::nullopt;
            }
            c.playChapters = static_cast<int>(n);
        } else if (a == "--window") {
            c.playInWindow = true;
        } else if (a == "--from") {
            std::string v;
            if (!value(v)) return std::nullopt;
            PlayThroughStart start;
            if (!ParseFrom(v, start)) {
                error = "--from needs CHAPTER:LABEL, e.g. 3:tower or 3: for the chapter's start";
                return std::nullopt;
            }
            // Stored only after parsing succeeded; a set optional is what the check after the loop
            // goes by.
            c.from = start;
        } else if (a == "--config") {
            std::string v;
            if (!value(v)) return std::nullopt;
            // Split at the first "=", so "a=b=c" sets a to "b=c" and "a=" sets it to an empty
            // text. A missing key is refused.
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--config needs KEY=VALUE";
                return std::nullopt;
            }
            c.configOverrides.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--inspect-step") {
            if (!value(c.inspectStep)) return std::nullopt;
        } else if (a == "--preview-step") {
            if (!value(c.previewStep)) return std::nullopt;
        } else if (a == "--previous") {
            if (!value(c.previewPrevious)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(c.assetsDir)) return std::nullopt;
        } else if (a == "--probe") {
            // Two arguments are needed, so the test looks two places ahead. With three arguments
            // in all, --probe at index 0 passes (2 is below 3), but at index 1 it is refused.
            if (i + 2 >= args.size()) {
                error = "--probe needs METHOD and URL";
                return std::nullopt;
            }
            c.probeMethod = args[++i];
            c.probeUrl = args[++i];
        } else if (a == "--body") {
            if (!value(c.probeBody)) return std::nullopt;
        } else if (a == "--header") {
            std::string h;
            if (!value(h)) return std::nullopt;
            // Only the presence of a colon is checked; the header is kept whole, with name and
            // value still joined.
            if (h.find(':') == std::string::npos) {
                error = "--header needs \"Name: value\"";
                return std::nullopt;
            }
            c.probeHeaders.push_back(h);
        } else if (a == "--after") {
            std::string v;
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            // Fractions such as "1.5" are accepted, and "1.5s" is refused because of the letter
            // left over. The field is written before the check, which does no harm since a refusal
            // drops the whole result.
            c.after = std::strtod(v.c_str(), &end);
            if (*end != '\0' || c.after < 0) {
                error = "--after needs seconds >= 0";
                return std::nullopt;
            }
        } else if (a == "--size") {
            std::string v;
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, c.width, c.height)) {
                error = "--size needs WIDTHxHEIGHT, e.g. 720x1280";
                return std::nullopt;
            }
        } else {
            error = "unknown switch: " + a;
            return std::nullopt;
        }
    }
    // Checked after the loop so that --from may come before or after --play-through.
    if (c.from && c.playThrough.empty()) {
        error = "--from needs --play-through DIR";
        return std::nullopt;
    }
    // Headless runs (and automation) are deterministic unless asked otherwise by the caller.
    if (!c.screenshot.empty() || (!c.playThrough.empty() && !c.playInWindow) || !c.previewStep.empty() ||
        !c.probeMethod.empty())
        c.headless = true;
    // Only a probe switches to virtual time by itself. The other runs made headless above keep the
    // setting of --virtual-time.
    if (!c.probeMethod.empty()) c.virtualTime = true;
    return c;
}

}  // namespace

Platform::Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
    std::string error;
    // Each path that yields no result has set the message first, so the Error built below is not
    // blank.
    if (auto parsed = ParseArguments(args, error)) return *parsed;
    return Platform::Error{error};
}

// One string literal joined from adjacent pieces; the pointer stays valid for the whole run and
// must not be freed. The defaults quoted in it are plain text and do not follow changes to the
// fields.
const char* CommandLine::Usage() {
    return "usage: quillora [switches]\n"
           "  --headless            no window: offscreen renderer, silent audio\n"
           "  --virtual-time        game time advances only by frames run / advance commands\n"
           "  --control stdio       JSON automation commands on stdin, answers on stdout\n"
           "  --server URL          game API address\n"
           "  --data-dir DIR        persistent data and preferences folder\n"
           "  --size WxH            frame size in pixels (default 720x1280)\n"
           "  --lang CODE           the device language, e.g. fr-FR (a language chosen in the game wins)\n"
           "  --screenshot FILE     headless: write the settled first screen as PNG and quit\n"
           "  --play-through DIR    headless: play on our own, keep screenshots in DIR\n"
           "  --from CHAPTER:LABEL  with --play-through: start at that label (server run with --dev)\n"
           "  --chapters N          with --play-through: play N chapters (default 2)\n"
           "  --window              with --play-through: play in a window (with --virtual-time, at full speed)\n"
           "  --config KEY=VALUE    replace a value of the local configuration for this run\n"
           "  --inspect-step FILE   print how a step document is read, as JSON\n"
           "  --preview-step FILE --assets DIR --screenshot OUT.png [--after S] [--previous FILE]\n"
           "  --probe METHOD URL [--body TEXT] [--header \"Name: value\"]...\n"
           "                        send one request as the game does; print how each attempt is judged\n"
           "  -v, --verbose         more log lines on standard error (-v: progress, -vv: debug)\n"
           "  --help, --version\n";
}

}  // namespace Quillora

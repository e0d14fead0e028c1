/*
 * Answers questions about the machine from Linux system files, environment variables and system
 * calls, and carries out desktop versions of device actions. Identifiers that must survive a
 * restart are kept in Preferences. The advertising identifier is answered later: a worker thread
 * waits, then posts the callback to MainThreadQueue, so it runs when that queue is drained.
 * Shutdown cancels the waiting workers and joins them.
 */
#include "platform/device/DeviceInfo.h"

#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Strings.h"
#include "platform/device/Application.h"
#include "platform/device/Sha256.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"

extern char** environ;

namespace Platform {

namespace {

// Mixed into the machine id so that our identifier differs from any other program's hash of it.
constexpr std::string_view kDeviceIdSalt = "quillora.device-id.v1:";
constexpr const char* kDeviceIdKey = "_device_unique_identifier";
constexpr const char* kAdvertisingIdKey = "_advertising_identifier";

// A file that is missing or unreadable gives an empty string, which callers take as the cue to try
// another source.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return std::string(Strings::Trim(line));
}

// Returns two hex digits per byte, so 16 bytes give 32 characters. If the system source cannot
// deliver every byte, the whole buffer is refilled from std::random_device.
std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    bool ok = false;
    if (FILE* f = std::fopen("/dev/urandom", "rb")) {
        ok = std::fread(raw.data(), 1, bytes, f) == bytes;
        std::fclose(f);
    }
    if (!ok) {
        std::random_device rd;
        for (auto& c : raw) c = static_cast<char>(rd());
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// Random (version 4) UUID text.
std::string RandomUuid() {
    std::string h = RandomHex(16);
    h[12] = '4';
    // The variant digit must be 8, 9, a or b, so the low two bits of the random digit pick one:
    // 'f' is 15, 15 & 3 is 3, giving 'b'.
    h[16] = "89ab"[std::stoi(h.substr(16, 1), nullptr, 16) & 3];
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

struct AdvertisingWorkers {
    AdvertisingWorkers() { MainThreadQueue::Instance(); }  // the queue must outlive the workers
    ~AdvertisingWorkers() { StopAll(); }
    void StopAll() {
        // The threads are moved out and joined without the lock, because a waking worker must take
        // the mutex again before it can leave its wait. Finished threads also stay in the list
        // until this join.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            threads.swap(running);
        }
        wake.notify_all();
        for (auto& t : threads) t.join();
        std::lock_guard lock(mutex);
        // Reset so that requests made after a shutdown wait normally instead of being cancelled at
        // once.
        stopping = false;
    }
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::vector<std::thread> running;
    double delaySeconds = 0.05;
};

AdvertisingWorkers& Workers() {
    static AdvertisingWorkers w;
    return w;
}

// Guards the opener program and the vibration record below.
std::mutex g_mutex;
std::string g_openProgram = "xdg-open";
std::vector<int> g_lastVibration;
int g_vibrations = 0;

}  // namespace

std::string DeviceInfo::Model() {
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // With both files unreadable the joined text is a single space, which trims to empty and leads
    // to the kernel fallback, such as "Linux x86_64".
    std::string model = std::string(Strings::Trim(vendor + " " + product));
    if (!model.empty()) return model;
    utsname u{};
    uname(&u);
    return std::string("Linux ") + u.machine;
}

std::string DeviceInfo::OperatingSystem() {
    std::string pretty;
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("PRETTY_NAME=")) continue;
            // 12 is the length of "PRETTY_NAME=". Surrounding quotes are then stripped, and the
            // second path is read only if the first gave no name.
            pretty = line.substr(12);
            if (pretty.size() >= 2 && (pretty.front() == '"' || pretty.front() == '\''))
                pretty = pretty.substr(1, pretty.size() - 2);
        }
        if (!pretty.empty()) break;
    }
    utsname u{};
    uname(&u);
    std::string kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
    return pretty.empty() ? kernel : pretty + " (" + kernel + ")";
}

namespace {
std::mutex& LanguageOverrideMutex() {
    static std::mutex m;
    return m;
}
std::string& LanguageOverride() {
    static std::string value;
    return value;
}
}  // namespace

void DeviceInfo::SetSystemLanguageOverride(std::string language) {
    std::lock_guard lock(LanguageOverrideMutex());
    LanguageOverride() = std::move(language);
}

std::string DeviceInfo::SystemLanguage() {
    {
        std::lock_guard lock(LanguageOverrideMutex());
        if (!LanguageOverride().empty()) return LanguageOverride();
    }
    std::string value;
    // LC_ALL overrides LC_MESSAGES, which overrides LANG, as in POSIX; a variable that is set but
    // empty is passed over.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            value = v;
            break;
        }
    // "fr_FR.UTF-8@euro" → "fr_FR"
    value = value.substr(0, value.find_first_of(".@"));
    // Tested after the suffix is cut, so "C.UTF-8" also ends up as "en-US". Other values just swap
    // the separator: "fr_FR" becomes "fr-FR".
    if (value.empty() || value == "C" || value == "POSIX") return "en-US";
    std::replace(value.begin(), value.end(), '_', '-');
    return value;
}

std::string DeviceInfo::UniqueIdentifier() {
    static std::mutex m;
    static std::string cached;
    // Held for the whole lookup, so threads racing on the first call cannot each generate a
    // different identifier.
    std::lock_guard lock(m);
    if (!cached.empty()) return cached;
    std::string machineId = FirstLine("/etc/machine-id");
    if (machineId.empty()) machineId = FirstLine("/var/lib/dbus/machine-id");
    if (!machineId.empty()) {
        cached = Sha256::HexDigest(std::string(kDeviceIdSalt) + machineId);
        return cached;
    }
    auto& prefs = Preferences::Instance();
    cached = prefs.GetString(kDeviceIdKey);
    if (cached.empty()) {
        // Without a machine id, 32 random bytes give 64 hex digits, as long as a SHA-256 digest in
        // hex. Storing them keeps the identifier the same in later runs.
        cached = RandomHex(32);
        prefs.SetString(kDeviceIdKey, cached);
    }
    return cached;
}

void DeviceInfo::RequestAdvertisingIdentifier(std::function<void(std::string id, bool trackingEnabled)> onAnswer) {
    auto& prefs = Preferences::Instance();
    std::string id = prefs.GetString(kAdvertisingIdKey);
    if (id.empty()) {
        id = RandomUuid();
        prefs.SetString(kAdvertisingIdKey, id);
    }
    auto& w = Workers();
    std::lock_guard lock(w.mutex);
    auto delay = std::chrono::duration<double>(w.delaySeconds);
    // Counted before the thread exists, so a frame that checks BackgroundWork right after this
    // call already sees the pending answer.
    MainThreadQueue::Instance().BeginBackgroundWork();
    w.running.emplace_back([&w, delay, id, cb = std::move(onAnswer)]() mutable {
        {
            std::unique_lock lock(w.mutex);
            // True means StopAll woke the worker: the callback is dropped and never runs. False
            // means the delay passed and the answer is due.
            if (w.wake.wait_for(lock, delay, [&w] { return w.stopping; })) {
                MainThreadQueue::Instance().EndBackgroundWork();
                return;
            }
        }
        // Posted before the count is lowered; the other order would leave a moment with neither
        // background work nor a queued action, and a waiting frame could move on without the
        // answer.
        MainThreadQueue::Instance().Post([id, cb = std::move(cb)] {
            if (cb) cb(id, true);
        });
        MainThreadQueue::Instance().EndBackgroundWork();
    });
}

void DeviceInfo::SetAdvertisingDelay(double seconds) {
    std::lock_guard lock(Workers().mutex);
    // Negative delays become zero. Each request copies the delay when it is made, so a change
    // affects later requests and not those already waiting.
    Workers().delaySeconds = std::max(0.0, seconds);
}

void DeviceInfo::Shutdown() { Workers().StopAll(); }

void DeviceInfo::SetOpenUrlProgram(std::string program) {
    std::lock_guard lock(g_mutex);
    g_openProgram = std::move(program);
}

bool DeviceInfo::OpenURL(std::string_view url) {
    std::string scheme;
    if (auto colon = url.find(':'); colon != std::string_view::npos) scheme = std::string(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "market") {
        LogInfo("store address not opened on the desktop: " + std::string(url));
        return true;
    }
    if ((scheme != "http" && scheme != "https") || url.substr(scheme.size(), 3) != "://") {
        LogWarning("refused to open an address that is not http, https or a store address");
        return false;
    }
    std::string program;
    {
        std::lock_guard lock(g_mutex);
        program = g_openProgram;
    }
    std::string address(url);
    // The address is passed as one argument with no shell in between, so characters such as & or
    // spaces are not interpreted. A true result means that the program was started, not that it
    // opened the page.
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogError("cannot start " + program + " to open an address");
        return false;
    }
    // Reap the opener so it does not linger as a zombie; it exits as soon as the browser has it.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void DeviceInfo::Quit() { Application::Quit(); }

void DeviceInfo::Vibrate(const std::vector<int>& patternMs) {
    std::string text;
    for (int ms : patternMs) {
        if (!text.empty()) text += ',';
        text += std::to_string(ms);
    }
    LogInfo("vibrate (desktop, not felt): " + text);
    // The pattern and count are recorded under one lock, after logging, so that
    // LastVibrationPattern and VibrationCount can report what was asked for.
    std::lock_guard lock(g_mutex);
    g_lastVibration = patternMs;
    ++g_vibrations;
}

void DeviceInfo::Vibrate() { Vibrate(std::vector<int>{0, 400}); }

std::vector<int> DeviceInfo::LastVibrationPattern() {
    std::lock_guard lock(g_mutex);
    return g_lastVibration;
}

int DeviceInfo::VibrationCount() {
    std::lock_guard lock(g_mutex);
    return g_vibrations;
}

std::optional<uint64_t> DeviceInfo::FreeDiskSpaceBytes(const std::string& path) {
    std::string where = path.empty() ? Paths::DataDir().string() : path;
    struct statvfs s {};
    if (statvfs(where.c_str(), &s) != 0) return std::nullopt;
    // Counts the blocks available to unprivileged users, in units of the fragment size: 1000
    // blocks of 4096 bytes give 4096000. The cast comes first so that the product is computed in
    // 64 bits.
    return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
}

}  // namespace Platform

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// What the game may know about the device, and the few things it may ask of it.
// On the desktop: the advertising identifier is a random id kept in the preferences,
// store (market://) addresses open nothing, and vibration is only logged.
class DeviceInfo {
public:
    static std::string Model();
    static std::string OperatingSystem();
    // From LC_ALL, LC_MESSAGES, then LANG: "fr_FR.UTF-8" gives "fr-FR"; unset, "C" or "POSIX"
    // gives "en-US".
    static std::string SystemLanguage();
    // The language the device reports instead of the environment's (the --lang switch, tests);
    // empty restores the environment's.
    static void SetSystemLanguageOverride(std::string language);
    // Stable per device and application, 64 hex digits; derived from the machine id by a
    // salted hash so the machine id itself never leaves the device. Without a machine id,
    // a random id stored in the preferences.
    static std::string UniqueIdentifier();

    // Answers later, as a phone's advertising service does: from a worker thread after
    // `advertisingDelaySeconds`, delivered on the main thread through MainThreadQueue.
    static void RequestAdvertisingIdentifier(std::function<void(std::string id, bool trackingEnabled)> onAnswer);
    static void SetAdvertisingDelay(double seconds);

    // Opens an http(s) address in the desktop browser (xdg-open, spawned with an argument
    // vector, no shell). A store address (market://) is accepted and ignored on the desktop.
    // Any other scheme is refused: false.
    static bool OpenURL(std::string_view url);
    // The program that opens addresses (tests point it at a harmless one).
    static void SetOpenUrlProgram(std::string program);

    static void Quit();

    // Alternating pause/vibration durations in milliseconds, played once; logged here.
    static void Vibrate(const std::vector<int>& patternMs);
    static void Vibrate();
    // The last pattern asked for (empty before any), for tests and the automation state.
    static std::vector<int> LastVibrationPattern();
    static int VibrationCount();

    // Space available to the user on the file system holding `path` (default: the data folder).
    static std::optional<uint64_t> FreeDiskSpaceBytes(const std::string& path = "");

    // Joins the advertising-answer workers (their pending answers are dropped).
    static void Shutdown();
};

}  // namespace Platform

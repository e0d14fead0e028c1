#pragma once

namespace Quillora::Home {

// The remote configuration's switches the home screens obey, read from the session when a
// screen refreshes (false and 0 before the configuration has arrived).
struct FeatureSwitches {
    static int MaxDailyEnergy();
    static bool IsCoinsEnabled();
    static bool IsMemoriesEnabled();
    static bool IsDressupEnabled();
};

}  // namespace Quillora::Home

#pragma once

#include <string>

namespace Quillora {

// What the rewards screens need from subsystems above or beside them (analytics, the app's
// focus). The shell installs its implementation; until then each call is only logged.
class RewardsServices {
public:
    virtual ~RewardsServices() = default;

    // A content event (name, detail).
    virtual void TrackContentEvent(const std::string& name, const std::string& detail);
    // The cross-promotion events "CrossPromoShown" and "CrossPromoClicked" with the store link.
    virtual void TrackCrossPromoEvent(const std::string& name, const std::string& link);

    static RewardsServices& Get();
    // nullptr puts the logging default back. The object must outlive its installation.
    static void Install(RewardsServices* services);
};

}  // namespace Quillora

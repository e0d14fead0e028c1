#pragma once

#include <string>

namespace Assets::Scripts::DressUp {

// What the dress-up screen needs from subsystems beside it; the shell installs one. Without
// one, analytics go nowhere, the navigation panel is left as it is and prices read in energy
// unless an item names its currency.
class DressUpServices {
public:
    virtual ~DressUpServices() = default;
    virtual void TrackContentEvent(const std::string& name, const std::string& detail) = 0;
    // Moves the navigation panel's marker to the screen now on top.
    virtual void UpdatePanelState() = 0;
    // Coins are the game's currency (the remote configuration's switch).
    virtual bool IsCoinsEnabled() const = 0;
};

}  // namespace Assets::Scripts::DressUp

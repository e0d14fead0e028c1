#pragma once

#include <string>
#include <vector>

namespace Quillora {
class CustomScreen;
}

namespace Quillora::Home {

// The screens of other subsystems the home screen, the chapter list and the navigation lead to.
enum class HomeDestination { FreeEnergy, DressUp, Memories, Account, Help, Support };

// What the home screens (home, chapter list, side panel, tab bar, top bar, chapter launcher)
// need from other subsystems: the chapter title curtain, the free-energy screen's rewards,
// the rating prompt, the account's logout, sharing, analytics and the screens the navigation
// opens. The shell installs one; DefaultHomeServices stands in for whatever is missing (it
// logs what it would have done and the hub stays usable).
class HomeServices {
public:
    virtual ~HomeServices() = default;

    // The installed services, else the stand-ins.
    static HomeServices& Current();
    // Installs `services` for every home screen (it must outlive them); nullptr restores the stand-ins.
    static void Install(HomeServices* services);
    static bool Installed();

    // Opens the chapter title curtain with [id as decimal text, slug, title] once the start
    // was sent; true when a screen took over.
    virtual bool OpenChapterTitle(const std::vector<std::string>& parameters) = 0;
    // The free-energy screen (rewards): reloads its chest rewards from the server.
    virtual void LoadChestRewards() = 0;
    // Whether a reward waits to be collected (the red dot on the gift buttons).
    virtual bool HasRewardsToCollect() = 0;
    // Whether the rating prompt is open (it keeps the hub's buttons from opening screens).
    virtual bool IsRatePromptOpen() = 0;
    // The rating prompt's daily check as the home screen opens.
    virtual void ShowRateUsOnDayBasis() = 0;
    // The account's logout, after the player confirmed it: signs out and leads to the title screen.
    virtual void Logout() = 0;
    // Shares a link with `message` through the social network.
    virtual void Share(const std::string& message) = 0;
    // An analytics content event with its detail.
    virtual void TrackContentEvent(const std::string& name, const std::string& detail) = 0;
    // The screen of another subsystem the navigation opens; none while that subsystem is missing.
    virtual CustomScreen* DestinationScreen(HomeDestination destination) = 0;
};

// The current services' screen for `destination`.
inline CustomScreen* Destination(HomeDestination destination) {
    return HomeServices::Current().DestinationScreen(destination);
}

}  // namespace Quillora::Home

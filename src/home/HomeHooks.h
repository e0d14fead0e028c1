#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Quillora {
class CustomScreen;
}

namespace Quillora::Home {

// What the home screen, the chapter list and the navigation reach in subsystems that are
// installed later (chapter title curtain, free-energy screen, rating prompt, account screen,
// sharing, analytics). Each member may stay unset: the caller then logs what it would have
// done and goes on, so the hub stays usable while those screens are missing.
struct HomeHooks {
    // Opens the chapter title curtain with [id as decimal text, slug, title]; true when a
    // screen took over.
    std::function<bool(const std::vector<std::string>& parameters)> openChapterTitle;
    // The free-energy screen: reload its chest rewards, and whether something waits to be collected.
    std::function<void()> loadChestRewards;
    std::function<bool()> hasRewardsToCollect;
    // The rating prompt: whether it is open, and its daily check when the home screen opens.
    std::function<bool()> isRatePromptOpen;
    std::function<void()> showRateUsOnDayBasis;
    // The account screen's logout.
    std::function<void()> logout;
    // Shares a link with a message through the social layer.
    std::function<void(const std::string& message)> share;
    // A content event for analytics.
    std::function<void(const std::string& name, const std::string& detail)> trackContentEvent;
    // The destinations of the navigation that live in other subsystems.
    std::function<CustomScreen*()> freeEnergyScreen;
    std::function<CustomScreen*()> dressUpScreen;
    std::function<CustomScreen*()> memoriesScreen;
    std::function<CustomScreen*()> accountScreen;
    std::function<CustomScreen*()> helpScreen;
    std::function<CustomScreen*()> supportScreen;

    static HomeHooks& Get() {
        static HomeHooks hooks;
        return hooks;
    }
};

}  // namespace Quillora::Home

#pragma once

#include "story/DefaultGamePlayServices.h"

namespace Quillora {

// The gameplay services of this build: interstitial adverts through the mediation manager;
// the screenshot button and analytics through the accounts; the other needs keep their
// stand-ins until their subsystems arrive.
class ShellGamePlayServices : public GamePlay::DefaultGamePlayServices {
public:
    static ShellGamePlayServices& Shared();

    bool ShowInterstitial() override;
    // Accounts.
    void CaptureScreen() override;
    void TrackContentEvent(const std::string& name, const std::string& description) override;
};

}  // namespace Quillora

#pragma once

#include "story/DefaultGamePlayServices.h"

namespace Quillora {

// The gameplay services of this build: interstitial adverts through the mediation manager;
// the other needs keep their stand-ins until their subsystems arrive.
class ShellGamePlayServices : public GamePlay::DefaultGamePlayServices {
public:
    static ShellGamePlayServices& Shared();

    bool ShowInterstitial() override;
};

}  // namespace Quillora

#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillora::Home {

// The energy read-out. Copies stand on several screens; UpdatePlayerInfo refreshes them all
// together from the session state, so every answer that carries the avatar's counters shows
// the same values everywhere.
//   <root>
//     Daily/Value      txtEnergy         "3/6"
//     Premium/Value    txtEnergyPremium  "+2"
//     Coins/Value      txtCoins          coins, shown only when the game's currency is coins
class HomeEnergyPanel : public Platform::ComponentT<HomeEnergyPanel> {
public:
    static inline std::vector<Platform::Handle<HomeEnergyPanel>> instance;

    Platform::Handle<Platform::Text> txtEnergy;
    Platform::Handle<Platform::Text> txtEnergyPremium;
    Platform::Handle<Platform::Text> txtCoins;
    Platform::Handle<Platform::Image> imgEnergyFillBar;
    Platform::Handle<Platform::Image> imgEnergyPremiumFillBar;

    static void UpdatePlayerInfo();
    // Installs UpdatePlayerInfo as the session state's refresher of energy read-outs.
    static void InstallRefresher();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    void Refresh(int daily, int premium, int coins);
};

}  // namespace Quillora::Home

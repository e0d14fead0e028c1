/*
 * Keeps the energy read-outs in step through one static list of panels. Start adds a panel to the
 * list and OnDestroy takes it out. UpdatePlayerInfo reads the counters from the session once and
 * hands the same three numbers to each listed panel, and InstallRefresher lets GameData trigger
 * that without knowing this class.
 */
#include "home/HomeEnergyPanel.h"

#include "home/FeatureSwitches.h"

#include <algorithm>
#include <string>

#include "app/GameData.h"
#include "app/GameManager.h"
#include "app/UiFind.h"

namespace Quillora::Home {

void HomeEnergyPanel::UpdatePlayerInfo() {
    // These zeros are what the panels show while there is no game manager or game data.
    int daily = 0, premium = 0, coins = 0;
    if (GameManager::Instance && GameManager::Instance->gameData) {
        const GameData& d = *GameManager::Instance->gameData;
        daily = d.EnergyDaily;
        premium = d.EnergyPremium;
        coins = d.Coins;
    }
    // Dead handles must go first, because the loop below calls through each handle without testing
    // it.
    std::erase_if(instance, [](const Platform::Handle<HomeEnergyPanel>& h) { return !h; });
    for (auto& panel : instance) panel->Refresh(daily, premium, coins);
}

void HomeEnergyPanel::InstallRefresher() { GameData::refreshEnergyPanels = &HomeEnergyPanel::UpdatePlayerInfo; }

void HomeEnergyPanel::Awake() {
    auto* root = gameObject();
    // Only unset references are looked up, so a part assigned beforehand is kept.
    if (!txtEnergy) txtEnergy = UI::FindPart<Platform::Text>(root, "Daily/Value");
    if (!txtEnergyPremium) txtEnergyPremium = UI::FindPart<Platform::Text>(root, "Premium/Value");
    if (!txtCoins) txtCoins = UI::FindPart<Platform::Text>(root, "Coins/Value");
    if (!imgEnergyFillBar) imgEnergyFillBar = UI::FindPart<Platform::Image>(root, "Daily/Fill");
    if (!imgEnergyPremiumFillBar) imgEnergyPremiumFillBar = UI::FindPart<Platform::Image>(root, "Premium/Fill");
}

void HomeEnergyPanel::Start() {
    Platform::Handle<HomeEnergyPanel> self(this);
    // The search keeps a panel from being listed twice; the update that follows fills the new
    // panel at once instead of waiting for the next change of the counters.
    if (std::find(instance.begin(), instance.end(), self) == instance.end()) instance.push_back(self);
    UpdatePlayerInfo();
}

void HomeEnergyPanel::OnDestroy() {
    std::erase_if(instance, [this](const Platform::Handle<HomeEnergyPanel>& h) { return !h || h.Get() == this; });
}

// With 3 daily energy and a ceiling of 6 the text is "3/6" and the bar stands at 0.5. With a
// ceiling of 0 the bar is empty and no division takes place.
void HomeEnergyPanel::Refresh(int daily, int premium, int coins) {
    // The server's counters are shown as they are: a reward may lift daily energy above the
    // ceiling (7/6), and that is what the player owns.
    if (txtEnergy) txtEnergy->text = std::to_string(daily) + "/" + std::to_string(FeatureSwitches::MaxDailyEnergy());
    if (txtEnergyPremium) txtEnergyPremium->text = std::string("+").append(std::to_string(premium));
    if (txtCoins) {
        txtCoins->text = std::to_string(coins);
        // The whole group is switched, not just its number, and at each refresh, so a
        // configuration that arrives late still takes effect.
        if (auto* coinsView = gameObject()->Find("Coins")) coinsView->SetActive(FeatureSwitches::IsCoinsEnabled());
    }
    // The gauge shows how full the daily energy is, capped at a full bar.
    if (imgEnergyFillBar && imgEnergyFillBar->type == Platform::Image::Type::Filled)
        imgEnergyFillBar->fillAmount =
            FeatureSwitches::MaxDailyEnergy() > 0
                ? std::clamp(static_cast<float>(daily) / FeatureSwitches::MaxDailyEnergy(), 0.f, 1.f)
                : 0.f;
}

void HomeEnergyPanel::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(txtEnergy);
    remap.Fix(txtEnergyPremium);
    remap.Fix(txtCoins);
    remap.Fix(imgEnergyFillBar);
    remap.Fix(imgEnergyPremiumFillBar);
}

}  // namespace Quillora::Home

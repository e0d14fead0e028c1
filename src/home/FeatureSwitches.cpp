/*
 * Answers each switch by looking the configuration up again through the game manager, so nothing
 * is cached here and a newly stored configuration counts from the next call.
 */
#include "home/FeatureSwitches.h"

#include "app/GameManager.h"

namespace Quillora::Home {

namespace {

const ConfigBig::Ux* Ux() {
    auto* gm = GameManager::Instance.Get();
    // Each link is tested before the next is followed.
    if (!gm || !gm->gameData || !gm->gameData->GetBigConfig()) return nullptr;
    return &gm->gameData->GetBigConfig()->payload.game.ux;
}

}  // namespace

int FeatureSwitches::MaxDailyEnergy() { return Ux() ? Ux()->player.energy.daily : 0; }
bool FeatureSwitches::IsCoinsEnabled() { return Ux() && Ux()->plugins.dollars.enable; }
bool FeatureSwitches::IsMemoriesEnabled() { return Ux() && Ux()->plugins.collect.enable; }
bool FeatureSwitches::IsDressupEnabled() { return Ux() && Ux()->plugins.dressing.enable; }

}  // namespace Quillora::Home

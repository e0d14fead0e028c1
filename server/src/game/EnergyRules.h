#pragma once

#include <cstdint>

#include "content/GameConfig.h"
#include "game/Records.h"

namespace quillora::server::game {

// Daily energy refills to the ceiling once per day (UTC); premium energy
// never refills. Payments take daily energy first, then premium.
class EnergyRules {
public:
    explicit EnergyRules(const content::GameRules& rules) : rules_(rules) { }

    static std::int64_t DayOf(std::int64_t unixSeconds) { return unixSeconds >= 0 ? unixSeconds / 86400 : -1; }

    // True when the avatar changed.
    bool Refill(Avatar& avatar, std::int64_t now) const;
    static bool CanPay(const Avatar& avatar, int amount) { return amount <= 0 || avatar.energyDaily + avatar.energyPremium >= amount; }
    static bool Pay(Avatar& avatar, int amount);

private:
    const content::GameRules& rules_;
};

} // namespace quillora::server::game

/*
 * Refills and spends an avatar's energy in the record it is given, and leaves saving that record
 * to the caller.
 */
#include "game/EnergyRules.h"

#include <algorithm>

namespace quillora::server::game {

bool EnergyRules::Refill(Avatar& avatar, std::int64_t now) const
{
    std::int64_t today = DayOf(now);
    if (today <= avatar.refillDay)
        return false;
    avatar.refillDay = today;
    // Taking the larger value keeps a surplus: with a ceiling of 10, a balance of 13 stays 13.
    avatar.energyDaily = std::max(avatar.energyDaily, rules_.dailyEnergyCeiling);
    return true;
}

bool EnergyRules::Pay(Avatar& avatar, int amount)
{
    if (!CanPay(avatar, amount))
        return false;
    if (amount <= 0)
        return true;
    int fromDaily = std::min(amount, avatar.energyDaily);
    avatar.energyDaily -= fromDaily;
    avatar.energyPremium -= amount - fromDaily;
    return true;
}

} // namespace quillora::server::game

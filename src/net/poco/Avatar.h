#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Quillora::Api::poco {

// The player's avatar as the session block reports it; its counters are the only truth
// about energy and coins.
struct Avatar {
    int id = 0;
    int energy_daily = 0;
    int energy_premium = 0;
    int coins = 0;
    int chapter_id = 0;
};

void FromJson(const nlohmann::json& j, Avatar& out);

}  // namespace Quillora::Api::poco

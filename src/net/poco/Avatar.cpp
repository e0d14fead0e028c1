/*
 * Maps a JSON object onto Avatar, each field serving as its own default, so an unreadable counter
 * keeps the value it had.
 */
#include "net/poco/Avatar.h"

#include "net/JsonRead.h"

namespace Quillora::Api::poco {

void FromJson(const nlohmann::json& j, Avatar& out) {
    using namespace JsonRead;
    out.id = Int(j, "id", out.id);
    out.energy_daily = Int(j, "energy_daily", out.energy_daily);
    out.energy_premium = Int(j, "energy_premium", out.energy_premium);
    out.coins = Int(j, "coins", out.coins);
    out.chapter_id = Int(j, "chapter_id", out.chapter_id);
}

}  // namespace Quillora::Api::poco

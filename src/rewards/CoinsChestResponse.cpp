/*
 * Fills the reply to opening the coins chest from JSON: the base reply fields first, then the
 * payload with its reward, timer and coins.
 */
#include "rewards/CoinsChestResponse.h"

#include "net/JsonRead.h"

namespace Quillora::CoinsChestResponse::Open {

void FromJson(const nlohmann::json& j, Payload& out) {
    out.reward = Api::JsonRead::Int(j, "reward");
    out.timer = Api::JsonRead::Int(j, "timer");
    out.coins = Api::JsonRead::Int(j, "coins");
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    Api::JsonRead::ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::CoinsChestResponse::Open

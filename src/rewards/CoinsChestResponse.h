#pragma once

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

// The coins chest opened: the coins won and the chest's next countdown.
namespace Quillora::CoinsChestResponse::Open {

struct Payload {
    int reward = 0;
    int timer = 0;
    int coins = 0;  // not read
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::CoinsChestResponse::Open

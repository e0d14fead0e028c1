#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

// The daily calendar chest: today's entry, the whole week, the video amount and the
// countdown to the next claim; the coins chest's countdown travels with it.
namespace Quillora::CalendarResponse {

struct Calendar {
    int days = 0;  // not read
    std::string name;
    int reward = 0;
    int bonus = 0;  // not read
    bool completed = false;
};

struct CoinsChest {
    int timer = 0;
    int reward = 0;
};

struct Payload {
    Calendar current;
    std::vector<Calendar> calendar;
    int rewardVideo = 0;
    int timer = 0;
    std::optional<CoinsChest> coins_chest;
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Calendar& out);
void FromJson(const nlohmann::json& j, CoinsChest& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::CalendarResponse

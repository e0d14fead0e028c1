#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

// What a daily-chest claim or a free-energy pack gave: `energy` for the chest, `reward` for
// a pack. The envelope's session carries the new counters.
namespace Quillora::RandomChestResponse::Open {

struct Item {
    std::string type;
    std::string energyType;
    int value = 0;
    std::string asset;
};

struct Payload {
    std::string opened;  // not read
    int energy = 0;
    nlohmann::json avatar;    // not read
    std::vector<Item> items;  // not shown
    int reward = 0;
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Item& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::RandomChestResponse::Open

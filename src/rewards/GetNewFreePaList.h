#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

// The day's free-energy packs, each opened by one rewarded video.
namespace Quillora::GetNewFreePaList {

struct Payload {
    int amount = 0;
    bool opened = false;
    bool locked = false;
};

struct RootObject : Api::BaseRootObject {
    std::vector<Payload> payload;
};

void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::GetNewFreePaList

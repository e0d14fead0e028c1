#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "net/BaseRootObject.h"

// The gallery's list: every picture of the story, with whether the player unlocked it.
namespace Quillora::Home::PicturePageResponse {

struct Items {
    int id = 0;  // not read
    std::string name;
    std::string media;
    bool unlocked = false;
};

struct Payload {
    std::vector<Items> items;
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Items& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::Home::PicturePageResponse

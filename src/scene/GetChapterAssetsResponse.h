#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "net/BaseRootObject.h"

// Every picture a chapter may show, as the asset request answers it: the characters' faces
// and the places, each with its cache key and download address.
namespace Quillora::GamePlay::GetChapterAssetsResponse {

struct Item {
    std::string token;  // cache key
    std::string url;    // download address
};

struct Item2 {
    std::string token;
    std::string url;
};

struct Npc {
    int id = 0;
    std::vector<Item> items;
};

struct Place {
    int id = 0;
    std::vector<Item2> items;
};

struct Payload {
    std::vector<Npc> npcs;
    std::vector<Place> places;
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Item& out);
void FromJson(const nlohmann::json& j, Item2& out);
void FromJson(const nlohmann::json& j, Npc& out);
void FromJson(const nlohmann::json& j, Place& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::GamePlay::GetChapterAssetsResponse

#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "net/BaseRootObject.h"

// The text messages exchanged with one character in the current chapter, oldest first.
namespace Quillora::GamePlay::ChapterSMSResponse {

struct Text {
    std::string text;
};

struct Media {  // not read
    std::string image;
    std::string token;
    std::string thumb;
};

struct Item {
    std::string name;  // the sender's name shown on the bubble
    std::vector<Text> texts;
    Media media;
    std::string thumb;  // not read
    std::string type;   // "me" or "npc"
    int npc_id = 0;     // not read
    std::string gender;
};

struct Payload {
    std::vector<Item> items;
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Text& out);
void FromJson(const nlohmann::json& j, Media& out);
void FromJson(const nlohmann::json& j, Item& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::GamePlay::ChapterSMSResponse

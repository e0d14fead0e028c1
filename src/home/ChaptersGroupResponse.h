#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"
#include "scene/ChapterRecord.h"

// The answer of the grouped chapter list: the avatar's current chapter and every season with
// its chapters, in the order the server shows them. Members marked "not read" travel in the
// document but no behaviour of the client depends on them.
namespace Quillora::Home::ChaptersGroupResponse {

using Prices = Api::ChapterPrices;
using Locked = Api::ChapterLock;

// One chapter of a season; what is not read travels in the document only.
struct Chapter : Api::ChapterRecord {
    nlohmann::json chapter_parent_id;  // not read
    std::string groupName;             // not read
    float timestamp = 0.f;             // the chapter's length in seconds
};

struct Items {
    std::string groupId;  // not read
    std::string groupName;
    std::vector<Chapter> items;
};

struct Store {
    std::string android;
    std::string ios;
};
struct Asset {
    std::string src;
    std::string type;
};
struct Item {
    std::string name, logo, button, url;
    Asset asset;
    Store store;
};
// Not read.
struct Promote {
    std::string type;
    Item item;
};

struct Payload {
    Chapter chapter;
    std::vector<Items> items;
    Promote promote;
};

struct RootObject : Api::BaseRootObject {
    Payload payload;
};

void FromJson(const nlohmann::json& j, Prices& out);
void FromJson(const nlohmann::json& j, Locked& out);
void FromJson(const nlohmann::json& j, Chapter& out);
void FromJson(const nlohmann::json& j, Items& out);
void FromJson(const nlohmann::json& j, Store& out);
void FromJson(const nlohmann::json& j, Asset& out);
void FromJson(const nlohmann::json& j, Item& out);
void FromJson(const nlohmann::json& j, Promote& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);

}  // namespace Quillora::Home::ChaptersGroupResponse

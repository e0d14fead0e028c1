#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

// The answer of the grouped chapter list: the avatar's current chapter and every season with
// its chapters, in the order the server shows them. Members marked "not read" travel in the
// document but no behaviour of the client depends on them.
namespace Quillora::Home::ChaptersGroupResponse {

struct Prices {
    int restart = 0;   // not read
    int default_ = 0;  // JSON member "default"; not read
};

struct Locked {
    bool price = false;   // not read
    bool parent = false;  // locked behind an earlier chapter
};

struct Chapter {
    int id = 0;
    nlohmann::json chapter_parent_id;  // not read
    nlohmann::json chapter_group_id;   // not read
    std::string title;
    std::string slug;
    std::string groupName;    // not read
    std::string description;  // not read
    std::string media;        // not read
    nlohmann::json data;      // not read
    int ordering = 0;         // not read
    int state = 0;            // not read
    nlohmann::json free_until_at, opened_at, closed_at;  // not read
    std::string created_at, updated_at;                  // not read
    Prices prices;
    bool can_continue = false;
    bool can_restart = false;
    bool completed = false;
    bool failed = false, show_history = false, show_options = false;  // not read
    Locked locked;
    float timestamp = 0.f;  // the chapter's length in seconds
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

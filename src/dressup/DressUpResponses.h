#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "net/BaseRootObject.h"

// The dress-up shop's answers. Lists the screen must tell apart from "empty" (the catalogue's
// items, the categories' bodies and clothes) stay absent when the server leaves them out.
namespace Assets::Scripts::DressUp {

struct Media {
    std::string icon;   // thumbnail URL
    std::string image;  // URL of the picture worn on the avatar
};
void FromJson(const nlohmann::json& j, Media& out);

namespace DressUpItemsAllShop {
struct Item {
    int id = 0;
    bool is_sale = false;  // not read
    int item_category_id = 0;
    int item_package_id = 0;  // not read
    Media media;
    std::string name;    // not read
    bool new_ = false;   // JSON member "new"; not read
    bool owned = false;  // not read: ownership comes from the owned list
    int price = 0;       // 0 means free
    int state = 0;       // not read
    // "coins" or "energy"; empty from servers that only price in energy.
    std::string currency;
};
struct Payload {
    std::optional<std::vector<Item>> items;
};
struct RootObject : Quillora::Api::BaseRootObject {
    std::optional<Payload> payload;
};
void FromJson(const nlohmann::json& j, Item& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace DressUpItemsAllShop

namespace DressUpCategoriesAllShop {
struct Body {
    int id = 0;
    std::string name;  // localisation key of the title
    std::string icon;  // URL of the button picture
    std::string key;   // the slot, e.g. "BODIES_BODY"
};
using Cloth = Body;
struct Payload {
    std::optional<std::vector<Body>> bodies;
    std::optional<std::vector<Cloth>> clothes;
};
struct RootObject : Quillora::Api::BaseRootObject {
    std::optional<Payload> payload;
};
void FromJson(const nlohmann::json& j, Body& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace DressUpCategoriesAllShop

// An owned or worn item as the owned list and the current outfit report it.
struct Dressing {
    int id = 0;
    int item_category_id = 0;
    int price = 0;
    Media media;
};
void FromJson(const nlohmann::json& j, Dressing& out);

namespace DressUpItemsAlreadyBought {
struct Payload {
    std::vector<Dressing> dressing;
};
struct RootObject : Quillora::Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace DressUpItemsAlreadyBought

namespace DressUpCurrentAvatar {
using Body = Dressing;
using Dressup = Dressing;
struct Payload {
    std::vector<Body> bodies;
    std::vector<Dressup> dressup;
    float ratio = 1.f;   // the avatar's drawing scale
    float bottom = 0.f;  // height of the avatar on the stage, in tenths
};
struct RootObject : Quillora::Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace DressUpCurrentAvatar

namespace DressUpAddItemAvatar {
struct QueryParams {
    std::vector<int> bodies;
    std::vector<int> dressup;
    // {"bodies":[…],"dressup":[…]}, members in that order.
    std::string ToJson() const;
};
struct Payload {
    std::string message;
    std::vector<int> dressup;
    std::vector<int> bodies;
};
struct RootObject : Quillora::Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace DressUpAddItemAvatar

namespace DressUpBuyingItems {
struct Payload {
    std::string message;
};
struct RootObject : Quillora::Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace DressUpBuyingItems

}  // namespace Assets::Scripts::DressUp

/*
 * Holds the data of four server replies as plain value types, each reply in its own namespace so
 * that names such as Payload and RootObject can repeat. A RootObject adds its payload to the
 * common envelope, and the FromJson overloads, chosen by the type of `out`, fill the tree from the
 * root down to the nested structs. The number fields start at 0, so a new object can be read
 * before it is filled.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "net/BaseRootObject.h"

// The promotion of the maker's other game: the install offer and its claim, the promotion
// panel's record, and the video panel's record.
namespace Quillora::GetGamePromoResponse {
struct Url {
    std::string android, ios, tracking;
};
struct Game {
    int id = 0;
    std::string icon, name, excerpt;
    Url url;
};
// An empty optional means that the reply brought no game to offer.
struct Payload {
    std::optional<Game> game;
};
struct RootObject : Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, Url& out);
void FromJson(const nlohmann::json& j, Game& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace Quillora::GetGamePromoResponse

namespace Quillora::ClaimIncentiveResponse {
struct Payload {
    int reward = 0;  // not read
};
struct RootObject : Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace Quillora::ClaimIncentiveResponse

namespace Quillora::PromoteQuilloraGames {
struct Asset {
    std::string src, type;
};
struct Store {
    std::string android, ios;
};
// Carries one general url and a separate pair of store links. The reader fills each from its own
// key and gives neither of them precedence.
struct Item {
    std::string name, logo, button, url;
    Asset asset;
    Store store;
};
struct Payload {
    std::string type;  // not read
    Item item;
};
struct RootObject : Api::BaseRootObject {
    Payload payload;
};
void FromJson(const nlohmann::json& j, Asset& out);
void FromJson(const nlohmann::json& j, Store& out);
void FromJson(const nlohmann::json& j, Item& out);
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace Quillora::PromoteQuilloraGames

namespace Quillora::GetVideoPromo {
struct Links {
    std::string android, ios;
};
struct Payload {
    int id = 0;
    std::string name, baseline, icon, video;
    Links links;
};
// Unlike the other three replies, which always hold a payload object, this one can have none; test
// it before use.
struct RootObject : Api::BaseRootObject {
    std::optional<Payload> payload;
};
void FromJson(const nlohmann::json& j, Links& out);
void FromJson(const nlohmann::json& j, Payload& out);
void FromJson(const nlohmann::json& j, RootObject& out);
}  // namespace Quillora::GetVideoPromo

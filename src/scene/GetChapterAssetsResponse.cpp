/*
 * Fills the asset answer's structs from parsed JSON. Each overload reads one level: the root takes
 * its inherited fields and the payload, the payload its two lists, and the entries below them an
 * id with items, down to pairs of token and url.
 */
#include "scene/GetChapterAssetsResponse.h"

#include <nlohmann/json.hpp>

#include "net/JsonRead.h"

namespace Quillora::GamePlay::GetChapterAssetsResponse {

using namespace Api::JsonRead;

void FromJson(const nlohmann::json& j, Item& out) {
    out.token = String(j, "token");
    out.url = String(j, "url");
}

void FromJson(const nlohmann::json& j, Item2& out) {
    out.token = String(j, "token");
    out.url = String(j, "url");
}

void FromJson(const nlohmann::json& j, Npc& out) {
    out.id = Int(j, "id");
    out.items = ObjectList<Item>(j, "items");
}

void FromJson(const nlohmann::json& j, Place& out) {
    out.id = Int(j, "id");
    out.items = ObjectList<Item2>(j, "items");
}

void FromJson(const nlohmann::json& j, Payload& out) {
    out.npcs = ObjectList<Npc>(j, "npcs");
    out.places = ObjectList<Place>(j, "places");
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    // The Api overload fills the inherited part, which the payload read below does not touch.
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::GamePlay::GetChapterAssetsResponse

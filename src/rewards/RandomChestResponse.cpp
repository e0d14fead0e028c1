/*
 * Turns the reply to an opened chest or pack into its structs: the envelope first, then the
 * payload, then the list of items inside it.
 */
#include "rewards/RandomChestResponse.h"

#include "net/JsonRead.h"

namespace Quillora::RandomChestResponse::Open {

namespace J = Api::JsonRead;

void FromJson(const nlohmann::json& j, Item& out) {
    out.type = J::String(j, "type");
    out.energyType = J::String(j, "energyType");
    out.value = J::Int(j, "value");
    out.asset = J::String(j, "asset");
}

void FromJson(const nlohmann::json& j, Payload& out) {
    // The value is fetched whatever its JSON kind and stored only if it can be had as text;
    // otherwise `opened` keeps its content.
    if (auto opened = J::AsString(J::Any(j, "opened"))) out.opened = *opened;
    out.energy = J::Int(j, "energy");
    out.avatar = J::Any(j, "avatar");
    out.items = J::ObjectList<Item>(j, "items");
    out.reward = J::Int(j, "reward");
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    J::ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::RandomChestResponse::Open

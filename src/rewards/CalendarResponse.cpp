/*
 * Fills the calendar reply from JSON, from the root object down to the single entries. The base
 * reply fields are read first, then the payload, which holds the current entry, the list of
 * entries and the chest.
 */
#include "rewards/CalendarResponse.h"

#include "net/JsonRead.h"

namespace Quillora::CalendarResponse {

namespace J = Api::JsonRead;

void FromJson(const nlohmann::json& j, Calendar& out) {
    out.days = J::Int(j, "days");
    out.name = J::String(j, "name");
    out.reward = J::Int(j, "reward");
    out.bonus = J::Int(j, "bonus");
    out.completed = J::Bool(j, "completed");
}

void FromJson(const nlohmann::json& j, CoinsChest& out) {
    out.timer = J::Int(j, "timer");
    out.reward = J::Int(j, "reward");
}

void FromJson(const nlohmann::json& j, Payload& out) {
    // The current entry is a plain member and is filled in place.
    J::ObjectInto(j, "current", out.current);
    out.calendar = J::ObjectList<Calendar>(j, "calendar");
    out.rewardVideo = J::Int(j, "rewardVideo");
    out.timer = J::Int(j, "timer");
    // The chest is held as an optional, so users must check that it is present before reading its
    // timer or reward.
    out.coins_chest = J::Object<CoinsChest>(j, "coins_chest");
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    J::ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::CalendarResponse

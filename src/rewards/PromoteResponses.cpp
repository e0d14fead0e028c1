/*
 * Copies parsed JSON replies into the plain structs the promotion screens read. Each RootObject
 * overload fills the shared envelope first and then goes down into "payload", where nested objects
 * are passed to the reader of their own type. The struct fields carry the same names as the JSON
 * keys, so a key renamed on the server has to be changed in the string here. Nothing is kept
 * between calls: the result lives entirely in `out`.
 */
#include "rewards/PromoteResponses.h"

#include "net/JsonRead.h"

namespace J = Quillora::Api::JsonRead;

namespace Quillora::GetGamePromoResponse {
void FromJson(const nlohmann::json& j, Url& out) {
    out.android = J::String(j, "android");
    out.ios = J::String(j, "ios");
    out.tracking = J::String(j, "tracking");
}
void FromJson(const nlohmann::json& j, Game& out) {
    out.id = J::Int(j, "id");
    out.icon = J::String(j, "icon");
    out.name = J::String(j, "name");
    out.excerpt = J::String(j, "excerpt");
    J::ObjectInto(j, "url", out.url);
}
// The result goes into an optional, so a payload can come out with no game at all; callers have to
// test it before reading the offer.
void FromJson(const nlohmann::json& j, Payload& out) { out.game = J::Object<Game>(j, "game"); }
void FromJson(const nlohmann::json& j, RootObject& out) {
    // The qualified name and the cast to the base pick the envelope's reader, which fills the base
    // part of this same object.
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    J::ObjectInto(j, "payload", out.payload);
}
}  // namespace Quillora::GetGamePromoResponse

namespace Quillora::ClaimIncentiveResponse {
void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    // The single field is read in place, without a reader for Payload. When there is no payload
    // the reward is not touched, so a new object keeps 0.
    if (const auto* p = J::Member(j, "payload")) out.payload.reward = J::Int(*p, "reward");
}
}  // namespace Quillora::ClaimIncentiveResponse

namespace Quillora::PromoteQuilloraGames {
void FromJson(const nlohmann::json& j, Asset& out) {
    out.src = J::String(j, "src");
    out.type = J::String(j, "type");
}
void FromJson(const nlohmann::json& j, Store& out) {
    out.android = J::String(j, "android");
    out.ios = J::String(j, "ios");
}
void FromJson(const nlohmann::json& j, Item& out) {
    out.name = J::String(j, "name");
    out.logo = J::String(j, "logo");
    out.button = J::String(j, "button");
    out.url = J::String(j, "url");
    J::ObjectInto(j, "asset", out.asset);
    J::ObjectInto(j, "store", out.store);
}
void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    // Without a payload both type and item stay as they were, which for a new object means empty
    // strings rather than a missing item.
    if (const auto* p = J::Member(j, "payload")) {
        out.payload.type = J::String(*p, "type");
        J::ObjectInto(*p, "item", out.payload.item);
    }
}
}  // namespace Quillora::PromoteQuilloraGames

namespace Quillora::GetVideoPromo {
void FromJson(const nlohmann::json& j, Links& out) {
    out.android = J::String(j, "android");
    out.ios = J::String(j, "ios");
}
void FromJson(const nlohmann::json& j, Payload& out) {
    out.id = J::Int(j, "id");
    out.name = J::String(j, "name");
    out.baseline = J::String(j, "baseline");
    out.icon = J::String(j, "icon");
    out.video = J::String(j, "video");
    J::ObjectInto(j, "links", out.links);
}
void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    // Here the payload as a whole is optional, so "no video to show" can be told apart from a
    // record whose texts are empty.
    out.payload = J::Object<Payload>(j, "payload");
}
}  // namespace Quillora::GetVideoPromo

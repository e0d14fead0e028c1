/*
 * Turns the JSON answers of the dress-up shop into the response structs and writes the request
 * body that saves an outfit. A RootObject reader first fills the base part shared by the answers
 * and then its own payload. The catalogue and category lists can come out as absent, while the
 * owned, worn and saved lists simply stay empty when the payload is missing.
 */
#include "dressup/DressUpResponses.h"

#include <nlohmann/json.hpp>

#include "net/JsonRead.h"

namespace Assets::Scripts::DressUp {

using namespace Quillora::Api::JsonRead;

void FromJson(const nlohmann::json& j, Media& out) {
    out.icon = String(j, "icon");
    out.image = String(j, "image");
}

namespace {

// Gives nullopt when the member is missing or is not an array, and a list otherwise: "items": []
// becomes an empty vector, "items": null becomes nullopt. ObjectList alone returns a plain vector,
// which could not carry that difference.
template <class T>
std::optional<std::vector<T>> OptList(const nlohmann::json& j, const char* key) {
    const nlohmann::json* m = Member(j, key);
    if (!m || !m->is_array()) return std::nullopt;
    return ObjectList<T>(j, key);
}

}  // namespace

void FromJson(const nlohmann::json& j, Dressing& out) {
    out.id = Int(j, "id");
    out.item_category_id = Int(j, "item_category_id");
    out.price = Int(j, "price");
    ObjectInto(j, "media", out.media);
}

namespace DressUpItemsAllShop {
void FromJson(const nlohmann::json& j, Item& out) {
    out.id = Int(j, "id");
    out.is_sale = Bool(j, "is_sale");
    out.item_category_id = Int(j, "item_category_id");
    out.item_package_id = Int(j, "item_package_id");
    ObjectInto(j, "media", out.media);
    out.name = String(j, "name");
    // The JSON member is a C++ keyword, hence the underscore in the field's name.
    out.new_ = Bool(j, "new");
    out.owned = Bool(j, "owned");
    out.price = Int(j, "price");
    out.state = Int(j, "state");
    out.currency = String(j, "currency");
}
void FromJson(const nlohmann::json& j, Payload& out) { out.items = OptList<Item>(j, "items"); }
void FromJson(const nlohmann::json& j, RootObject& out) {
    // The cast picks the overload for the base type; without it this function would call itself
    // without end.
    FromJson(j, static_cast<Quillora::Api::BaseRootObject&>(out));
    out.payload = Object<Payload>(j, "payload");
}
}  // namespace DressUpItemsAllShop

namespace DressUpCategoriesAllShop {
void FromJson(const nlohmann::json& j, Body& out) {
    out.id = Int(j, "id");
    out.name = String(j, "name");
    out.icon = String(j, "icon");
    out.key = String(j, "key");
}
void FromJson(const nlohmann::json& j, Payload& out) {
    out.bodies = OptList<Body>(j, "bodies");
    out.clothes = OptList<Cloth>(j, "clothes");
}
void FromJson(const nlohmann::json& j, RootObject& out) {
    FromJson(j, static_cast<Quillora::Api::BaseRootObject&>(out));
    out.payload = Object<Payload>(j, "payload");
}
}  // namespace DressUpCategoriesAllShop

namespace DressUpItemsAlreadyBought {
void FromJson(const nlohmann::json& j, RootObject& out) {
    FromJson(j, static_cast<Quillora::Api::BaseRootObject&>(out));
    // An answer without a payload leaves the list empty, which reads as a player who owns nothing.
    if (const auto* p = Member(j, "payload")) out.payload.dressing = ObjectList<Dressing>(*p, "dressing");
}
}  // namespace DressUpItemsAlreadyBought

namespace DressUpCurrentAvatar {
void FromJson(const nlohmann::json& j, RootObject& out) {
    FromJson(j, static_cast<Quillora::Api::BaseRootObject&>(out));
    if (const auto* p = Member(j, "payload")) {
        out.payload.bodies = ObjectList<Body>(*p, "bodies");
        out.payload.dressup = ObjectList<Dressup>(*p, "dressup");
        // The fallbacks equal the struct's own defaults, so a missing member and a missing payload
        // give the same scale of 1 and height of 0.
        out.payload.ratio = Float(*p, "ratio", 1.f);
        out.payload.bottom = Float(*p, "bottom", 0.f);
    }
}
}  // namespace DressUpCurrentAvatar

namespace DressUpAddItemAvatar {
std::string QueryParams::ToJson() const {
    // An ordered object keeps "bodies" before "dressup" whatever the library's key order.
    nlohmann::ordered_json j;
    // Bodies 3 with dressup 7 and 9 give {"bodies":[3],"dressup":[7,9]}. An empty list is written
    // as [] and not left out, so taking everything off is still told to the server.
    j["bodies"] = bodies;
    j["dressup"] = dressup;
    return j.dump();
}
void FromJson(const nlohmann::json& j, RootObject& out) {
    FromJson(j, static_cast<Quillora::Api::BaseRootObject&>(out));
    if (const auto* p = Member(j, "payload")) {
        out.payload.message = String(*p, "message");
        out.payload.dressup = IntList(*p, "dressup");
        out.payload.bodies = IntList(*p, "bodies");
    }
}
}  // namespace DressUpAddItemAvatar

namespace DressUpBuyingItems {
void FromJson(const nlohmann::json& j, RootObject& out) {
    FromJson(j, static_cast<Quillora::Api::BaseRootObject&>(out));
    if (const auto* p = Member(j, "payload")) out.payload.message = String(*p, "message");
}
}  // namespace DressUpBuyingItems

}  // namespace Assets::Scripts::DressUp

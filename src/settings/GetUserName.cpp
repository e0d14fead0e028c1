/*
 * Fills the response structs from parsed JSON: the shared base fields first, then the nested
 * payload with the name and the price.
 */
#include "settings/GetUserName.h"

#include "net/JsonRead.h"

namespace Quillora::Settings::GetUserName {

using namespace Api::JsonRead;

void FromJson(const nlohmann::json& j, Payload& out) {
    out.username = String(j, "username");
    out.price = Int(j, "price");
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    FromJson(j, static_cast<Api::BaseRootObject&>(out));
    ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::Settings::GetUserName

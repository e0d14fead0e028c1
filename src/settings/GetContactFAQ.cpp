/*
 * Reads the support questions from parsed JSON, from the root through the payload to the single
 * entries.
 */
#include "settings/GetContactFAQ.h"

#include "net/JsonRead.h"

namespace Quillora::Settings::GetContactFAQ {

using namespace Api::JsonRead;

void FromJson(const nlohmann::json& j, Item& out) {
    out.id = Int(j, "id");
    out.name = String(j, "name");
    out.description = String(j, "description");
    out.show_button = Bool(j, "show_button");
}

void FromJson(const nlohmann::json& j, Payload& out) { out.items = ObjectList<Item>(j, "items"); }

void FromJson(const nlohmann::json& j, RootObject& out) {
    // The cast selects the base class's overload; without it this function would call itself
    // without end.
    FromJson(j, static_cast<Api::BaseRootObject&>(out));
    ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::Settings::GetContactFAQ

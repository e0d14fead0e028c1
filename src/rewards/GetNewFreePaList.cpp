/*
 * Reads the pack list reply from JSON: the base fields of the reply are filled first, then the
 * packs under "payload", each with its amount and flags.
 */
#include "rewards/GetNewFreePaList.h"

#include "net/JsonRead.h"

namespace Quillora::GetNewFreePaList {

void FromJson(const nlohmann::json& j, Payload& out) {
    out.amount = Api::JsonRead::Int(j, "amount");
    out.opened = Api::JsonRead::Bool(j, "opened");
    out.locked = Api::JsonRead::Bool(j, "locked");
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    out.payload = Api::JsonRead::ObjectList<Payload>(j, "payload");
}

}  // namespace Quillora::GetNewFreePaList

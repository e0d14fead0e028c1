/*
 * Turns a contact message or report into the JSON body to send, and reads the server's answer into
 * the base fields and the payload text.
 */
#include "settings/PostContact.h"

#include "net/JsonRead.h"

namespace Quillora::Settings {

namespace ModelsPostMassage {
std::string ToJson(const PostMessage& m) {
    // The ordered type keeps the members as inserted; the plain one would sort them by key.
    nlohmann::ordered_json j;
    j["email"] = m.email;
    j["message"] = m.message;
    j["username"] = m.username;
    j["contact_category_id"] = m.contact_category_id;
    j["report_category_id"] = m.report_category_id;
    j["clientVersion"] = m.clientVersion;
    j["platform"] = m.platform;
    j["device"] = m.device;
    j["osVerion"] = m.osVerion;
    // Compact output; invalid UTF-8 in the player's text becomes a replacement character instead
    // of making dump throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace ModelsPostMassage

namespace PostContact {
using namespace Api::JsonRead;
void FromJson(const nlohmann::json& j, Payload& out) { out.message = String(j, "message"); }
void FromJson(const nlohmann::json& j, RootObject& out) {
    FromJson(j, static_cast<Api::BaseRootObject&>(out));
    ObjectInto(j, "payload", out.payload);
}
}  // namespace PostContact

}  // namespace Quillora::Settings

/*
 * Fills the picture list from the server's JSON, each level reading its own fields and passing
 * nested ones down.
 */
#include "home/PicturePageResponse.h"

#include "net/JsonRead.h"

namespace Quillora::Home::PicturePageResponse {

using namespace Api::JsonRead;

void FromJson(const nlohmann::json& j, Items& out) {
    out.id = Int(j, "id");
    out.name = String(j, "name");
    out.media = String(j, "media");
    out.unlocked = Bool(j, "unlocked");
}

void FromJson(const nlohmann::json& j, Payload& out) { out.items = ObjectList<Items>(j, "items"); }

void FromJson(const nlohmann::json& j, RootObject& out) {
    // The cast selects the base overload; without it this function would call itself forever.
    FromJson(j, static_cast<Api::BaseRootObject&>(out));
    ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::Home::PicturePageResponse

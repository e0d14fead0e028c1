/*
 * Reads the messages exchanged with one character: the envelope, then a list of items, each with
 * its sender and texts.
 */
#include "scene/ChapterSMSResponse.h"

#include "net/JsonRead.h"

namespace Quillora::GamePlay::ChapterSMSResponse {

using namespace Api::JsonRead;

// Each text is an object, as in {"text":"Hi"}, which is why Item uses ObjectList and not
// StringList.
void FromJson(const nlohmann::json& j, Text& out) { out.text = String(j, "text"); }

void FromJson(const nlohmann::json& j, Media& out) {
    out.image = String(j, "image");
    // A plain string, unlike the optional token of a step's media.
    out.token = String(j, "token");
    out.thumb = String(j, "thumb");
}

void FromJson(const nlohmann::json& j, Item& out) {
    out.name = String(j, "name");
    out.texts = ObjectList<Text>(j, "texts");
    ObjectInto(j, "media", out.media);
    out.thumb = String(j, "thumb");
    out.type = String(j, "type");
    out.npc_id = Int(j, "npc_id");
    out.gender = String(j, "gender");
}

void FromJson(const nlohmann::json& j, Payload& out) { out.items = ObjectList<Item>(j, "items"); }

void FromJson(const nlohmann::json& j, RootObject& out) {
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::GamePlay::ChapterSMSResponse

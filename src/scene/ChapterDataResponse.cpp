/*
 * Turns the server's JSON for one step of a chapter into typed records. The overloads build on
 * each other: RootObject reads the envelope and the payload, the payload reads plan, place and
 * events, and the plan reads its elements down to single texts and input labels. Nested objects
 * and lists go through the JsonRead helpers, with the member's type choosing the overload. The
 * Slot methods give numbered access to members that are separate fields.
 */
#include "scene/ChapterDataResponse.h"

#include <string_view>

#include "net/JsonRead.h"

namespace Quillora::GamePlay::ChapterDataResponse {

using namespace Api::JsonRead;

// The fields are no array, and a0 is declared after a10, so the number is mapped case by case
// instead of by pointer arithmetic. The result points into this object and is valid only as long
// as it lives.
std::optional<TextItem>* Texts::Slot(int n) {
    switch (n) {
        case 0:
            return &a0;
        case 1:
            return &a1;
        case 2:
            return &a2;
        case 3:
            return &a3;
        case 4:
            return &a4;
        case 5:
            return &a5;
        case 6:
            return &a6;
        case 7:
            return &a7;
        case 8:
            return &a8;
        case 9:
            return &a9;
        case 10:
            return &a10;
        default:
            return nullptr;
    }
}

// Reuses the switch above. That method only takes an address and writes nothing, so casting const
// away changes no data, and the caller gets a pointer to const back.
const std::optional<TextItem>* Texts::Slot(int n) const { return const_cast<Texts*>(this)->Slot(n); }

bool Texts::HasText(int n) const {
    const auto* slot = Slot(n);
    // The order matters: the range, then the item, then its text, each tested before the next is
    // reached. For n = 11 the slot is nullptr and the answer is false. An item with only a "value"
    // also gives false, while one with an empty "text" gives true.
    return slot && slot->has_value() && (*slot)->text.has_value();
}

// Numbering starts at 1 here, unlike Texts: 0 and 6 both give nullptr, so callers must test the
// pointer before using it.
const std::optional<InputLabel>* Inputs::Slot(int n) const {
    switch (n) {
        case 1:
            return &a1;
        case 2:
            return &a2;
        case 3:
            return &a3;
        case 4:
            return &a4;
        case 5:
            return &a5;
        default:
            return nullptr;
    }
}

void FromJson(const nlohmann::json& j, Chapter1& out) {
    out.title = String(j, "title");
    out.slug = String(j, "slug");
}

void FromJson(const nlohmann::json& j, TextItem& out) {
    out.text = OptString(j, "text");
    out.value = Int(j, "value");
    out.price = Int(j, "price");
}

void FromJson(const nlohmann::json& j, Texts& out) {
    // Slot is dereferenced unchecked because the loop stays within the 0 to 10 it accepts; n = 10
    // reads the key "a10". Raising the limit here without a new case in Slot would dereference
    // nullptr.
    for (int n = 0; n <= 10; ++n) *out.Slot(n) = Object<TextItem>(j, std::string("a").append(std::to_string(n)));
}

void FromJson(const nlohmann::json& j, InputLabel& out) {
    out.label = String(j, "label");
    out.placeholder = String(j, "placeholder");
    out.index = Int(j, "index");
}

// Written out by name because Slot of Inputs only gives read access.
void FromJson(const nlohmann::json& j, Inputs& out) {
    out.a1 = Object<InputLabel>(j, "a1");
    out.a2 = Object<InputLabel>(j, "a2");
    out.a3 = Object<InputLabel>(j, "a3");
    out.a4 = Object<InputLabel>(j, "a4");
    out.a5 = Object<InputLabel>(j, "a5");
}

void FromJson(const nlohmann::json& j, Animation& out) { out.name = OptString(j, "name"); }

void FromJson(const nlohmann::json& j, Media& out) {
    out.image = String(j, "image");
    out.token = OptString(j, "token");
    out.thumb = String(j, "thumb");
}

void FromJson(const nlohmann::json& j, Element& out) {
    out.name = String(j, "name");
    out.face = String(j, "face");
    out.npc_id = Int(j, "npc_id");
    ObjectInto(j, "texts", out.texts);
    out.zoom = Bool(j, "zoom");
    out.gender = String(j, "gender");
    ObjectInto(j, "animation", out.animation);
    ObjectInto(j, "media", out.media);
    out.speaker = Bool(j, "speaker");
    out.type = String(j, "type");
    out.thumb = String(j, "thumb");
    out.name_alias = String(j, "name_alias");
    ObjectInto(j, "inputs", out.inputs);
}

void FromJson(const nlohmann::json& j, PlanEvent& out) {
    out.file = String(j, "file");
    out.name = OptString(j, "name");
    out.type = String(j, "type");
    out.parameters = StringList(j, "parameters");
}

void FromJson(const nlohmann::json& j, Function& out) {
    out.method = String(j, "method");
    out.parameters = StringList(j, "parameters");
}

void FromJson(const nlohmann::json& j, Plan& out) {
    out.id = String(j, "id");
    out.modes = StringList(j, "modes");
    out.elements = ObjectList<Element>(j, "elements");
    // Each parse makes a new list instead of refilling the old one, so a state still sharing the
    // previous plan's filters keeps them unchanged.
    out.filters = std::make_shared<std::vector<std::string>>(StringList(j, "filters"));
    out.events = ObjectList<PlanEvent>(j, "events");
    out.first = Bool(j, "first");
    out.functions = ObjectList<Function>(j, "functions");
    out.npc_id = Int(j, "npc_id");
}

void FromJson(const nlohmann::json& j, Place& out) {
    out.id = Int(j, "id");
    out.token = String(j, "token");
    out.image = String(j, "image");
}

void FromJson(const nlohmann::json& j, Urls& out) {
    out.android = String(j, "android");
    out.ios = String(j, "ios");
    out.web = String(j, "web");
}

void FromJson(const nlohmann::json& j, Promote& out) {
    out.game = String(j, "game");
    out.icon = String(j, "icon");
    ObjectInto(j, "urls", out.urls);
}

void FromJson(const nlohmann::json& j, NextChapter& out) {
    // Fills the inherited part; only the two members that this model adds are read here.
    Api::ReadChapterRecord(j, out);
    out.chapter_parent_id = Int(j, "chapter_parent_id");
    out.unlocked = Bool(j, "unlocked");
}

void FromJson(const nlohmann::json& j, Chapter& out) {
    // Stays without a value when there is no next chapter, which a default record with id 0 could
    // not express.
    out.next = Object<NextChapter>(j, "next");
    out.state = String(j, "state");
    out.timestamp = String(j, "timestamp");
}

void FromJson(const nlohmann::json& j, Events& out) {
    ObjectInto(j, "promote", out.promote);
    out.bank = String(j, "bank");
    ObjectInto(j, "chapter", out.chapter);
}

void FromJson(const nlohmann::json& j, Payload& out) {
    // Two different records are called "chapter": this one takes title and slug, the one inside
    // events takes state, timestamp and the next chapter. The timestamp also differs, a number in
    // the payload and a string in the events.
    ObjectInto(j, "chapter", out.chapter);
    ObjectInto(j, "plan", out.plan);
    ObjectInto(j, "place", out.place);
    ObjectInto(j, "events", out.events);
    out.timestamp = Int(j, "timestamp");
    out.stars = Int(j, "stars");
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    // Envelope and payload come from the same object: the base part reads its members beside
    // "payload", not inside it.
    Api::FromJson(j, static_cast<Api::BaseRootObject&>(out));
    ObjectInto(j, "payload", out.payload);
}

// Ordered: the server documents this body as {"value":…,"api":…}.
nlohmann::ordered_json ToJson(const InputParamsAnswer& in) { return {{"value", in.value}, {"api", in.api}}; }

}  // namespace Quillora::GamePlay::ChapterDataResponse

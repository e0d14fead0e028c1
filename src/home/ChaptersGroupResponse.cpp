/*
 * Reads the JSON answer of the grouped chapter list into its structs, from RootObject through the
 * payload to the groups and their chapters. Each overload fills its own struct's members and hands
 * nested objects and lists to ObjectInto and ObjectList.
 */
#include "home/ChaptersGroupResponse.h"

#include "net/JsonRead.h"

namespace Quillora::Home::ChaptersGroupResponse {

using namespace Api::JsonRead;

void FromJson(const nlohmann::json& j, Chapter& out) {
    // Fills the inherited record; the lines below add what only this list's chapters carry.
    Api::ReadChapterRecord(j, out);
    out.chapter_parent_id = Any(j, "chapter_parent_id");
    out.groupName = String(j, "groupName");
    out.timestamp = Float(j, "timestamp");
}

void FromJson(const nlohmann::json& j, Items& out) {
    out.groupId = String(j, "groupId");
    // Group ids are numbers on some servers.
    if (out.groupId.empty())
        if (auto* m = Member(j, "groupId"); m && m->is_number_integer())
            out.groupId = std::to_string(m->get<long long>());
    out.groupName = String(j, "groupName");
    out.items = ObjectList<Chapter>(j, "items");
}

void FromJson(const nlohmann::json& j, Store& out) {
    out.android = String(j, "android");
    out.ios = String(j, "ios");
}

void FromJson(const nlohmann::json& j, Asset& out) {
    out.src = String(j, "src");
    out.type = String(j, "type");
}

void FromJson(const nlohmann::json& j, Item& out) {
    out.name = String(j, "name");
    out.logo = String(j, "logo");
    out.button = String(j, "button");
    out.url = String(j, "url");
    ObjectInto(j, "asset", out.asset);
    ObjectInto(j, "store", out.store);
}

void FromJson(const nlohmann::json& j, Promote& out) {
    out.type = String(j, "type");
    ObjectInto(j, "item", out.item);
}

void FromJson(const nlohmann::json& j, Payload& out) {
    ObjectInto(j, "chapter", out.chapter);
    out.items = ObjectList<Items>(j, "items");
    ObjectInto(j, "promote", out.promote);
}

void FromJson(const nlohmann::json& j, RootObject& out) {
    // The cast selects the base overload; without it this function would call itself without end.
    FromJson(j, static_cast<Api::BaseRootObject&>(out));
    ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::Home::ChaptersGroupResponse

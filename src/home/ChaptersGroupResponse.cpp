#include "home/ChaptersGroupResponse.h"

#include "net/JsonRead.h"

namespace Quillora::Home::ChaptersGroupResponse {

using namespace Api::JsonRead;

void FromJson(const nlohmann::json& j, Prices& out) {
    out.restart = Int(j, "restart", out.restart);
    out.default_ = Int(j, "default", out.default_);
}

void FromJson(const nlohmann::json& j, Locked& out) {
    out.price = Bool(j, "price", out.price);
    out.parent = Bool(j, "parent", out.parent);
}

void FromJson(const nlohmann::json& j, Chapter& out) {
    out.id = Int(j, "id", out.id);
    out.chapter_parent_id = Any(j, "chapter_parent_id");
    out.chapter_group_id = Any(j, "chapter_group_id");
    out.title = String(j, "title");
    out.slug = String(j, "slug");
    out.groupName = String(j, "groupName");
    out.description = String(j, "description");
    out.media = String(j, "media");
    out.data = Any(j, "data");
    out.ordering = Int(j, "ordering");
    out.state = Int(j, "state");
    out.free_until_at = Any(j, "free_until_at");
    out.opened_at = Any(j, "opened_at");
    out.closed_at = Any(j, "closed_at");
    out.created_at = String(j, "created_at");
    out.updated_at = String(j, "updated_at");
    ObjectInto(j, "prices", out.prices);
    out.can_continue = Bool(j, "can_continue");
    out.can_restart = Bool(j, "can_restart");
    out.completed = Bool(j, "completed");
    out.failed = Bool(j, "failed");
    out.show_history = Bool(j, "show_history");
    out.show_options = Bool(j, "show_options");
    ObjectInto(j, "locked", out.locked);
    out.timestamp = Float(j, "timestamp");
}

void FromJson(const nlohmann::json& j, Items& out) {
    out.groupId = String(j, "groupId");
    // Group ids are numbers on some servers.
    if (out.groupId.empty())
        if (auto* m = Member(j, "groupId"); m && m->is_number_integer()) out.groupId = std::to_string(m->get<long long>());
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
    FromJson(j, static_cast<Api::BaseRootObject&>(out));
    ObjectInto(j, "payload", out.payload);
}

}  // namespace Quillora::Home::ChaptersGroupResponse

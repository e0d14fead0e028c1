#include "net/BaseRootObject.h"

#include "net/JsonRead.h"

namespace Quillora::Api {

namespace {

// An error the client cannot read as text must still count as an error, or a refused call
// would pass for a success: entries of other types keep their JSON text, and a lone
// string stands for a list of one.
std::vector<std::string> ReadErrors(const nlohmann::json& j) {
    std::vector<std::string> out;
    const nlohmann::json* m = JsonRead::Member(j, "errors");
    if (!m) return out;
    if (m->is_string()) {
        if (!m->get_ref<const std::string&>().empty()) out.push_back(m->get<std::string>());
        return out;
    }
    if (!m->is_array()) return out;
    for (const auto& e : *m) {
        if (e.is_string()) out.push_back(e.get<std::string>());
        else if (!e.is_null()) out.push_back(e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    return out;
}

}  // namespace

void FromJson(const nlohmann::json& j, Failback& out) {
    using namespace JsonRead;
    out.message = String(j, "message", out.message);
    out.logout = Bool(j, "logout", out.logout);
}

void FromJson(const nlohmann::json& j, Session& out) {
    using namespace JsonRead;
    out.promote = Bool(j, "promote", out.promote);
    out.dailyRewards = Bool(j, "dailyRewards", out.dailyRewards);
    out.avatar = Object<poco::Avatar>(j, "avatar");
    out.expired = Bool(j, "expired", out.expired);
    out.ads = Object<poco::Ads>(j, "ads");
}

void FromJson(const nlohmann::json& j, BaseRootObject& out) {
    using namespace JsonRead;
    out.errors = ReadErrors(j);
    ObjectInto(j, "failback", out.failback);
    out.status = String(j, "status", out.status);
    out.session = Object<Session>(j, "session");
}

}  // namespace Quillora::Api

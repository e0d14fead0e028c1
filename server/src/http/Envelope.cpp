/*
 * Turns a game reply into the JSON text sent to the client. Render derives the status from the
 * errors and the logout flag, then adds a session and a payload when there are any; Error builds a
 * bare failure without a Reply.
 */
#include "http/Envelope.h"

#include "util/JsonText.h"

namespace quillora::server::http {

using nlohmann::json;

json Envelope::Session(const game::Avatar& a, const json& sessionAds)
{
    return json {{"promote", false}, {"dailyRewards", false},
        {"avatar",
            {{"id", a.id}, {"energy_daily", a.energyDaily}, {"energy_premium", a.energyPremium}, {"coins", a.coins},
                {"chapter_id", a.chapterId}}},
        {"expired", false}, {"ads", sessionAds}};
}

std::string Envelope::Render(game::Reply reply, const json& sessionAds)
{
    // The failback message repeats the first error, but just for a logout. A logout counts as an
    // error even with an empty error list.
    json doc {{"errors", reply.errors},
        {"failback", {{"message", reply.logout && !reply.errors.empty() ? reply.errors.front() : std::string()}, {"logout", reply.logout}}},
        {"status", reply.errors.empty() && !reply.logout ? "success" : "error"}};
    // An avatar takes precedence over logout, so the expired session is sent only without one.
    if (reply.avatar)
        doc["session"] = Session(*reply.avatar, sessionAds);
    else if (reply.logout)
        doc["session"] = json {{"promote", false}, {"dailyRewards", false}, {"avatar", nullptr}, {"expired", true}, {"ads", sessionAds}};
    // Ready-made payload text wins over the payload object.
    if (!reply.payloadText.empty())
        return util::DumpWithMember(doc, "payload", reply.payloadText);
    if (!reply.payload.is_null())
        doc["payload"] = std::move(reply.payload);
    return util::Dump(doc);
}

std::string Envelope::Error(const std::string& message)
{
    // Invalid UTF-8 in the message is replaced; the default handler would throw.
    return json {{"errors", json::array({message})}, {"failback", {{"message", ""}, {"logout", false}}}, {"status", "error"}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

} // namespace quillora::server::http

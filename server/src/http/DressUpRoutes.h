#pragma once

#include <functional>
#include <httplib.h>

#include "app/ServerApp.h"
#include "game/Reply.h"
#include "http/Router.h"

namespace quillora::server::http {

// The dress-up shop's addresses under /{language}/game/{domain}/items/…, and the advert
// network's confirmation of rewarded videos at /ads/rewarded/callback.
//
// The callback is signed: signature = hex(HMAC-SHA256(key, "avatar_id=A&placement=P&transaction_id=T"))
// with the key shared with the advert network: the setting ads-callback-key, or the
// environment variable QUILLORA_ADS_CALLBACK_KEY, which wins. Without a key every callback is
// refused, so no video reward can be granted. The placement is the shop's ("dressup") or one of
// the free-energy screen's ("calendar", "freepa", "coins"); both consume these grants.
class DressUpRoutes {
public:
    static constexpr const char* CALLBACK_KEY_ENV = "QUILLORA_ADS_CALLBACK_KEY";
    static constexpr const char* CALLBACK_PATH = "/ads/rewarded/callback";

    using InfoFn = std::function<game::RequestInfo(const httplib::Request&)>;
    using SendFn = std::function<void(httplib::Response&, game::Reply)>;

    static void Register(Router& server, app::ServerApp& app, InfoFn info, SendFn send);

    // The signature the callback must carry (hex, lower case); empty when the key is empty.
    static std::string Sign(const std::string& key, const std::string& message);
};

} // namespace quillora::server::http

/*
 * Binds the reward and promotion addresses to calls on two services. Each handler goes through one
 * wrapper, which works out who sent the request, answers 404 when the address names another
 * domain, and otherwise sends the reply the service returns. The handlers hold shared pointers to
 * the services, which therefore live as long as the routes; app is held by reference and must
 * outlive them.
 */
#include "http/RewardRoutes.h"
#include "http/GameRoute.h"

#include <charconv>
#include <memory>

#include "game/PromoteService.h"
#include "game/RewardService.h"

namespace quillora::server::http {

namespace {

// Route puts the language and domain in captures 1 and 2, so an endpoint's own first group is
// capture 3: rewards/12/calendar gives 12. With no third group the text is empty, from_chars
// leaves v untouched and the result is 0.
std::int64_t Id(const httplib::Request& req)
{
    std::int64_t v = 0;
    const std::string s = req.matches.size() > 3 ? req.matches[3].str() : "";
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

} // namespace

void RegisterRewardRoutes(Router& s, app::ServerApp& app, RequestInfoOf info, SendReply send)
{
    auto rewards = std::make_shared<game::RewardService>(app);
    auto promote = std::make_shared<game::PromoteService>(app);
    const std::string domain = app.Domain();

    // Checks the domain, then hands the request and who sent it to the handler.
    auto api = [&app, domain, info, send](auto handler) {
        return [&app, domain, info, send, handler](const httplib::Request& req, httplib::Response& res) {
            game::RequestInfo who = info(req);
            // Checked before the handler runs, so a foreign domain never reaches a service. The
            // sender is worked out first because the error text needs their language.
            if (req.matches.size() < 3 || req.matches[2].str() != domain) {
                game::Reply r;
                r.status = 404;
                r.errors.push_back(app.Messages().Get("NOT_FOUND", who.language));
                send(res, std::move(r));
                return;
            }
            send(res, handler(req, who));
        };
    };

    s.Get(Route(R"(rewards/(\d{1,9})/calendar)"),
        api([rewards](const httplib::Request& req, const game::RequestInfo& who) { return rewards->Calendar(who, Id(req)); }));
    s.Get(Route(R"(avatars/(\d{1,9})/connectRewards)"), api([rewards](const httplib::Request& req, const game::RequestInfo& who) {
        // A missing rewardVideo parameter reads as empty text, so anything but exactly 1 claims
        // without the video flag.
        return rewards->ClaimCalendar(who, Id(req), req.get_param_value("rewardVideo") == "1");
    }));
    s.Get(Route("rewards/open/ads"),
        api([rewards](const httplib::Request&, const game::RequestInfo& who) { return rewards->FreePaList(who); }));
    s.Put(Route("rewards/open/ads"),
        api([rewards](const httplib::Request&, const game::RequestInfo& who) { return rewards->CollectFreePa(who); }));
    s.Put(Route(R"(rewards/(\d{1,9})/coins)"),
        api([rewards](const httplib::Request& req, const game::RequestInfo& who) { return rewards->OpenCoinsChest(who, Id(req)); }));
    // After a rewarded video: whether the advert network's signed callback recorded its grant
    // (see DressUpRoutes), which the next video reward of that place will use.
    s.Post(Route("avatars/current/video/static/rewards"), api([rewards](const httplib::Request& req, const game::RequestInfo& who) {
        return rewards->CheckVideoGrant(who, req.get_param_value("placement"));
    }));

    s.Get(Route("promote/incentive/story"),
        api([promote](const httplib::Request&, const game::RequestInfo& who) { return promote->IncentiveGame(who); }));
    s.Post(Route(R"(promote/incentive/story/(\d{1,9}))"), api([promote](const httplib::Request& req, const game::RequestInfo& who) {
        // The pattern takes at most nine digits, so the largest id, 999999999, still fits a 32-bit
        // int.
        return promote->ClaimIncentive(who, static_cast<int>(Id(req)));
    }));
    s.Get(Route("promote/current/games"),
        api([promote](const httplib::Request&, const game::RequestInfo& who) { return promote->PromoteDetails(who); }));
    s.Get(Route("promote/current/crossPromotion"),
        api([promote](const httplib::Request&, const game::RequestInfo& who) { return promote->PromoteVideo(who); }));
}

} // namespace quillora::server::http

#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/ServerApp.h"
#include "game/DressUpCatalogue.h"
#include "game/Reply.h"

namespace quillora::server::game {

// The dress-up shop: catalogue, categories, owned items, the worn outfit, purchases in
// coins or energy (with the rewarded-video discount) and saving the outfit. The server's
// catalogue alone decides prices; each purchase and each save is one transaction. Refusals
// are answered 400 or 409: the client resends 403, 404 and 5xx answers as transient.
class DressUpService {
public:
    static constexpr const char* VIDEO_PLACEMENT = "dressup";
    static constexpr size_t MAX_OUTFIT_ITEMS = 64;

    DressUpService(app::ServerApp& app, const DressUpCatalogue& catalogue) : app_(app), catalogue_(catalogue) { }

    Reply Shop(const RequestInfo& req);
    Reply Categories(const RequestInfo& req);
    Reply Owned(const RequestInfo& req);
    Reply Current(const RequestInfo& req);
    Reply Buy(const RequestInfo& req, int itemId, bool rewardVideo);
    Reply Save(const RequestInfo& req, const std::vector<int>& bodies, const std::vector<int>& dressup);

    enum class GrantResult { Recorded, Replayed, UnknownAvatar, DailyCapReached };
    // Records a rewarded video the advert network confirmed, for the shop or the free-energy
    // screen; at most RewardRules::DAILY_VIDEO_CAP a day per avatar, every placement together.
    GrantResult RecordGrant(std::int64_t avatarId, const std::string& transactionId, const std::string& placement);

private:
    void Refuse(Reply& reply, const RequestInfo& req, int status, const char* key) const;
    // Takes `price` in coins or energy; false with the refusal in `reply` when the avatar cannot pay.
    bool Charge(Reply& reply, const RequestInfo& req, Avatar& avatar, DressUpCatalogue::Currency currency, int price) const;
    bool Unavailable(Reply& reply, const RequestInfo& req) const;
    nlohmann::json ItemRecord(const RequestInfo& req, const DressUpCatalogue::Item& item) const;
    nlohmann::json Media(const RequestInfo& req, const DressUpCatalogue::Item& item) const;
    std::string Url(const RequestInfo& req, const std::string& path) const;
    // The avatar's outfit as item ids in drawing order, split into body and cloth items.
    void WornLists(db::Connection::Session& s, std::int64_t avatarId, std::vector<int>& bodies, std::vector<int>& clothes) const;
    std::set<int> OwnedIds(db::Connection::Session& s, std::int64_t avatarId) const;

    app::ServerApp& app_;
    const DressUpCatalogue& catalogue_;
};

} // namespace quillora::server::game

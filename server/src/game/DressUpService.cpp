/*
 * Answers dress-up requests by joining the catalogue with the avatar's bought and worn items in
 * the database. A request handler stops at Unavailable when no catalogue is loaded, then opens a
 * session through SessionGuard and, without a player, returns the reply as the guard left it. The
 * reporting handlers use Read; Buy and Save use Begin, run their checks and finish with Commit.
 * RecordGrant works without a sign-in: it stores confirmed rewarded videos, and Buy can later
 * consume one for a discount.
 */
#include "game/DressUpService.h"

#include <algorithm>
#include <map>
#include <set>

#include "content/AssetLibrary.h"
#include "game/AccountStore.h"
#include "game/DressUpStore.h"
#include "game/EnergyRules.h"
#include "game/RewardRules.h"
#include "game/RewardedGrantStore.h"
#include "game/SessionGuard.h"

namespace quillora::server::game {

using nlohmann::json;

void DressUpService::Refuse(Reply& reply, const RequestInfo& req, int status, const char* key) const
{
    reply.status = status;
    reply.errors.push_back(app_.Messages().Get(key, req.language));
}

// Changes only the caller's avatar object and stores nothing, so the caller must still save it.
// With 50 coins a price of 30 leaves 20, while a price of 60 leaves the 50 untouched and puts a
// 400 in the reply.
bool DressUpService::Charge(Reply& reply, const RequestInfo& req, Avatar& avatar, DressUpCatalogue::Currency currency, int price) const
{
    const bool coins = currency == DressUpCatalogue::Currency::Coins;
    bool paid = false;
    if (coins) {
        paid = avatar.coins >= price;
        if (paid)
            avatar.coins -= price;
    } else {
        paid = EnergyRules::Pay(avatar, price);
    }
    if (!paid)
        Refuse(reply, req, 400, coins ? "NOT_ENOUGH_COINS" : "NOT_ENOUGH_ENERGY");
    return paid;
}

// Returns true when the caller must stop, with a 503 already in the reply. It has to run before
// any catalogue lookup.
bool DressUpService::Unavailable(Reply& reply, const RequestInfo& req) const
{
    if (catalogue_.Loaded())
        return false;
    Refuse(reply, req, 503, "SHOP_UNAVAILABLE");
    return true;
}

std::string DressUpService::Url(const RequestInfo& req, const std::string& path) const
{
    return req.baseUrl + content::AssetLibrary::URL_PREFIX + path;
}

json DressUpService::Media(const RequestInfo& req, const DressUpCatalogue::Item& item) const
{
    return json {{"icon", Url(req, item.icon)}, {"image", Url(req, item.image)}};
}

json DressUpService::ItemRecord(const RequestInfo& req, const DressUpCatalogue::Item& item) const
{
    return json {{"id", item.id}, {"item_category_id", item.categoryId}, {"price", item.price}, {"media", Media(req, item)}};
}

// Starter items belong to every avatar through their catalogue flag, so they are merged in here
// without a purchase row. Bought ids the catalogue no longer holds stay in the result, so callers
// must check FindItem.
std::set<int> DressUpService::OwnedIds(db::Connection::Session& s, std::int64_t avatarId) const
{
    std::set<int> owned = DressUpStore::OwnedItems(s, avatarId);
    for (const auto& item : catalogue_.Items())
        if (item.starter)
            owned.insert(item.id);
    return owned;
}

void DressUpService::WornLists(db::Connection::Session& s, std::int64_t avatarId, std::vector<int>& bodies, std::vector<int>& clothes) const
{
    std::vector<const DressUpCatalogue::Item*> worn;
    auto stored = DressUpStore::Worn(s, avatarId);
    // The default outfit applies only when nothing at all is stored. Its ids go in without a null
    // check, so each must exist in the catalogue.
    if (stored.empty()) {
        for (int id : catalogue_.DefaultOutfit())
            worn.push_back(catalogue_.FindItem(id));
    } else {
        // Items taken out of the catalogue since are left out.
        for (const auto& [key, id] : stored)
            if (const auto* item = catalogue_.FindItem(id))
                worn.push_back(item);
    }
    // Lower layers come first. The stable sort keeps items of one layer in the order they were
    // gathered, which is by slot key for a stored outfit. Sort and split both dereference
    // CategoryOf, so every listed item needs a category.
    std::stable_sort(worn.begin(), worn.end(),
        [this](const auto* a, const auto* b) { return catalogue_.CategoryOf(*a)->layer < catalogue_.CategoryOf(*b)->layer; });
    for (const auto* item : worn)
        (catalogue_.CategoryOf(*item)->body ? bodies : clothes).push_back(item->id);
}

Reply DressUpService::Shop(const RequestInfo& req)
{
    Reply reply;
    if (Unavailable(reply, req))
        return reply;
    auto [s, player] = SessionGuard::Read(app_, req, reply);
    if (!player)
        return reply;
    std::set<int> owned = OwnedIds(s, player->avatar.id);
    json items = json::array();
    for (const auto& item : catalogue_.Items())
        items.push_back(json {{"id", item.id}, {"is_sale", false}, {"item_category_id", item.categoryId}, {"item_package_id", 0},
            {"media", Media(req, item)}, {"name", item.name}, {"new", false}, {"owned", owned.count(item.id) > 0}, {"price", item.price},
            {"currency", DressUpCatalogue::CurrencyName(item.currency)}, {"state", 0}});
    reply.payload = json {{"items", items}};
    return reply;
}

Reply DressUpService::Categories(const RequestInfo& req)
{
    Reply reply;
    if (Unavailable(reply, req))
        return reply;
    // The categories do not depend on the player, so the session only checks the sign-in and ends
    // with this condition.
    if (!SessionGuard::Read(app_, req, reply).player)
        return reply;
    json bodies = json::array(), clothes = json::array();
    for (const auto& c : catalogue_.Categories())
        (c.body ? bodies : clothes).push_back(json {{"id", c.id}, {"name", c.name}, {"icon", Url(req, c.icon)}, {"key", c.key}});
    reply.payload = json {{"bodies", bodies}, {"clothes", clothes}};
    return reply;
}

Reply DressUpService::Owned(const RequestInfo& req)
{
    Reply reply;
    if (Unavailable(reply, req))
        return reply;
    auto [s, player] = SessionGuard::Read(app_, req, reply);
    if (!player)
        return reply;
    json dressing = json::array();
    for (int id : OwnedIds(s, player->avatar.id))
        if (const auto* item = catalogue_.FindItem(id))
            dressing.push_back(ItemRecord(req, *item));
    reply.payload = json {{"dressing", dressing}};
    return reply;
}

Reply DressUpService::Current(const RequestInfo& req)
{
    Reply reply;
    if (Unavailable(reply, req))
        return reply;
    auto [s, player] = SessionGuard::Read(app_, req, reply);
    if (!player)
        return reply;
    std::vector<int> bodies, clothes;
    WornLists(s, player->avatar.id, bodies, clothes);
    json b = json::array(), d = json::array();
    // WornLists took these ids from catalogue items, so the lookups below cannot miss.
    for (int id : bodies)
        b.push_back(ItemRecord(req, *catalogue_.FindItem(id)));
    for (int id : clothes)
        d.push_back(ItemRecord(req, *catalogue_.FindItem(id)));
    reply.payload = json {{"bodies", b}, {"dressup", d}, {"ratio", catalogue_.Ratio()}, {"bottom", catalogue_.Bottom()}};
    return reply;
}

// Ownership is checked before a video grant is consumed or anything is charged, and the writes
// count only once Commit succeeds. The local `avatar` is a copy that enters the reply only after
// that.
Reply DressUpService::Buy(const RequestInfo& req, int itemId, bool rewardVideo)
{
    Reply reply;
    if (Unavailable(reply, req))
        return reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    Avatar avatar = player->avatar;
    const auto* item = catalogue_.FindItem(itemId);
    if (!item) {
        Refuse(reply, req, 400, "ITEM_NOT_FOUND");
        return reply;
    }
    if (item->starter || DressUpStore::Owns(s, avatar.id, item->id)) {
        Refuse(reply, req, 409, "ITEM_ALREADY_OWNED");
        return reply;
    }
    const std::int64_t now = app_.Clock().Now();
    int price = item->price;
    // The grant lowers the price before Charge, so the affordability check and the price recorded
    // with the item both use the discounted figure. A missing grant refuses the purchase instead
    // of charging the full price.
    if (rewardVideo) {
        if (!RewardedGrantStore::Consume(s, avatar.id, VIDEO_PLACEMENT, now, catalogue_.GrantLifetimeSeconds())) {
            Refuse(reply, req, 400, "VIDEO_NOT_GRANTED");
            return reply;
        }
        price = catalogue_.DiscountedPrice(price);
    }
    if (!Charge(reply, req, avatar, item->currency, price))
        return reply;
    // A false here means the item is already stored. Charge has only changed the local copy, so
    // returning before SaveAvatar leaves the stored balance as it was.
    if (!DressUpStore::AddOwned(s, avatar.id, item->id, price, DressUpCatalogue::CurrencyName(item->currency), now)) {
        Refuse(reply, req, 409, "ITEM_ALREADY_OWNED");
        return reply;
    }
    AccountStore::SaveAvatar(s, avatar);
    if (!s.Commit()) {
        Refuse(reply, req, 500, "SERVER_ERROR");
        return reply;
    }
    reply.avatar = avatar;
    reply.payload = json {{"message", app_.Messages().Get("ITEM_BOUGHT", req.language)}};
    return reply;
}

Reply DressUpService::Save(const RequestInfo& req, const std::vector<int>& bodies, const std::vector<int>& dressup)
{
    Reply reply;
    if (Unavailable(reply, req))
        return reply;
    auto [s, player] = SessionGuard::Begin(app_, req, reply);
    if (!player)
        return reply;
    if (bodies.size() + dressup.size() > MAX_OUTFIT_ITEMS) {
        Refuse(reply, req, 400, "OUTFIT_INVALID");
        return reply;
    }
    const std::set<int> owned = OwnedIds(s, player->avatar.id);
    std::map<std::string, int> worn;
    // Validates one list and stops at the first bad id. An unknown item, or a body item sent among
    // the clothes, is OUTFIT_INVALID. Both calls fill the same `worn` map, so a second item of one
    // category, or the same id sent twice, fails at the emplace.
    auto take = [&](const std::vector<int>& ids, bool body) {
        for (int id : ids) {
            const auto* item = catalogue_.FindItem(id);
            const auto* category = item ? catalogue_.CategoryOf(*item) : nullptr;
            if (!category || category->body != body) {
                Refuse(reply, req, 400, "OUTFIT_INVALID");
                return false;
            }
            if (!owned.count(id)) {
                Refuse(reply, req, 400, "ITEM_NOT_OWNED");
                return false;
            }
            if (!worn.emplace(category->key, id).second) {
                Refuse(reply, req, 400, "OUTFIT_CATEGORY_TWICE");
                return false;
            }
        }
        return true;
    };
    if (!take(bodies, true) || !take(dressup, false))
        return reply;
    for (const auto& c : catalogue_.Categories())
        if (c.required && !worn.count(c.key)) {
            Refuse(reply, req, 400, "OUTFIT_BODY_MISSING");
            return reply;
        }
    if (!DressUpStore::ReplaceWorn(s, player->avatar.id, worn) || !s.Commit()) {
        Refuse(reply, req, 500, "SERVER_ERROR");
        return reply;
    }
    // Read back after the commit, so the client gets the ids in drawing order instead of the order
    // it sent them.
    std::vector<int> b, d;
    WornLists(s, player->avatar.id, b, d);
    reply.payload = json {{"message", app_.Messages().Get("OUTFIT_SAVED", req.language)}, {"bodies", b}, {"dressup", d}};
    return reply;
}

// The cap is tested before the insert, so a repeated transaction on a day already at the cap gives
// DailyCapReached, not Replayed.
DressUpService::GrantResult DressUpService::RecordGrant(
    std::int64_t avatarId, const std::string& transactionId, const std::string& placement)
{
    auto s = app_.Database().Lock();
    s.Begin();
    if (!s.Prepare("SELECT 1 FROM avatars WHERE id = ?").Bind(1, avatarId).Step())
        return GrantResult::UnknownAvatar;
    const std::int64_t now = app_.Clock().Now();
    // Turns the clock into the bounds of the current day: day number 3 gives the span from 3 * DAY
    // to 4 * DAY.
    const std::int64_t dayStart = RewardRules::DayOf(now) * RewardRules::DAY;
    if (RewardedGrantStore::CountBetween(s, avatarId, dayStart, dayStart + RewardRules::DAY) >= RewardRules::DAILY_VIDEO_CAP)
        return GrantResult::DailyCapReached;
    if (!RewardedGrantStore::Record(s, transactionId, avatarId, placement, now))
        return GrantResult::Replayed;
    return s.Commit() ? GrantResult::Recorded : GrantResult::Replayed;
}

} // namespace quillora::server::game

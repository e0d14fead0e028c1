/*
 * Reads the shop's JSON file into lists of categories and items, checks it as a whole and answers
 * lookups by id. Load takes the categories first, since an item must name one that exists, and
 * sets loaded_ only after the last check. The two index maps hold positions in the vectors, so an
 * index and its vector must grow together. DefaultOutfit works on the loaded lists, and Load
 * itself calls it to prove that required slots can be filled.
 */
#include "game/DressUpCatalogue.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace quillora::server::game {

using nlohmann::json;

namespace {

// Leaves `out` untouched when an optional key is missing, so the caller's default stands. A key
// that is present with another type, such as 1.5 or "5", fails even when optional.
bool Int(const json& o, const char* key, int& out, bool required = true)
{
    if (!o.contains(key))
        return !required;
    if (!o[key].is_number_integer())
        return false;
    out = o[key].get<int>();
    return true;
}

// An empty string fails just as a missing key does, so text that passes is never empty.
bool Text(const json& o, const char* key, std::string& out)
{
    if (!o.contains(key) || !o[key].is_string())
        return false;
    out = o[key].get<std::string>();
    return !out.empty();
}

// Flags are optional: a missing key succeeds and keeps the field's default, which is false for
// `required` and `starter`.
bool Flag(const json& o, const char* key, bool& out)
{
    if (!o.contains(key))
        return true;
    if (!o[key].is_boolean())
        return false;
    out = o[key].get<bool>();
    return true;
}

} // namespace

bool DressUpCatalogue::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, broken JSON becomes a discarded value, which is no object and so
    // fails the check below.
    json doc = json::parse(ss.str(), nullptr, false);
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return false;
    };
    if (!doc.is_object() || !doc.contains("categories") || !doc["categories"].is_array() || !doc.contains("items") ||
        !doc["items"].is_array())
        return fail("expected an object with the lists \"categories\" and \"items\"");
    // A ratio or bottom that is missing or not a number keeps its default without an error, unlike
    // the integer settings that follow.
    if (doc.contains("ratio") && doc["ratio"].is_number())
        ratio_ = doc["ratio"].get<float>();
    if (doc.contains("bottom") && doc["bottom"].is_number())
        bottom_ = doc["bottom"].get<float>();
    if (!Int(doc, "video_discount_percent", videoDiscountPercent_, false) || videoDiscountPercent_ < 0 || videoDiscountPercent_ > 100)
        return fail("video_discount_percent: expected 0 to 100");
    if (!Int(doc, "grant_lifetime_seconds", grantLifetimeSeconds_, false) || grantLifetimeSeconds_ <= 0)
        return fail("grant_lifetime_seconds: expected a positive number");

    for (const auto& c : doc["categories"]) {
        Category cat;
        std::string kind;
        if (!c.is_object() || !Int(c, "id", cat.id) || !Text(c, "kind", kind) || !Text(c, "key", cat.key) || !Text(c, "name", cat.name) ||
            !Text(c, "icon", cat.icon) || !Flag(c, "required", cat.required) || !Int(c, "layer", cat.layer) ||
            (kind != "body" && kind != "cloth"))
            return fail("category " + c.dump() + ": needs id, kind (body or cloth), key, name, icon and layer");
        cat.body = kind == "body";
        if (cat.required && !cat.body)
            return fail("category " + std::to_string(cat.id) + ": only body categories can be required");
        // The size before the push is the position this category is about to take. emplace changes
        // nothing for a known id, so a duplicate is caught here.
        if (!categoryIndex_.emplace(cat.id, categories_.size()).second)
            return fail("category " + std::to_string(cat.id) + " appears twice");
        categories_.push_back(std::move(cat));
    }
    for (const auto& i : doc["items"]) {
        Item item;
        std::string currency = "coins";
        // The currency may be left out and then means coins; it is tested with contains first
        // because Text alone would refuse a missing key.
        if (!i.is_object() || !Int(i, "id", item.id) || !Int(i, "category", item.categoryId) || !Text(i, "name", item.name) ||
            !Int(i, "price", item.price) || item.price < 0 || !Flag(i, "starter", item.starter) || !Text(i, "image", item.image) ||
            !Text(i, "icon", item.icon) || (i.contains("currency") && !Text(i, "currency", currency)) ||
            (currency != "coins" && currency != "energy"))
            return fail("item " + i.dump() + ": needs id, category, name, price >= 0, image, icon and coins or energy");
        item.currency = currency == "coins" ? Currency::Coins : Currency::Energy;
        if (!FindCategory(item.categoryId))
            return fail("item " + std::to_string(item.id) + ": no category " + std::to_string(item.categoryId));
        if (item.starter && item.price != 0)
            return fail("item " + std::to_string(item.id) + ": a starter item must be free");
        if (!itemIndex_.emplace(item.id, items_.size()).second)
            return fail("item " + std::to_string(item.id) + " appears twice");
        items_.push_back(std::move(item));
    }
    // A required slot with no starter item would leave new avatars unable to save.
    std::set<std::string> covered;
    // Slots are compared by key, not by category id, so one starter item covers every required
    // category that shares its key.
    for (int id : DefaultOutfit())
        covered.insert(CategoryOf(*FindItem(id))->key);
    for (const auto& c : categories_)
        if (c.required && !covered.count(c.key))
            return fail("required category " + std::to_string(c.id) + " has no starter item");
    loaded_ = true;
    return true;
}

const DressUpCatalogue::Category* DressUpCatalogue::FindCategory(int id) const
{
    auto it = categoryIndex_.find(id);
    return it == categoryIndex_.end() ? nullptr : &categories_[it->second];
}

const DressUpCatalogue::Item* DressUpCatalogue::FindItem(int id) const
{
    auto it = itemIndex_.find(id);
    return it == itemIndex_.end() ? nullptr : &items_[it->second];
}

// Example: starters 5 (key hair, layer 3), 6 (hair, layer 3) and 7 (skin, layer 1), in file order,
// give 7, 5. Item 6 finds its slot taken, and the sort puts layer 1 first.
std::vector<int> DressUpCatalogue::DefaultOutfit() const
{
    std::vector<const Item*> chosen;
    std::set<std::string> slots;
    for (const auto& item : items_) {
        const Category* c = CategoryOf(item);
        if (item.starter && c && slots.insert(c->key).second)
            chosen.push_back(&item);
    }
    std::stable_sort(
        chosen.begin(), chosen.end(), [this](const Item* a, const Item* b) { return CategoryOf(*a)->layer < CategoryOf(*b)->layer; });
    std::vector<int> ids;
    for (const Item* i : chosen)
        ids.push_back(i->id);
    return ids;
}

} // namespace quillora::server::game

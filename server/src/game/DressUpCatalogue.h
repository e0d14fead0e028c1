#pragma once

#include <map>
#include <string>
#include <vector>

namespace quillora::server::game {

// What the dress-up shop sells, read once from dressup.json of the content folder.
// Categories keep the file's order (the client's bar order); `layer` orders worn items
// on the avatar, lowest drawn first.
class DressUpCatalogue {
public:
    enum class Currency { Coins, Energy };

    struct Category {
        int id = 0;
        bool body = false;
        std::string key; // the slot: two categories with one key hold one item together
        std::string name; // localisation key of the title
        std::string icon; // asset path
        bool required = false;
        int layer = 0;
    };
    struct Item {
        int id = 0;
        int categoryId = 0;
        std::string name;
        int price = 0;
        Currency currency = Currency::Coins;
        bool starter = false; // owned by every avatar from the start
        std::string image; // asset path of the worn picture
        std::string icon; // asset path of the thumbnail
    };

    bool Load(const std::string& path, std::string& error);
    bool Loaded() const { return loaded_; }

    const std::vector<Category>& Categories() const { return categories_; }
    const std::vector<Item>& Items() const { return items_; }
    const Category* FindCategory(int id) const;
    const Item* FindItem(int id) const;
    const Category* CategoryOf(const Item& item) const { return FindCategory(item.categoryId); }
    // The outfit a new avatar wears: the first starter item of every slot, in layer order.
    std::vector<int> DefaultOutfit() const;

    float Ratio() const { return ratio_; }
    float Bottom() const { return bottom_; }
    int VideoDiscountPercent() const { return videoDiscountPercent_; }
    int GrantLifetimeSeconds() const { return grantLifetimeSeconds_; }
    // The price after the rewarded-video discount, rounded down.
    int DiscountedPrice(int price) const { return price - price * videoDiscountPercent_ / 100; }

    static const char* CurrencyName(Currency c) { return c == Currency::Coins ? "coins" : "energy"; }

private:
    std::vector<Category> categories_;
    std::vector<Item> items_;
    std::map<int, size_t> categoryIndex_;
    std::map<int, size_t> itemIndex_;
    float ratio_ = 1.f;
    float bottom_ = 0.f;
    int videoDiscountPercent_ = 50;
    int grantLifetimeSeconds_ = 3600;
    bool loaded_ = false;
};

} // namespace quillora::server::game

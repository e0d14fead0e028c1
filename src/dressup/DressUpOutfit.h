#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dressup/DressUpResponses.h"

namespace Assets::Scripts::DressUp {

// The data of one visit to the dress-up screen and the rules of the outfit: one worn item
// per slot (categories with the same key share a slot), a body item winning over a cloth
// item of its category, the first of two duplicates winning. A worn id the catalogue does
// not know has no slot: it is never matched, never removed by the cleaning and draws
// nothing; the server decides whether to keep it.
class DressUpOutfit {
public:
    using Item = DressUpItemsAllShop::Item;
    using Category = DressUpCategoriesAllShop::Body;

    DressUpItemsAllShop::RootObject itemsAllShop;
    DressUpCategoriesAllShop::RootObject categoriesAll;
    std::vector<int> itemsOwned;
    std::vector<int> currentBodies;
    std::vector<int> currentClothes;

    void Clear();

    const std::vector<Item>& Items() const;
    const std::vector<Category>& Bodies() const;
    const std::vector<Category>& Clothes() const;
    // The three lists the screen cannot work without are all there.
    bool IsComplete() const;

    const Item* FindItemForId(int id) const;
    const Item* GetItemById(int id) const { return FindItemForId(id); }
    // The key of the body or cloth category with this id, bodies searched first.
    std::optional<std::string> FindCategoryKeyForId(int categoryId) const;
    // False exactly when the item's category is a body category.
    bool IsClothById(int item_id) const;
    bool IsWorn(int id) const;
    bool IsOwned(int id) const;
    const Category* FindCategory(int categoryId) const;

    // Removes every category, bodies first, that no catalogue item belongs to.
    void PruneCategories();
    void CleanDuplicates();
    // Puts `addId` on (removeId 0) in the slot of its key, or takes `removeId` off both lists.
    void AddOrRemoveItemToAvatar(int addId, bool isBody, int removeId);

private:
    std::optional<std::string> KeyOfItem(int id) const;
    std::optional<int> CategoryOfItem(int id) const;
};

}  // namespace Assets::Scripts::DressUp

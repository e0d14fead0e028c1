/*
 * The shop catalogue, the owned ids and the two lists of worn ids are kept here, and questions
 * about them are answered by linear search. Most answers follow one path: an id leads to its item,
 * the item to its category id, and that to the category's key. The catalogue and the categories
 * therefore have to be filled in before PruneCategories, CleanDuplicates or
 * AddOrRemoveItemToAvatar can give useful results.
 */
#include "dressup/DressUpOutfit.h"

#include <algorithm>

namespace Assets::Scripts::DressUp {

namespace {
// The accessors return references, so they need a lasting empty list for when the payload or its
// list is absent.
const std::vector<DressUpOutfit::Item> NO_ITEMS;
const std::vector<DressUpOutfit::Category> NO_CATEGORIES;

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }
}  // namespace

void DressUpOutfit::Clear() {
    itemsAllShop = {};
    categoriesAll = {};
    itemsOwned.clear();
    currentBodies.clear();
    currentClothes.clear();
}

const std::vector<DressUpOutfit::Item>& DressUpOutfit::Items() const {
    return itemsAllShop.payload && itemsAllShop.payload->items ? *itemsAllShop.payload->items : NO_ITEMS;
}

const std::vector<DressUpOutfit::Category>& DressUpOutfit::Bodies() const {
    return categoriesAll.payload && categoriesAll.payload->bodies ? *categoriesAll.payload->bodies : NO_CATEGORIES;
}

const std::vector<DressUpOutfit::Category>& DressUpOutfit::Clothes() const {
    return categoriesAll.payload && categoriesAll.payload->clothes ? *categoriesAll.payload->clothes : NO_CATEGORIES;
}

// Tells a list that is absent from one that is present but empty, which the accessors above do
// not.
bool DressUpOutfit::IsComplete() const {
    return categoriesAll.payload && categoriesAll.payload->bodies && categoriesAll.payload->clothes &&
           itemsAllShop.payload && itemsAllShop.payload->items;
}

// The pointer leads into the catalogue and is no longer valid once Clear runs or the list is
// replaced.
const DressUpOutfit::Item* DressUpOutfit::FindItemForId(int id) const {
    for (const auto& item : Items())
        if (item.id == id) return &item;
    return nullptr;
}

const DressUpOutfit::Category* DressUpOutfit::FindCategory(int categoryId) const {
    for (const auto& c : Bodies())
        if (c.id == categoryId) return &c;
    for (const auto& c : Clothes())
        if (c.id == categoryId) return &c;
    return nullptr;
}

std::optional<std::string> DressUpOutfit::FindCategoryKeyForId(int categoryId) const {
    if (const Category* c = FindCategory(categoryId)) return c->key;
    return std::nullopt;
}

bool DressUpOutfit::IsClothById(int item_id) const {
    const Item* item = FindItemForId(item_id);
    // An id that is not in the catalogue counts as cloth, and so does an item whose category is in
    // neither list.
    if (!item) return true;
    for (const auto& c : Bodies())
        if (c.id == item->item_category_id) return false;
    return true;
}

bool DressUpOutfit::IsWorn(int id) const { return Contains(currentBodies, id) || Contains(currentClothes, id); }
bool DressUpOutfit::IsOwned(int id) const { return Contains(itemsOwned, id); }

std::optional<int> DressUpOutfit::CategoryOfItem(int id) const {
    if (const Item* item = FindItemForId(id)) return item->item_category_id;
    return std::nullopt;
}

std::optional<std::string> DressUpOutfit::KeyOfItem(int id) const {
    auto category = CategoryOfItem(id);
    return category ? FindCategoryKeyForId(*category) : std::nullopt;
}

void DressUpOutfit::PruneCategories() {
    if (!categoriesAll.payload) return;
    auto prune = [this](std::optional<std::vector<Category>>& list) {
        if (!list) return;
        // A category without items is dropped. With no items loaded this would drop all of them,
        // and any removal shifts the indexes of the categories after it.
        std::erase_if(*list, [this](const Category& c) {
            return std::none_of(Items().begin(), Items().end(),
                                [&](const Item& i) { return i.item_category_id == c.id; });
        });
    };
    prune(categoriesAll.payload->bodies);
    prune(categoriesAll.payload->clothes);
}

void DressUpOutfit::CleanDuplicates() {
    // Walks `first` from the front; each entry removes the later entries of `first` and every
    // entry of `other` that share its category.
    auto walk = [this](std::vector<int>& first, std::vector<int>& other) {
        for (size_t i = 0; i < first.size(); ++i) {
            auto category = CategoryOfItem(first[i]);
            // Unknown items are passed over. Two empty categories compare equal, so without this
            // one unknown id would remove all the others.
            if (!category) continue;
            auto same = [&](int id) { return CategoryOfItem(id) == category; };
            first.erase(std::remove_if(first.begin() + static_cast<long>(i) + 1, first.end(), same), first.end());
            std::erase_if(other, same);
        }
    };
    // Bodies win over clothes. If 1, 3 and 4 share a category and so do 2 and 5, bodies {1, 2, 3}
    // with clothes {4, 5} become {1, 2} and an empty list.
    walk(currentBodies, currentClothes);
    // By now no cloth shares a known category with a body, so this pass only removes repeats among
    // the clothes.
    walk(currentClothes, currentBodies);
}

void DressUpOutfit::AddOrRemoveItemToAvatar(int addId, bool isBody, int removeId) {
    // A removeId other than 0 takes precedence: addId and isBody are ignored, and the id is
    // removed from both lists.
    if (removeId != 0) {
        std::erase(currentBodies, removeId);
        std::erase(currentClothes, removeId);
        return;
    }
    std::vector<int>& list = isBody ? currentBodies : currentClothes;
    if (auto key = KeyOfItem(addId)) {
        for (int& id : list)
            if (KeyOfItem(id) == key) {
                // Replacing in place keeps the item's spot in the drawing order: if 13 has the
                // same key as 12, {11, 12} becomes {11, 13}.
                id = addId;
                return;
            }
    }
    // Reached when nothing worn in this list has the same key, or when the new item has no known
    // key.
    list.push_back(addId);
}

}  // namespace Assets::Scripts::DressUp

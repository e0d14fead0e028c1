/*
 * Checks the rules of a worn outfit without a screen or a server. A small catalogue links items to
 * categories and categories to slot keys, and the tests set the worn lists directly, call one
 * operation and compare the lists in order. Order matters in these checks, because a replaced item
 * has to keep its place.
 */
#include "dressup/DressUpOutfit.h"

#include <gtest/gtest.h>

namespace QuilloraTest {
namespace {

using namespace Assets::Scripts::DressUp;

// Bodies: skin (1), eyes (2); cloth: top (10), bottom (11), and a second top category (12)
// sharing the top's key; category 13 has no item.
DressUpOutfit Catalogue() {
    DressUpOutfit o;
    DressUpCategoriesAllShop::Payload cats;
    cats.bodies =
        std::vector<DressUpCategoriesAllShop::Body>{{1, "SKIN", "", "BODIES_BODY"}, {2, "EYES", "", "BODIES_EYES"}};
    // The category without items stands first, so that pruning has to remove from the front and
    // not just from the end.
    cats.clothes = std::vector<DressUpCategoriesAllShop::Cloth>{{13, "EMPTY", "", "CLOTHES_EMPTY"},
                                                                {10, "TOP", "", "CLOTHES_TOP"},
                                                                {11, "BOTTOM", "", "CLOTHES_BOTTOM"},
                                                                {12, "TOP2", "", "CLOTHES_TOP"}};
    o.categoriesAll.payload = cats;
    DressUpItemsAllShop::Payload items;
    items.items = std::vector<DressUpItemsAllShop::Item>{};
    // Each pair is an item id and its category id. Only the first names its type; the others take
    // it from there.
    for (auto [id, cat] : {std::pair{101, 1}, {102, 1}, {201, 2}, {401, 10}, {402, 10}, {501, 11}, {601, 12}}) {
        DressUpItemsAllShop::Item i;
        i.id = id;
        i.item_category_id = cat;
        items.items->push_back(i);
    }
    o.itemsAllShop.payload = items;
    return o;
}

TEST(DressUpOutfitTest, CleaningKeepsTheFirstAndLetsBodiesWinOverClothes) {
    auto o = Catalogue();
    // Two skins, a cloth entry of the skin's category, two tops, an unknown id.
    o.currentBodies = {101, 201, 102};
    o.currentClothes = {401, 102, 402, 999, 501};
    // 102 is dropped from the bodies because 101 already fills the skin, and from the clothes
    // because its category belongs to a body. 402 loses to the earlier top 401. 999 has no
    // category to clash with, so it stays.
    o.CleanDuplicates();
    EXPECT_EQ(o.currentBodies, (std::vector<int>{101, 201}));
    EXPECT_EQ(o.currentClothes, (std::vector<int>{401, 999, 501}));
}

TEST(DressUpOutfitTest, PuttingOnReplacesTheSlotInPlaceAndSlotsGoByKey) {
    auto o = Catalogue();
    o.currentBodies = {101, 201};
    o.currentClothes = {401, 501};
    // The first argument is the item to put on and the third the one to take off, with 0 for none;
    // the second is true for a body item. 402 shares category 10 with 401 and takes over its
    // position.
    o.AddOrRemoveItemToAvatar(402, false, 0);
    EXPECT_EQ(o.currentClothes, (std::vector<int>{402, 501}));
    // Category 12 has the top's key: one slot with category 10.
    o.AddOrRemoveItemToAvatar(601, false, 0);
    EXPECT_EQ(o.currentClothes, (std::vector<int>{601, 501}));
    o.AddOrRemoveItemToAvatar(102, true, 0);
    EXPECT_EQ(o.currentBodies, (std::vector<int>{102, 201}));
    // Taking off removes from both lists; putting on an empty slot appends.
    o.AddOrRemoveItemToAvatar(0, false, 601);
    EXPECT_EQ(o.currentClothes, (std::vector<int>{501}));
    o.AddOrRemoveItemToAvatar(401, false, 0);
    EXPECT_EQ(o.currentClothes, (std::vector<int>{501, 401}));
}

TEST(DressUpOutfitTest, CategoriesWithoutItemsArePrunedWhereverTheyAre) {
    auto o = Catalogue();
    // This reference stays valid below, since the later insert goes into the separate list of
    // bodies.
    auto& clothes = *o.categoriesAll.payload->clothes;
    clothes.push_back({14, "LAST", "", "CLOTHES_LAST"});
    o.categoriesAll.payload->bodies->insert(o.categoriesAll.payload->bodies->begin(), {3, "NONE", "", "BODIES_NONE"});
    // Empty categories now stand at the front of both lists and at the end of the clothes. 3, 13
    // and 14 must go, and the rest keep their order.
    o.PruneCategories();
    std::vector<int> ids;
    for (const auto& c : o.Bodies()) ids.push_back(c.id);
    for (const auto& c : o.Clothes()) ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 10, 11, 12}));
}

TEST(DressUpOutfitTest, LookupsAndMissingLists) {
    auto o = Catalogue();
    EXPECT_FALSE(o.IsClothById(101));
    EXPECT_TRUE(o.IsClothById(401));
    EXPECT_TRUE(o.IsClothById(999));  // unknown: not a body item
    EXPECT_EQ(o.FindCategoryKeyForId(12), std::optional<std::string>("CLOTHES_TOP"));
    EXPECT_EQ(o.FindCategoryKeyForId(77), std::nullopt);
    EXPECT_TRUE(o.IsComplete());
    o.categoriesAll.payload->clothes.reset();
    EXPECT_FALSE(o.IsComplete());
    // A new catalogue brings the clothes back, so that the item list is the only thing missing in
    // the last check.
    o = Catalogue();
    o.itemsAllShop.payload.reset();
    EXPECT_FALSE(o.IsComplete());
}

TEST(DressUpOutfitTest, TheSaveBodyListsBodiesFirst) {
    // The clothes go out under the name "dressup", not "clothes".
    DressUpAddItemAvatar::QueryParams q{{12, 40}, {7}};
    EXPECT_EQ(q.ToJson(), R"({"bodies":[12,40],"dressup":[7]})");
}

}  // namespace
}  // namespace QuilloraTest

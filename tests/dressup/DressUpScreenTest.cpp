/*
 * Drives the dress-up shop as a player would, against the reference server, and checks worn lists,
 * cards, avatar layers and coins after each step. The fixture opens the screen, taps cards and
 * runs frames until requests have settled, so most checks can read the screen's state directly.
 * The guest starts with 50 coins and six worn items, and the expected numbers follow from that.
 * Reopening the shop shows what was kept.
 */
#include "dressup/DressUpTestSupport.h"

#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "app/UiFind.h"
#include "platform/ui/Text.h"

namespace QuilloraTest {
namespace {

using Assets::Scripts::DressUp::DressUpPopupScreen;
using Assets::Scripts::DressUp::DressUpScreen;

// Gives, for each shown child from back to front, its index in the list of spawned layers. The
// result 0, 1, 2 and so on therefore means that the drawing order matches the spawn order.
std::vector<int> LayerOrder(DressUpScreen* screen) {
    // The drawing order is the order of the avatar's shown children.
    std::vector<int> ids;
    auto* avatar = screen->avatar.avatarRectTransform.Get();
    std::vector<const Platform::GameObject*> layers;
    for (const auto& v : screen->avatar.spawnAvatarObjects) layers.push_back(v.Get());
    for (size_t i = 0; i < avatar->childCount(); ++i) {
        auto* child = avatar->GetChild(i);
        // Inactive children are not drawn, so they have no part in the order.
        if (!child->activeSelf()) continue;
        for (size_t k = 0; k < layers.size(); ++k)
            if (layers[k] == child) ids.push_back(static_cast<int>(k));
    }
    return ids;
}

TEST_F(DressUpTest, OpensOnTheOutfitTabWithTheAvatarDrawnBodiesFirst) {
    Open();
    EXPECT_EQ(screen->outfit.Bodies().size(), 3u);
    EXPECT_EQ(screen->outfit.Clothes().size(), 5u);
    // One button for each of the 3 body and 5 cloth categories, and one for the outfit tab.
    EXPECT_EQ(screen->categoryBar.spawnCategoriesObjects.size(), 9u);
    EXPECT_EQ(screen->current_category_type, DressUpScreen::CAT_TYPE_SPECIAL);
    // The outfit tab leaves out the skin and the eyes.
    EXPECT_EQ(CardIds(), (std::vector<int>{301, 601, 501, 401}));
    EXPECT_EQ(screen->outfit.currentBodies, (std::vector<int>{101, 201, 301}));
    EXPECT_EQ(screen->outfit.currentClothes, (std::vector<int>{601, 501, 401}));
    // Six layers, skin to top, every one with its picture, scaled by the outfit's ratio.
    ASSERT_EQ(screen->avatar.spawnAvatarObjects.size(), 6u);
    EXPECT_EQ(LayerOrder(screen), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (const auto& layer : screen->avatar.spawnAvatarObjects) {
        auto* image = layer->GetComponent<Platform::Image>();
        EXPECT_TRUE(image->enabled() && image->sprite);
        EXPECT_FLOAT_EQ(layer->transform.localScale.x, 1.7f * screen->scaleRatio);
    }
    // The six layers split into three body items and three clothes.
    EXPECT_EQ(screen->avatar.avatarBodyElements.size(), 3u);
    EXPECT_EQ(screen->avatar.avatarClothElements.size(), 3u);
    // Worn cards carry the red frame and the green check, and no price.
    for (auto* card : Cards()) {
        EXPECT_TRUE(Shown(card->gameObject(), "RedFrame"));
        EXPECT_TRUE(Shown(card->gameObject(), "GreenCheck"));
        EXPECT_FALSE(Shown(card->gameObject(), "Price"));
        EXPECT_TRUE(card->thumb()->sprite);
    }
}

TEST_F(DressUpTest, BuyingWithCoinsAsksThePriceWearsTheItemAndTheNextVisitShowsIt) {
    Open();
    screen->OnCategoryClothClick(ClothCategoryIndex("CLOTHES_OUTERWEAR"));
    EXPECT_EQ(screen->headerText->text, Quillora::Localize("DRESSUP_CAT_OUTERWEAR"));
    ASSERT_EQ(CardIds(), (std::vector<int>{701, 702, 703, 704}));
    auto* coat = Card(702);
    // The price shows only while the item is not owned; after the purchase the same label is
    // empty.
    EXPECT_EQ(coat->priceText()->text, "35");
    EXPECT_FALSE(Shown(coat->gameObject(), "GreenCheck"));
    EXPECT_EQ(Card(704)->priceText()->text, "");  // free

    TapCard(702);
    auto* popup = DressUpPopupScreen::instance.Get();
    ASSERT_TRUE(popup && popup->PopupState());
    EXPECT_EQ(Quillora::UI::FindPart<Platform::Text>(popup->gameObject(), "Panel/Message")->text,
              Quillora::Localize("PRICE_LABEL") + "35");
    popup->OkayClickEvent();  // no video is loaded: bought at once at the full price
    // The purchase is a server call, so ownership arrives some frames after the tap.
    ASSERT_TRUE(PumpUntil([&] { return screen->outfit.IsOwned(702); }, 10));
    Settle();
    // 50 coins less the price of 35.
    EXPECT_EQ(root->gameData->Coins, 15);
    // Nothing was worn in the outerwear slot, so the coat goes to the end and adds a seventh
    // layer.
    EXPECT_EQ(screen->outfit.currentClothes, (std::vector<int>{601, 501, 401, 702}));
    EXPECT_TRUE(Shown(Card(702)->gameObject(), "RedFrame"));
    EXPECT_EQ(Card(702)->priceText()->text, "");
    EXPECT_EQ(screen->avatar.spawnAvatarObjects.size(), 7u);

    // Too dear for what is left: nothing is asked and nothing is bought.
    screen->OnCategoryBodyClick(2);  // hair
    // 30 coins is more than the 15 left, so the popup has to stay closed.
    TapCard(305);                    // 30 coins
    EXPECT_FALSE(popup->PopupState());
    EXPECT_FALSE(screen->outfit.IsOwned(305));
    EXPECT_EQ(root->gameData->Coins, 15);

    Close();
    // Closing the shop tells the surrounding panel once, which lets it show the new coin balance.
    EXPECT_EQ(services.panelUpdates, 1);
    Open();
    EXPECT_EQ(screen->outfit.currentClothes, (std::vector<int>{601, 501, 401, 702}));
    EXPECT_TRUE(screen->outfit.IsOwned(702));
    EXPECT_EQ(root->gameData->Coins, 15);
}

TEST_F(DressUpTest, AFreeItemIsBoughtWithoutAQuestionAndReplacesItsSlotInPlace) {
    Open();
    screen->OnCategoryClothClick(ClothCategoryIndex("CLOTHES_TOP"));
    // Free and not owned yet: bought without a question; a quick second tap sends nothing more.
    Card(405)->gameObject()->GetComponent<Platform::Button>()->Press();
    TapCard(405);
    EXPECT_FALSE(DressUpPopupScreen::instance->PopupState());
    // This is the fixture's general popup, not the shop's price popup checked above; neither may
    // open.
    EXPECT_FALSE(popup->PopupState());
    ASSERT_TRUE(PumpUntil([&] { return screen->outfit.IsOwned(405); }, 10));
    // 405 takes the third place, which 401 held, because both are tops.
    EXPECT_EQ(screen->outfit.currentClothes, (std::vector<int>{601, 501, 405}));
    EXPECT_EQ(root->gameData->Coins, 50);
    // An owned item goes on at once, in the same place.
    TapCard(401);
    EXPECT_EQ(screen->outfit.currentClothes, (std::vector<int>{601, 501, 401}));
}

TEST_F(DressUpTest, TheOutfitTabTakesItemsOffAndPutsThemBack) {
    Open();
    TapCard(301);  // hair off; the card stays for a second tap
    EXPECT_EQ(screen->outfit.currentBodies, (std::vector<int>{101, 201}));
    // The list of cards is left as it was when an item comes off, otherwise the second tap would
    // have nothing to hit.
    EXPECT_EQ(CardIds(), (std::vector<int>{301, 601, 501, 401}));
    EXPECT_FALSE(Shown(Card(301)->gameObject(), "RedFrame"));
    EXPECT_EQ(screen->avatar.spawnAvatarObjects.size(), 5u);
    TapCard(301);
    EXPECT_EQ(screen->outfit.currentBodies, (std::vector<int>{101, 201, 301}));
    // Saved on close without the shoes; the server keeps that.
    TapCard(601);
    Close();
    Open();
    EXPECT_EQ(screen->outfit.currentClothes, (std::vector<int>{501, 401}));
}

TEST_F(DressUpTest, TapsWaitForTheOutfitAndTheArrowsWalkTheBar) {
    // Pushed by hand, because Open would wait until the data is loaded and this test needs the
    // moment before.
    Quillora::BackStackManager::Instance().PushScene(screen, true);
    screen->OnCategoryBodyClick(0);
    screen->OnButtonNextCategory();
    // -1 shows that neither the category tap nor the arrow selected anything before loading.
    EXPECT_EQ(screen->current_category_id, -1);
    ASSERT_TRUE(PumpUntil([&] { return screen->isDataLoaded; }, 20));
    Settle();
    // The outfit tab is the first on the bar, so going back from it changes nothing.
    screen->OnButtonPrevCategory();
    EXPECT_EQ(screen->current_category_type, DressUpScreen::CAT_TYPE_SPECIAL);
    std::vector<std::pair<int, int>> walk;
    // Eight steps reach the last category; the ninth has nowhere to go, so the final pair appears
    // twice.
    for (int i = 0; i < 9; ++i) {
        screen->OnButtonNextCategory();
        walk.push_back({screen->current_category_type, screen->current_category_index});
    }
    // The first number is 0 for bodies and 1 for clothes, the second the index within that list.
    EXPECT_EQ(walk, (std::vector<std::pair<int, int>>{
                        {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 4}}));
    EXPECT_FALSE(screen->categoryBar.arrowRight->gameObject()->activeSelf());
    // Eight steps lead back to the outfit tab, and the ninth again stays put.
    for (int i = 0; i < 9; ++i) screen->OnButtonPrevCategory();
    EXPECT_EQ(screen->current_category_type, DressUpScreen::CAT_TYPE_SPECIAL);
    EXPECT_FALSE(screen->categoryBar.arrowLeft->gameObject()->activeSelf());
}

TEST_F(DressUpTest, TheAvatarTapZoomsInAndFadesTheItemsOut) {
    Open();
    auto* avatar = screen->avatar.avatarRectTransform.Get();
    EXPECT_FLOAT_EQ(avatar->transform.localScale.x, 0.7f);
    screen->OnAvatarClick();
    // Long enough for the zoom and the fade to finish, so the end values can be compared exactly.
    Run(0.8);
    EXPECT_TRUE(screen->avatar.isZoomIn);
    EXPECT_FLOAT_EQ(avatar->transform.localScale.x, 1.f);
    // Once faded out, the group is also switched off, not just left transparent.
    EXPECT_FALSE(screen->clothItemsCanvasGroup->gameObject()->activeSelf());
    screen->OnAvatarClick();
    Run(0.8);
    EXPECT_FLOAT_EQ(avatar->transform.localScale.x, 0.7f);
    EXPECT_FLOAT_EQ(screen->clothItemsCanvasGroup->alpha, 1.f);
    // Releasing a zoom button stops the zoom where it is.
    screen->ButtonZoomIn();
    // Much shorter than the full zoom, so the release comes while the scale is still between its
    // two ends.
    Run(0.1);
    screen->ButtonZoomReleased();
    const float stopped = avatar->transform.localScale.x;
    // If the zoom were still running, this half second would move the scale away from the stored
    // value.
    Run(0.5);
    EXPECT_GT(stopped, 0.7f);
    EXPECT_LT(stopped, 1.f);
    EXPECT_FLOAT_EQ(avatar->transform.localScale.x, stopped);
}

}  // namespace
}  // namespace QuilloraTest

/*
 * Item cards are spawned from the pool for one category or for the worn outfit, and their taps go
 * to the screen. Both builders clear the grid and then add cards through AddItemView, which fills
 * each card from its item and the outfit's state. RefreshItemsView_Prices later updates the same
 * cards in place. Bind has to run before any of these.
 */
#include "dressup/DressUpItemGrid.h"

#include <algorithm>

#include "dressup/ButtonCloth.h"
#include "dressup/DressUpScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace Assets::Scripts::DressUp {

void DressUpItemGrid::Bind(DressUpScreen* screen, Platform::GameObject* root) {
    screen_ = screen;
    panelClothSelectScrollRect = root->Find("ItemPanel/Grid/Viewport/Content");
}

void DressUpItemGrid::Clear() { DressUpViewPool::GiveBackAll(spawnItemsObjects); }

void DressUpItemGrid::FitCells(float width, int columns) {
    auto* grid =
        panelClothSelectScrollRect ? panelClothSelectScrollRect->GetComponent<Platform::GridLayoutGroup>() : nullptr;
    if (!grid || columns <= 0) return;
    // With a width of 400, padding of 10 on both sides, spacing of 10 and three columns, inner is
    // 400 - 20 - 20 = 360, so a cell is 120 wide and 141.6 high.
    const float inner =
        width - grid->padding.left - grid->padding.right - grid->spacing.x * static_cast<float>(columns - 1);
    // The floor of 80 wins on a narrow grid, and the row may then be wider than the space
    // available.
    const float cell = std::max(80.f, inner / static_cast<float>(columns));
    grid->cellSize = {cell, cell * 1.18f};
    grid->constraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
}

ButtonCloth* DressUpItemGrid::AddItemView(const DressUpItemsAllShop::Item& item, std::function<void()> onTap) {
    Platform::GameObject* go = screen_->pool.Spawn(TEMPLATE, panelClothSelectScrollRect.Get());
    if (!go) return nullptr;
    auto* card = go->GetComponent<ButtonCloth>();
    if (!card) card = go->AddComponent<ButtonCloth>();
    // The item goes in first, because Refresh reads the id, the price and the currency back from
    // the card.
    card->SetItem(item);
    card->SetImage(item.media.icon);
    Refresh(*card);
    if (auto* button = go->GetComponent<Platform::Button>()) {
        // A pooled card still has the tap action of its former item.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(onTap));
    }
    spawnItemsObjects.emplace_back(go);
    return card;
}

void DressUpItemGrid::Refresh(ButtonCloth& card) const {
    const auto& outfit = screen_->outfit;
    const int id = card.Item().id;
    const bool owned = outfit.IsOwned(id);
    card.UpdateData(outfit.IsWorn(id), owned);
    card.SetPrice(owned, card.Item().price);
}

void DressUpItemGrid::RefreshItemsView(int category_id) {
    if (!screen_) return;
    currentCategoryId = category_id;
    Clear();
    const auto& items = screen_->outfit.Items();
    Platform::Handle<DressUpScreen> self(screen_);
    // The tap carries the index in the whole catalogue, not the place in the grid: the first card
    // shown may well send 7. The index holds only as long as the item list is unchanged.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].item_category_id == category_id)
            AddItemView(items[i], [self, i] {
                if (self) self->OnItemClick(static_cast<int>(i));
            });
    // A new category starts at the top, which is 1 on the vertical scale.
    if (auto* scroll = panelClothSelectScrollRect ? panelClothSelectScrollRect->parent() : nullptr)
        if (auto* rect = scroll->parent() ? scroll->parent()->GetComponent<Platform::ScrollRect>() : nullptr)
            rect->SetVerticalNormalizedPosition(1.f);
}

void DressUpItemGrid::BuildOutfitItemsView() {
    if (!screen_) return;
    currentCategoryId = 0;
    Clear();
    const auto& outfit = screen_->outfit;
    Platform::Handle<DressUpScreen> self(screen_);
    // Added in position order: bodies by their index in the body list, then clothes.
    auto add = [&](int id) {
        const auto* item = outfit.FindItemForId(id);
        if (!item) return;
        // Here the tap carries the item's id, so it still names the right item after the worn
        // lists have changed.
        AddItemView(*item, [self, id] {
            if (self) self->OnOutfitItemClick(id);
        });
    };
    const auto bodies = outfit.currentBodies;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const auto* item = outfit.FindItemForId(bodies[i]);
        // An item whose category is unknown has no key and is therefore shown; an id missing from
        // the catalogue is skipped inside add.
        auto key = item ? outfit.FindCategoryKeyForId(item->item_category_id) : std::nullopt;
        // The base body and the eyes cannot be taken off, so the outfit tab never shows them.
        if (key && (*key == "BODIES_BODY" || *key == "BODIES_EYES")) continue;
        add(bodies[i]);
    }
    const auto clothes = outfit.currentClothes;
    for (int id : clothes) add(id);
}

// Tap actions, card order and scroll position stay as they are; only the frame, the check and the
// price are set again.
void DressUpItemGrid::RefreshItemsView_Prices() {
    for (auto& view : spawnItemsObjects)
        if (auto* card = view ? view->GetComponent<ButtonCloth>() : nullptr) Refresh(*card);
}

}  // namespace Assets::Scripts::DressUp

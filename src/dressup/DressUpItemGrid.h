#pragma once

#include <functional>
#include <vector>

#include "dressup/DressUpResponses.h"
#include "platform/core/GameObject.h"

namespace Assets::Scripts::DressUp {

class DressUpScreen;
class ButtonCloth;

// The grid of item cards: the items of the selected category in catalogue order, or on the
// outfit tab every worn item except the base body and the eyes. A card removed from the
// outfit stays until the grid is rebuilt, so a second tap puts the item back.
class DressUpItemGrid {
public:
    static constexpr const char* TEMPLATE = "ButtonCloth";

    Platform::Handle<Platform::GameObject> panelClothSelectScrollRect;
    std::vector<Platform::Handle<Platform::GameObject>> spawnItemsObjects;
    // The category the grid shows; 0 for the outfit tab.
    int currentCategoryId = 0;

    void Bind(DressUpScreen* screen, Platform::GameObject* root);
    void RefreshItemsView(int category_id);
    void BuildOutfitItemsView();
    void RefreshItemsView_Prices();
    void Clear();
    // Cell size and column count for the grid's width.
    void FitCells(float width, int columns);

private:
    ButtonCloth* AddItemView(const DressUpItemsAllShop::Item& item, std::function<void()> onTap);
    void Refresh(ButtonCloth& card) const;
    DressUpScreen* screen_ = nullptr;
};

}  // namespace Assets::Scripts::DressUp

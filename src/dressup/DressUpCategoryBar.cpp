/*
 * A row of pooled category buttons is built from the outfit's category lists, and taps on it are
 * passed to the screen. A button's place in spawnCategoriesObjects is its category position, and
 * the marking code computes the same position from a type and an index. So RefreshCategoriesView
 * has to run after Bind and again whenever the category lists change, before a category is marked.
 */
#include "dressup/DressUpCategoryBar.h"

#include "app/LocalizeFallback.h"
#include "app/UiFind.h"
#include "cache/AssetCache.h"
#include "dressup/DressUpScreen.h"
#include "platform/engine/PackedSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Assets::Scripts::DressUp {

using Quillora::UI::FindPart;

void DressUpCategoryBar::Bind(DressUpScreen* screen, Platform::GameObject* root) {
    screen_ = screen;
    panelItemTypeScrollRect = root->Find("ItemPanel/CategoryBar/Scroll/Viewport/Content");
    arrowLeft = FindPart<Platform::Image>(root, "ItemPanel/CategoryBar/ArrowLeft");
    arrowRight = FindPart<Platform::Image>(root, "ItemPanel/CategoryBar/ArrowRight");
    // The click handlers can outlive the screen, so they hold a handle and do nothing once it is
    // gone.
    Platform::Handle<DressUpScreen> self(screen);
    Quillora::UI::BindClick(root, "ItemPanel/CategoryBar/ArrowLeft", [self] {
        if (self) self->OnButtonPrevCategory();
    });
    Quillora::UI::BindClick(root, "ItemPanel/CategoryBar/ArrowRight", [self] {
        if (self) self->OnButtonNextCategory();
    });
}

void DressUpCategoryBar::Clear() { DressUpViewPool::GiveBackAll(spawnCategoriesObjects); }

Platform::GameObject* DressUpCategoryBar::ButtonAt(int position) const {
    // The sign is tested first, because a negative position cast to size_t would become a huge
    // number.
    if (position < 0 || static_cast<size_t>(position) >= spawnCategoriesObjects.size()) return nullptr;
    return spawnCategoriesObjects[static_cast<size_t>(position)].Get();
}

Platform::GameObject* DressUpCategoryBar::AddButton(Platform::SpritePtr icon, const std::string& label,
                                                    std::function<void()> onTap) {
    Platform::GameObject* go = screen_->pool.Spawn(TEMPLATE, panelItemTypeScrollRect.Get());
    if (!go) return nullptr;
    if (auto* img = FindPart<Platform::Image>(go, "Icon")) {
        img->sprite = std::move(icon);
        // A pooled button may come back in the selected colour, so the icon starts again from
        // black.
        img->color = Platform::Color::Black();
    }
    Quillora::UI::SetPartText(go, "Label", label);
    if (auto* button = go->GetComponent<Platform::Button>()) {
        // Without this a reused button would also run the action of the category it stood for
        // before.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(onTap));
    }
    // Appending here is what gives the button its position, so the order of the AddButton calls
    // matters.
    spawnCategoriesObjects.emplace_back(go);
    return go;
}

void DressUpCategoryBar::RefreshCategoriesView() {
    if (!panelItemTypeScrollRect || !screen_) return;
    Clear();
    Platform::Handle<DressUpScreen> self(screen_);
    AddButton(Platform::PackedSprites::Load(OUTFIT_SPRITE), Quillora::Localize("OUTFIT"), [self] {
        if (self) self->OnSpecialCategoryClick();
    });
    // Without a cache the buttons are still made, only without icons, so the positions stay the
    // same.
    auto* cache = Quillora::Helpers::AssetCache::Instance.Get();
    const auto& bodies = screen_->outfit.Bodies();
    // Each handler keeps its index by value. It counts within the body list alone, without the
    // outfit tab, and the cloth loop below likewise starts again from 0.
    for (size_t i = 0; i < bodies.size(); ++i)
        AddButton(cache ? cache->LoadSprite(bodies[i].icon) : nullptr, Quillora::Localize(bodies[i].name), [self, i] {
            if (self) self->OnCategoryBodyClick(static_cast<int>(i));
        });
    const auto& clothes = screen_->outfit.Clothes();
    for (size_t i = 0; i < clothes.size(); ++i)
        AddButton(cache ? cache->LoadSprite(clothes[i].icon) : nullptr, Quillora::Localize(clothes[i].name), [self, i] {
            if (self) self->OnCategoryClothClick(static_cast<int>(i));
        });
}

// Marks or unmarks one button; the caller has to unmark the former one itself. The scroll offset
// is the position divided by the last position: with eight buttons, position 5 gives 5/7, about
// 0.71, and the last button gives 1. A single button is not scrolled, which also avoids dividing
// by zero. The ScrollRect is looked for two levels above the content, past the viewport.
void DressUpCategoryBar::MarkCategoryAsCurrent(int type, int index, bool isCurrent) {
    if (!screen_) return;
    // Position 0 is the outfit tab and serves for every type other than body and cloth. With three
    // body categories, body index 1 is at 2 and cloth index 1 is at 1 + 3 + 1 = 5.
    int position = 0;
    if (type == DressUpScreen::CAT_TYPE_BODY) position = index + 1;
    else if (type == DressUpScreen::CAT_TYPE_CLOTH)
        position = index + static_cast<int>(screen_->outfit.Bodies().size()) + 1;
    Platform::GameObject* button = ButtonAt(position);
    if (!button) return;
    if (auto* img = FindPart<Platform::Image>(button, "Icon"))
        img->color = isCurrent ? CURRENT_COLOR : Platform::Color::Black();
    if (auto* label = FindPart<Platform::Text>(button, "Label"))
        label->color = isCurrent ? CURRENT_COLOR : Platform::Color{0.29f, 0.27f, 0.33f, 1.f};
    Quillora::UI::SetPartActive(button, "Underline", isCurrent);
    // The selected category is brought into view, so the arrows never select an unseen one.
    if (isCurrent && spawnCategoriesObjects.size() > 1 && panelItemTypeScrollRect)
        if (auto* viewport = panelItemTypeScrollRect->parent())
            if (auto* scroll = viewport->parent() ? viewport->parent()->GetComponent<Platform::ScrollRect>() : nullptr)
                scroll->SetHorizontalNormalizedPosition(static_cast<float>(position) /
                                                        static_cast<float>(spawnCategoriesObjects.size() - 1));
}

void DressUpCategoryBar::EnableArrows(bool left, bool right) {
    // A disabled arrow is not drawn and takes no taps.
    if (arrowLeft) arrowLeft->gameObject()->SetActive(left);
    if (arrowRight) arrowRight->gameObject()->SetActive(right);
}

}  // namespace Assets::Scripts::DressUp

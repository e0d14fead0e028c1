#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/gfx/Texture.h"

namespace Platform {
class Image;
}

namespace Assets::Scripts::DressUp {

class DressUpScreen;

// The horizontal bar of category buttons: the outfit tab first, then the body categories,
// then the cloth categories; the selected one is drawn in orange. Also the two arrows.
class DressUpCategoryBar {
public:
    static constexpr const char* TEMPLATE = "ButtonItemCategory";
    static constexpr const char* OUTFIT_SPRITE = "DressUp/outfit_v2";
    static constexpr Platform::Color CURRENT_COLOR{1.f, 0.3216f, 0.f, 1.f};

    Platform::Handle<Platform::GameObject> panelItemTypeScrollRect;
    Platform::Handle<Platform::Image> arrowLeft;
    Platform::Handle<Platform::Image> arrowRight;
    std::vector<Platform::Handle<Platform::GameObject>> spawnCategoriesObjects;

    void Bind(DressUpScreen* screen, Platform::GameObject* root);
    void RefreshCategoriesView();
    void MarkCategoryAsCurrent(int type, int index, bool isCurrent);
    void EnableArrows(bool left, bool right);
    void Clear();
    // The button of a category position (0: outfit tab), or none.
    Platform::GameObject* ButtonAt(int position) const;

private:
    // Buttons are added in bar order: outfit tab, bodies, clothes.
    Platform::GameObject* AddButton(Platform::SpritePtr icon, const std::string& label, std::function<void()> onTap);
    DressUpScreen* screen_ = nullptr;
};

}  // namespace Assets::Scripts::DressUp

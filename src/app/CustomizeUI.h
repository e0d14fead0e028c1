#pragma once

#include <optional>
#include <string>

#include "app/AppEvent.h"
#include "app/ConfigBig.h"
#include "platform/core/Component.h"

namespace Quillora::UI {

// Which theme colour an element takes. The numbers are stored in interface descriptions
// and never change.
enum class UICssClass {
    right_menu_text_color = 0,
    right_menu_background_color = 1,
    right_menu_icon_color = 2,
    left_menu_text_color = 3,
    chapter_list_button_background_color = 4,
    chapter_list_button_text_color = 5,
    chapter_title_screen_no_text_color = 6,
    chapter_title_screen_description_text_color = 7,
    gameplay_answers_choice_background_color = 8,
    gameplay_answers_choice_text_color = 9,
    popup_dialog_background_color = 10,
    popup_dialog_text_color = 11,
    popup_dialog_button_background_color = 12,
    popup_dialog_button_text_color = 13,
    free_pa_button_text_color = 21,
    free_pa_button_background_color = 22,
    free_pa_background_color = 23,
    gameplay_label_male_background_color = 24,
    gameplay_label_female_background_color = 25,
    left_menu_energy_daily_background_color = 26,
    left_menu_energy_daily_text_color = 27,
    left_menu_energy_premium_background_color = 28,
    left_menu_energy_premium_text_color = 29,
    gameplay_icon_color = 30,
    homepage_button_play_text_color = 31,
    homepage_button_play_background_color = 32,
    homepage_button_connect_text_color = 33,
    homepage_button_connect_background_color = 34,
    None = 36,
    dress_ribbon_background_color = 37,
    dress_ribbon_text_color = 38,
    left_menu_bg_color = 39,
};

// Which component of the element is coloured.
enum class ComponentType { Image = 0, Text = 1, RawImage = 2, SpriteRenderer = 3 };

// The theme member a class names; null for None and for numbers without a member.
const std::string* ThemeColor(const ConfigBig::Theme& theme, UICssClass cssClass);

// Colours an interface element from the remote theme once the configuration has arrived
// (at most once from the event), or whenever its screen calls UpdateColors().
class CustomizeUI : public Platform::ComponentT<CustomizeUI> {
public:
    UICssClass cssClass = UICssClass::None;
    ComponentType componentType = ComponentType::Image;
    bool hasAlpha = false;
    float alpha = 1.f;
    std::optional<ConfigBig::Theme> theme;
    bool islog = false;

    void UpdateColors();
    static const ConfigBig::Theme* GetTheme();

    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    AppEvent::Id subscription_ = 0;
};

}  // namespace Quillora::UI

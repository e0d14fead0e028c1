/*
 * Tints one interface element with a colour from the remote theme. Awake only subscribes to
 * OnLoadGameData; the colouring happens in UpdateColors, which that event or a direct call
 * reaches. From there the theme comes from GetTheme, ThemeColor picks the member for cssClass, and
 * the parsed colour goes to the component named by componentType. UpdateColors drops the
 * subscription as its first step, so whichever trigger comes first ends the wait for the event.
 */
#include "app/CustomizeUI.h"

#include "app/ActionEvents.h"
#include "app/GameManager.h"
#include "app/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/world/SpriteRenderer.h"

namespace Quillora::UI {

// Returns a pointer into `t`, not a copy, so it is valid only as long as that theme lives and is
// not reassigned. A new colour class needs both its enumerator and a case here; without the case
// it falls to the null at the end and the element keeps its own colour.
const std::string* ThemeColor(const ConfigBig::Theme& t, UICssClass c) {
    switch (c) {
        case UICssClass::right_menu_text_color:
            return &t.right_menu_text_color;
        case UICssClass::right_menu_background_color:
            return &t.right_menu_background_color;
        case UICssClass::right_menu_icon_color:
            return &t.right_menu_icon_color;
        case UICssClass::left_menu_text_color:
            return &t.left_menu_text_color;
        case UICssClass::chapter_list_button_background_color:
            return &t.chapter_list_button_background_color;
        case UICssClass::chapter_list_button_text_color:
            return &t.chapter_list_button_text_color;
        case UICssClass::chapter_title_screen_no_text_color:
            return &t.chapter_title_screen_no_text_color;
        case UICssClass::chapter_title_screen_description_text_color:
            return &t.chapter_title_screen_description_text_color;
        case UICssClass::gameplay_answers_choice_background_color:
            return &t.gameplay_answers_choice_background_color;
        case UICssClass::gameplay_answers_choice_text_color:
            return &t.gameplay_answers_choice_text_color;
        case UICssClass::popup_dialog_background_color:
            return &t.popup_dialog_background_color;
        case UICssClass::popup_dialog_text_color:
            return &t.popup_dialog_text_color;
        case UICssClass::popup_dialog_button_background_color:
            return &t.popup_dialog_button_background_color;
        case UICssClass::popup_dialog_button_text_color:
            return &t.popup_dialog_button_text_color;
        case UICssClass::free_pa_button_text_color:
            return &t.free_pa_button_text_color;
        case UICssClass::free_pa_button_background_color:
            return &t.free_pa_button_background_color;
        case UICssClass::free_pa_background_color:
            return &t.free_pa_background_color;
        case UICssClass::gameplay_label_male_background_color:
            return &t.gameplay_label_male_background_color;
        case UICssClass::gameplay_label_female_background_color:
            return &t.gameplay_label_female_background_color;
        case UICssClass::left_menu_energy_daily_background_color:
            return &t.left_menu_energy_daily_background_color;
        case UICssClass::left_menu_energy_daily_text_color:
            return &t.left_menu_energy_daily_text_color;
        case UICssClass::left_menu_energy_premium_background_color:
            return &t.left_menu_energy_premium_background_color;
        case UICssClass::left_menu_energy_premium_text_color:
            return &t.left_menu_energy_premium_text_color;
        case UICssClass::gameplay_icon_color:
            return &t.gameplay_icon_color;
        case UICssClass::homepage_button_play_text_color:
            return &t.homepage_button_play_text_color;
        case UICssClass::homepage_button_play_background_color:
            return &t.homepage_button_play_background_color;
        case UICssClass::homepage_button_connect_text_color:
            return &t.homepage_button_connect_text_color;
        case UICssClass::homepage_button_connect_background_color:
            return &t.homepage_button_connect_background_color;
        case UICssClass::dress_ribbon_background_color:
            return &t.dress_ribbon_background_color;
        case UICssClass::dress_ribbon_text_color:
            return &t.dress_ribbon_text_color;
        case UICssClass::left_menu_bg_color:
            return &t.left_menu_bg_color;
        case UICssClass::None:
            return nullptr;
    }
    // Reached by values that match no enumerator, which stored numbers can hold: 14 to 20 and 35
    // are gaps in the enum.
    return nullptr;
}

// Null while there is no game manager, no game data, no configuration, or a configuration without
// a theme; UpdateColors treats all four alike.
const ConfigBig::Theme* CustomizeUI::GetTheme() {
    if (!GameManager::Instance || !GameManager::Instance->gameData) return nullptr;
    return GameManager::Instance->gameData->GetTheme();
}

void CustomizeUI::Awake() {
    // The callback holds a handle instead of a raw `this` and tests it first, so a call after the
    // component is gone does nothing.
    Platform::Handle<CustomizeUI> self(this);
    subscription_ = ActionEvents::OnLoadGameData.Subscribe([self] {
        if (self) self->UpdateColors();
    });
    if (islog) Platform::LogInfo("Object Name" + gameObject()->Path());
}

void CustomizeUI::OnDestroy() { Unsubscribe(); }

void CustomizeUI::Unsubscribe() {
    // Zero means not subscribed. Resetting the id makes repeated calls harmless, which matters
    // because both UpdateColors and OnDestroy come through here.
    if (subscription_) ActionEvents::OnLoadGameData.Unsubscribe(subscription_);
    subscription_ = 0;
}

void CustomizeUI::UpdateColors() {
    // Done before the theme is looked up, so a missing theme ends the subscription too; after that
    // only another direct call can colour the element.
    Unsubscribe();
    const ConfigBig::Theme* current = GetTheme();
    if (!current) {
        theme.reset();
        Platform::LogError("payload.game.ui.theme is null in BigConfig JSON!!!");
        return;
    }
    // The component keeps its own copy, and `value` below points into that copy rather than into
    // the game data's configuration.
    theme = *current;
    const std::string* value = ThemeColor(*theme, cssClass);
    // None, an unknown number or a colour left empty in the theme leaves the element as its layout
    // drew it.
    if (!value || value->empty()) return;
    Platform::Color color = Helpers::Utils::Color(*value);
    // The element's own alpha replaces the one from the theme colour; it is not multiplied with
    // it. With hasAlpha set and alpha 0.5, the result has alpha 0.5 whatever the theme says.
    if (hasAlpha) color.a = alpha;
    auto* go = gameObject();
    // An element lacking the chosen component is skipped without a log line, so a wrong
    // componentType shows only as an unchanged colour.
    switch (componentType) {
        case ComponentType::Image:
            if (auto* img = go->GetComponent<Platform::Image>()) img->color = color;
            break;
        case ComponentType::Text:
            if (auto* txt = go->GetComponent<Platform::Text>()) txt->color = color;
            break;
        case ComponentType::RawImage:
            if (auto* raw = go->GetComponent<Platform::RawImage>()) raw->color = color;
            break;
        case ComponentType::SpriteRenderer:
            if (auto* sr = go->GetComponent<Platform::SpriteRenderer>()) sr->color = color;
            break;
    }
}

}  // namespace Quillora::UI

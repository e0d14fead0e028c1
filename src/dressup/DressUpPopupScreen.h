#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/gfx/Texture.h"

namespace Assets::Scripts::DressUp {

// The price confirmation of the dress-up shop: the item's picture, the price with the
// currency's icon and two buttons. The Back key answers No.
//   Panel (first child, scaled in)/Title, Message, Message2, Picture, CurrencyIcon,
//   BtnYes/Text, BtnNo/Text
class DressUpPopupScreen : public Platform::ComponentT<DressUpPopupScreen> {
public:
    static constexpr int DIALOG_OK = 1;
    static constexpr int DIALOG_NO = 0;
    static constexpr float SHOW_SECONDS = 0.15f;
    static constexpr const char* LAYOUT_NAME = "DressUpPopupScreen";

    static inline Platform::Handle<DressUpPopupScreen> instance;

    Platform::Color starImageColor{1.f, 0.78f, 0.16f, 1.f};
    Platform::SpritePtr starSprite;
    Platform::SpritePtr dollarSprite;
    std::function<void(int)> optionEvent;
    // Whether coins are the game's currency; installed by whoever knows (the home panel).
    static inline std::function<bool()> isCoinsEnabled;

    // Builds the popup from its layout under `parent` (the overlay layer), hidden.
    static DressUpPopupScreen* Create(Platform::GameObject* parent, int siblingIndex = -1);

    void DisplayPopupClickEvent(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent,
                                Platform::SpritePtr spExpression, const std::string& sExtraMessage,
                                const std::string& sYes, const std::string& sNo);
    // The currency icon shown by the next DisplayPopupClickEvent; unset, the game's currency.
    void SetCurrency(bool coins) { currencyOverride_ = coins ? 1 : 0; }
    void OkayClickEvent();
    void NoClickEvent();
    bool PopupState() const;
    void EnableDisableObject(bool value);

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Answer(int value);
    int currencyOverride_ = -1;
};

}  // namespace Assets::Scripts::DressUp

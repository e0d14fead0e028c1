/*
 * Asks a question with a picture, a price line and two buttons, and hands the player's choice to a
 * callback. Create builds the popup hidden; DisplayPopupClickEvent stores the callback, fills the
 * parts and scales the panel in. Either button or the Back key ends in Answer, which hides the
 * popup and then passes the value on. SetCurrency has to come before DisplayPopupClickEvent, which
 * uses the choice once and then forgets it.
 */
#include "dressup/DressUpPopupScreen.h"

#include "app/ButtonSound.h"
#include "app/UiFind.h"
#include "platform/core/Log.h"
#include "platform/engine/PackedSprites.h"
#include "platform/input/Input.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/LayoutLoader.h"

namespace Assets::Scripts::DressUp {

using Quillora::UI::FindPart;

DressUpPopupScreen* DressUpPopupScreen::Create(Platform::GameObject* parent, int siblingIndex) {
    if (!parent) return nullptr;
    auto built = Platform::LayoutLoader::Load(LAYOUT_NAME);
    if (!built) {
        Platform::LogError(std::string("layout ") + LAYOUT_NAME + ": " + built.error);
        return nullptr;
    }
    auto* go = parent->AddChild(std::move(built.root), siblingIndex);
    return go->AddComponent<DressUpPopupScreen>();
}

// Sprites that are already set are kept. The click handlers hold a Handle and test it, so a click
// that arrives after the component is gone does nothing.
void DressUpPopupScreen::Awake() {
    instance = this;
    if (!starSprite) starSprite = Platform::PackedSprites::Load("Icons/bolt");
    if (!dollarSprite) dollarSprite = Platform::PackedSprites::Load("Icons/coin");
    Platform::Handle<DressUpPopupScreen> self(this);
    Quillora::UI::BindClick(gameObject(), "Panel/BtnYes", [self] {
        if (self) self->OkayClickEvent();
    });
    Quillora::UI::BindClick(gameObject(), "Panel/BtnNo", [self] {
        if (self) self->NoClickEvent();
    });
    gameObject()->SetActive(false);
}

void DressUpPopupScreen::OnDestroy() {
    // Clears the shared handle only when it points here, so destroying an older popup does not
    // drop a newer one that took its place in Awake.
    if (instance == this) instance.Reset();
}

void DressUpPopupScreen::DisplayPopupClickEvent(const std::string& title, const std::string& msg,
                                                std::function<void(int)> event, Platform::SpritePtr spExpression,
                                                const std::string& sExtraMessage, const std::string& sYes,
                                                const std::string& sNo) {
    optionEvent = std::move(event);
    auto* root = gameObject();
    Quillora::UI::SetPartActive(root, "Panel/Title", !title.empty());
    Quillora::UI::SetPartText(root, "Panel/Title", title);
    Quillora::UI::SetPartText(root, "Panel/Message", msg);
    Quillora::UI::SetPartActive(root, "Panel/Message2", !sExtraMessage.empty());
    Quillora::UI::SetPartText(root, "Panel/Message2", sExtraMessage);
    if (auto* picture = FindPart<Platform::Image>(root, "Panel/Picture")) {
        picture->sprite = std::move(spExpression);
        // Without a sprite the image is switched off, so no picture of an earlier question stays
        // behind.
        picture->SetEnabled(picture->sprite != nullptr);
    }
    Quillora::UI::SetPartActive(root, "Panel/BtnYes", true);
    Quillora::UI::SetPartActive(root, "Panel/BtnNo", true);
    Quillora::UI::SetPartText(root, "Panel/BtnYes/Text", sYes);
    Quillora::UI::SetPartText(root, "Panel/BtnNo/Text", sNo);
    if (auto* icon = FindPart<Platform::Image>(root, "Panel/Message/CurrencyIcon")) {
        // A choice made with SetCurrency wins: 1 is coins, 0 is not. At -1 the isCoinsEnabled
        // callback decides, and with no callback installed the star is shown.
        const bool coins = currencyOverride_ >= 0 ? currencyOverride_ == 1 : (isCoinsEnabled && isCoinsEnabled());
        // The coin is drawn gold here: the popup's card is white.
        icon->color = coins ? Platform::Color{0.95f, 0.66f, 0.11f, 1.f} : starImageColor;
        icon->sprite = coins ? dollarSprite : starSprite;
    }
    currencyOverride_ = -1;
    EnableDisableObject(true);
}

bool DressUpPopupScreen::PopupState() const { return gameObject()->activeSelf(); }

void DressUpPopupScreen::EnableDisableObject(bool value) {
    auto* root = gameObject();
    if (!value) {
        root->SetActive(false);
        return;
    }
    root->SetActive(true);
    root->SetAsLastSibling();
    if (root->childCount() == 0) return;
    Platform::GameObject* panel = root->GetChild(0);
    // A scale-in still running from an earlier showing is stopped first; it would go on writing
    // the scale that is set to zero here.
    Platform::TweenManager::Instance().Kill(panel);
    panel->transform.localScale = {0, 0, 1};
    Platform::Tweens::Scale(panel, Platform::Vector3{1, 1, 1}, SHOW_SECONDS).SetEase(Platform::Ease::Linear);
}

void DressUpPopupScreen::Answer(int value) {
    Quillora::ButtonSound::Play();
    EnableDisableObject(false);
    // The callback may open this popup again; it owns the next question then.
    auto event = std::move(optionEvent);
    // A moved-from std::function is left in an unspecified state, so it is emptied by hand before
    // the call.
    optionEvent = nullptr;
    if (event) event(value);
}

void DressUpPopupScreen::OkayClickEvent() { Answer(DIALOG_OK); }
void DressUpPopupScreen::NoClickEvent() { Answer(DIALOG_NO); }

void DressUpPopupScreen::Update(float) {
    if (PopupState() && Platform::Input::backKeyPressed()) NoClickEvent();
}

}  // namespace Assets::Scripts::DressUp

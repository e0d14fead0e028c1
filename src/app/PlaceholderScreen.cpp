/*
 * A simple screen with a tagline and one button that opens a sample message box. Awake wires the
 * button and hides the screen; the texts are fetched later, each time OnScreenInit runs, so they
 * come from the dictionary in force at that moment.
 */
#include "app/PlaceholderScreen.h"

#include "app/ButtonSound.h"
#include "app/LocalizeFallback.h"
#include "app/PopupScreen.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quillora::UI {

namespace {
// A missing child or one without a Text is passed over, so a layout may leave either out.
void SetText(Platform::GameObject* root, const char* path, const std::string& value) {
    if (auto* go = root->Find(path))
        if (auto* t = go->GetComponent<Platform::Text>()) t->text = value;
}
}  // namespace

void PlaceholderScreen::Awake() {
    if (!instance) instance = this;
    if (auto* btn = gameObject()->Find("BtnDemo"))
        if (auto* b = btn->GetComponent<Platform::Button>()) {
            Platform::Handle<PlaceholderScreen> self(this);
            b->onClick.AddListener([self] {
                if (self) self->DemoClickEvent();
            });
        }
    // Screens wait hidden until the stack opens them.
    gameObject()->SetActive(false);
}

void PlaceholderScreen::OnDestroy() {
    if (instance == this) instance.Reset();
}

void PlaceholderScreen::OnScreenInit(const std::vector<std::string>& parameters) {
    SetText(gameObject(), "Tagline", Localize("PLACEHOLDER_TAGLINE"));
    SetText(gameObject(), "BtnDemo/Label", Localize("PLACEHOLDER_BUTTON"));
    CustomScreen::OnScreenInit(parameters);
}

void PlaceholderScreen::DemoClickEvent() {
    ButtonSound::Play();
    // Without a message box only the sound plays. The nullptr picks the overload with a callback
    // target, so closing the box calls nothing back; the two false flags show both No and Yes.
    if (PopupScreen::Instance)
        PopupScreen::Instance->DisplayPopupShow(Localize("DEMO_POPUP_TITLE"), Localize("DEMO_POPUP_MESSAGE"), nullptr,
                                                false, false);
}

}  // namespace Quillora::UI

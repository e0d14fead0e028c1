/*
 * Fills one pack's view from its data and passes a tap on to the owner. Bind must run before Init,
 * as it finds the child widgets; a missing child leaves an empty handle, which Init checks for.
 * The owner supplies onCollect, which is looked up at the moment of the tap.
 */
#include "rewards/NewFreePAView.h"

#include "app/LocalizeFallback.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillora::UI {

void NewFreePAView::Bind() {
    Platform::GameObject* go = gameObject();
    auto text = [go](const char* path) -> Platform::Text* {
        auto* o = go->Find(path);
        return o ? o->GetComponent<Platform::Text>() : nullptr;
    };
    amount = text("Amount");
    btnText = text("Btn/Text");
    collected = text("Collected");
    if (auto* o = go->Find("Btn")) btn = o->GetComponent<Platform::Button>();
}

void NewFreePAView::Init(const GetNewFreePaList::Payload& item) {
    itemData = item;
    if (collected) collected->gameObject()->SetActive(false);
    if (amount) amount->text = std::to_string(item.amount);
    if (btn) {
        // Copies of the template carry no listener of their own: bind this copy's button here.
        btn->onClick.RemoveAllListeners();
        Platform::Handle<NewFreePAView> self(this);
        btn->onClick.AddListener([self] {
            if (self) self->OnButtonClickEvent();
        });
    }
    // Opened is tested first, so a pack that is both opened and locked appears as collected.
    if (item.opened) {
        if (collected) collected->gameObject()->SetActive(true);
        if (btn) btn->gameObject()->SetActive(false);
    } else if (item.locked) {
        if (amount) amount->color = LOCKED_COLOR;
        if (btn)
            if (auto* image = btn->gameObject()->GetComponent<Platform::Image>()) image->color = LOCKED_COLOR;
        if (btnText) btnText->text = Localize("LOCKED");
    }
}

void NewFreePAView::OnButtonClickEvent() {
    // Needed because a locked pack's button is only greyed and still receives taps.
    if (itemData.opened || itemData.locked) return;
    if (onCollect) onCollect();
}

void NewFreePAView::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(amount);
    remap.Fix(btn);
    remap.Fix(btnText);
    remap.Fix(collected);
}

}  // namespace Quillora::UI

/*
 * Shows one question in the support list and opens the support sub-screen on it when tapped.
 * DisplayFAQData keeps the entry and derives index and method from it; the click packs these into
 * the sub-screen's parameters, so the data must be set before a tap can carry it.
 */
#include "settings/DisplayFAQQuestion.h"

#include "app/BackStackManager.h"
#include "app/CustomizeUI.h"
#include "app/UiFind.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "settings/SupportSubScreen.h"

namespace Quillora::Settings {

void DisplayFAQQuestion::Awake() {
    txtDescription = UI::FindPart<Platform::Text>(gameObject(), "Label");
    Platform::Handle<DisplayFAQQuestion> self(this);
    if (auto* b = gameObject()->GetComponent<Platform::Button>())
        b->onClick.AddListener([self] {
            // The listener tests its handle before the call instead of relying on a bare this
            // pointer.
            if (self) self->SupportSubScreenClickEvent();
        });
}

void DisplayFAQQuestion::RemapReferences(const Platform::ReferenceRemap& remap) { remap.Fix(txtDescription); }

void DisplayFAQQuestion::DisplayFAQData(const GetContactFAQ::Item& data) {
    // Entries are filled while the list is hidden, before they wake: find the text here.
    if (!txtDescription) txtDescription = UI::FindPart<Platform::Text>(gameObject(), "Label");
    item = data;
    if (txtDescription) txtDescription->text = item.name;
    // An entry with show_button gives 0, one without gives 1; SubScreenParameters sends the number
    // as text.
    index = item.show_button ? 0 : 1;
    // Id 1 yields "ContactSend"; id 7, for example, yields "ReportSend".
    method = item.id == CONTACT_ITEM_ID ? CONTACT_METHOD : REPORT_METHOD;
    if (auto* colors = UI::FindPart<UI::CustomizeUI>(gameObject(), "Label")) colors->UpdateColors();
}

std::vector<std::string> DisplayFAQQuestion::SubScreenParameters() const {
    return {std::to_string(index), item.name, item.description, method};
}

void DisplayFAQQuestion::SupportSubScreenClickEvent() {
    auto* sub = SupportSubScreen::instance.Get();
    if (!sub) {
        Platform::LogWarning("support: no sub-screen is installed");
        return;
    }
    BackStackManager::Instance().ReplaceScene(sub, 1, SubScreenParameters());
}

}  // namespace Quillora::Settings

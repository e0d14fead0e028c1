/*
 * Gathers development messages into one growing text and shows it on the panel. Both show methods
 * return early outside development mode; otherwise they switch the panel on, append to text and
 * let Refresh copy it to the label, so older messages stay above newer ones.
 */
#include "app/InfoPanel.h"

#include "app/Config.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace Quillora::UI {

void InfoPanel::Awake() {
    // The first panel to wake keeps the handle; later ones leave it alone.
    if (!instance) instance = this;
    if (auto* t = gameObject()->Find("Text")) label_ = t->GetComponent<Platform::Text>();
    gameObject()->SetActive(false);
}

void InfoPanel::OnDestroy() {
    if (instance == this) instance.Reset();
}

void InfoPanel::RemapReferences(const Platform::ReferenceRemap& remap) { remap.Fix(label_); }

void InfoPanel::EnableDisableObject(bool value) { gameObject()->SetActive(value); }

void InfoPanel::Refresh() {
    if (label_) label_->text = text;
}

void InfoPanel::ShowErrorMessage(std::string_view s) {
    if (!Config::IS_DEV_MODE()) return;
    EnableDisableObject(true);
    text.append(s);
    text.push_back('\n');
    Refresh();
    Platform::LogInfo(s);
}

void InfoPanel::ShowExceptionMessage(const std::exception* e, std::string_view source, std::string_view stackTrace) {
    if (!Config::IS_DEV_MODE()) return;
    EnableDisableObject(true);
    if (e) {
        // With the default arguments an error "bad" reads "bad ()" followed by an empty line.
        text.append(e->what()).append(" (").append(source).append(")\n").append(stackTrace).push_back('\n');
        Platform::LogError(e->what());
    } else {
        text.append(" NULL \n");
        Platform::LogError("InfoPanel: exception message without an error");
    }
    Refresh();
}

}  // namespace Quillora::UI

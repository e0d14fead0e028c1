#include "story/SMSView.h"

#include "platform/ui/Text.h"

namespace Quillora::GamePlay {

bool SMSView::Bind() {
    if (!text)
        if (auto* go = gameObject()->Find("Bubble/Text")) text = go->GetComponent<Platform::Text>();
    if (!headerText)
        if (auto* go = gameObject()->Find("Bubble/HeaderText")) headerText = go->GetComponent<Platform::Text>();
    return text && headerText;
}

void SMSView::SetText(const std::string& s) {
    Bind();
    if (text) text->text = s;
}

void SMSView::SetHeaderText(const std::string& s) {
    Bind();
    if (headerText) headerText->text = s;
}

void SMSView::SetHeaderTextColor(float r, float g, float b, float a) {
    Bind();
    if (headerText) headerText->color = Platform::Color{r, g, b, a};
}

void SMSView::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(text);
    remap.Fix(headerText);
}

}  // namespace Quillora::GamePlay

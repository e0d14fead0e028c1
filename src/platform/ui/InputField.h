#pragma once

#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace Platform {

// A one-line (or multi-line) text entry. A tap focuses it; the event system then sends it
// typed text, Backspace and Enter. The placeholder graphic shows while the text is empty.
// characterLimit counts UTF-16 units, as the game counts text.
class InputField : public ComponentT<InputField, Selectable>, public IPointerClickHandler, public ITextInputReceiver {
public:
    enum class LineType { SingleLine, MultiLineNewline };
    enum class ContentType { Standard, Password };

    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    int characterLimit = 0;  // 0: none
    LineType lineType = LineType::SingleLine;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to characterLimit) and reports the change.
    void SetText(std::string utf8);
    void SetTextWithoutNotify(std::string utf8);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends editing: onEndEdit with the text.
    void DeactivateInputField();

    void Awake() override;
    void OnDisable() override;
    void Update(float deltaTime) override;
    void OnPointerClick(const PointerEventData& e) override;
    void RemapReferences(const ReferenceRemap& remap) override;

    void TypeText(const char* utf8, size_t length) override;
    void TypeText(std::string_view utf8) { TypeText(utf8.data(), utf8.size()); }
    void Backspace() override;
    void Submit() override;
    void OnFocusLost() override;
    bool TakeFocus() override;

private:
    void Refresh();
    std::string Limit(std::string utf8) const;

    std::string text_;
    bool focused_ = false;
};

}  // namespace Platform

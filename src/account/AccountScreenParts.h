#pragma once

#include <string>

#include "app/UiFind.h"
#include "platform/ui/InputField.h"

namespace Quillora::Account {

// Where the form rows of the account screens sit in their layouts.
inline constexpr const char* FORM = "Scroll/Viewport/Content/";

inline std::string Row(const char* name) { return std::string(FORM) + name; }

inline Platform::InputField* FindInput(Platform::GameObject* root, const char* name) {
    return UI::FindPart<Platform::InputField>(root, Row(name));
}

inline std::string InputText(const Platform::Handle<Platform::InputField>& field) {
    return field ? field->text() : std::string();
}

inline void ClearInput(const Platform::Handle<Platform::InputField>& field) {
    if (field) field->SetTextWithoutNotify("");
}

}  // namespace Quillora::Account

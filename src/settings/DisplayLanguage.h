#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace Quillora::Settings {

// One language of the language popup: its flag, its name and its toggle. The entry's
// object (which carries the toggle) is named after the language code.
class DisplayLanguage : public Platform::ComponentT<DisplayLanguage> {
public:
    Platform::Handle<Platform::Text> txtLangName;
    Platform::Handle<Platform::Toggle> tgl;
    Platform::Handle<Platform::Image> imgFlag;

    void DisplayLanguageData(const std::string& localeCode, Platform::ToggleGroup* toggleGroup);

    void RemapReferences(const Platform::ReferenceRemap& remap) override;
};

}  // namespace Quillora::Settings

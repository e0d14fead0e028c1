#pragma once

#include <string>
#include <utility>

#include "app/AppEvent.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace Quillora::Localization {

// Fills the text element on its object from a key. When the element's own text begins
// with "!!", the rest is a template: "Hello $$PLAYER$$!" shows the pieces between pairs
// of "$$" as translated keys and the others as written.
class LocalizedLabel : public Platform::ComponentT<LocalizedLabel> {
public:
    static constexpr const char* TEMPLATE_MARK = "!!";
    static constexpr const char* KEY_MARK = "$$";

    LocalizedLabel() = default;
    LocalizedLabel(std::string key, bool capitalize) : localizedKey(std::move(key)), shouldCapitalize(capitalize) {}
    // A copy takes the key and template, never the subscription.
    LocalizedLabel(const LocalizedLabel& other);
    LocalizedLabel& operator=(const LocalizedLabel&) = delete;

    std::string localizedKey;
    bool shouldCapitalize = true;
    Platform::Handle<Platform::Text> textComponent;
    bool stringParseTranslation = false;
    std::string stringParseText;

    // Writes the translated text now (when a dictionary is held).
    void UpdateText();
    // The text a template gives with the current dictionary.
    static std::string TranslateTemplate(const std::string& templ);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override;

private:
    // The text element may be added after the label while a layout is built.
    Platform::Text* Bind();
    void OnLoadGameData();
    AppEvent::Id loadSubscription_ = 0;
    AppEvent::Id dictionarySubscription_ = 0;
};

}  // namespace Quillora::Localization

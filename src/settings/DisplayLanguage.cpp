/*
 * Fills one entry of the language list from a locale code. The parts are looked up on the first
 * fill and kept in handles, so filling does not depend on an earlier wake-up.
 */
#include "settings/DisplayLanguage.h"

#include "app/LanguageTables.h"
#include "app/UiFind.h"
#include "platform/core/GameObject.h"
#include "platform/ui/LayoutLoader.h"

namespace Quillora::Settings {

void DisplayLanguage::RemapReferences(const Platform::ReferenceRemap& remap) {
    remap.Fix(txtLangName);
    remap.Fix(tgl);
    remap.Fix(imgFlag);
}

void DisplayLanguage::DisplayLanguageData(const std::string& localeCode, Platform::ToggleGroup* toggleGroup) {
    auto* root = gameObject();
    if (!txtLangName) txtLangName = UI::FindPart<Platform::Text>(root, "Name");
    if (!tgl) tgl = root->GetComponent<Platform::Toggle>();
    if (!imgFlag) imgFlag = UI::FindPart<Platform::Image>(root, "Flag");
    if (txtLangName) txtLangName->text = Localization::LanguageTables::GetLanguageName(localeCode);
    if (tgl) {
        tgl->SetGroup(toggleGroup);
        // Set without notifying, so that marking the current language does not run the toggle's
        // listeners as a tap would.
        tgl->SetIsOnWithoutNotify(localeCode == Localization::LanguageTables::GetLocaleCode());
    }
    root->SetName(localeCode);
    if (imgFlag) {
        const auto& provider = Platform::LayoutLoader::spriteProvider();
        // The code "fr" asks for "Flags/fr"; with no provider set, the sprite is cleared.
        imgFlag->sprite = provider ? provider("Flags/" + localeCode) : nullptr;
    }
}

}  // namespace Quillora::Settings

/*
 * Keeps a static copy of the offered languages and their default until Reset empties both.
 */
#include "app/LangaugeList.h"

namespace Quillora::Localization {

void LangaugeList::Set(const ConfigBig::Languages& languages) {
    langaugeList = languages;
    defaultLang = languages.default_;
}

void LangaugeList::Reset() {
    langaugeList = {};
    defaultLang.clear();
}

}  // namespace Quillora::Localization

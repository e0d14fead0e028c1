#pragma once

#include <string>

#include "app/ConfigBig.h"

namespace Quillora::Localization {

// The languages the server offers, from the remote configuration; filled at start-up and
// read by the language popup and the account screen.
class LangaugeList {
public:
    static inline ConfigBig::Languages langaugeList;
    static inline std::string defaultLang;

    static void Set(const ConfigBig::Languages& languages);
    static void Reset();
};

}  // namespace Quillora::Localization

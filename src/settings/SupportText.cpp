#include "settings/SupportText.h"

#include <regex>

#include "app/AppInfo.h"
#include "app/LocalizeFallback.h"
#include "app/Placeholders.h"

namespace Quillora::Settings {

std::string SupportText::VersionLine() {
    return Localization::Placeholders::Replace(Localize("VERSION"),
                                               {{"version", std::string("<b>") + AppInfo::Version() + "</b>"}});
}

bool SupportText::isValidEmail(std::string_view email) {
    static const std::regex pattern(
        R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)");
    // Bounded: an address longer than this is refused by the server anyway, and the
    // matcher's backtracking stays small.
    if (email.size() > 254) return false;
    return std::regex_match(email.begin(), email.end(), pattern);
}

}  // namespace Quillora::Settings

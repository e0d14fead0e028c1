#pragma once

#include <string>
#include <string_view>

namespace Quillora::Settings {

// Texts shared by the help and support screens.
struct SupportText {
    // The localised "VERSION" with "{{ version }}" as the bold app version.
    static std::string VersionLine();
    // The whole field must be an address of the form the support desk accepts.
    static bool isValidEmail(std::string_view email);
};

}  // namespace Quillora::Settings

#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Quillora::Helpers {

using DateTime = std::chrono::system_clock::time_point;

// Local date-times as the index stores them: ISO 8601 round-trip text with the local
// offset, "2024-05-01T10:00:00.0000000+02:00".
class LocalDateTime {
public:
    static std::string Format(DateTime t);
    // Accepts any number of fractional digits and "Z", "+hh:mm", "-hh:mm" or no offset
    // (then the text is read as local time); nullopt for anything else.
    static std::optional<DateTime> Parse(std::string_view text);
};

}  // namespace Quillora::Helpers

/*
 * Looks up response headers by name, ignoring case, with a linear scan in arrival order.
 */
#include "platform/http/HttpResponse.h"

#include "platform/core/Strings.h"

namespace Platform {

// The pointer refers into headers and is valid only until that list changes.
const std::string* HttpResponse::FindHeader(std::string_view name) const {
    for (auto& [n, v] : headers)
        if (Strings::EqualsIgnoreCase(n, name)) return &v;
    return nullptr;
}

std::string HttpResponse::GetHeader(std::string_view name, std::string_view fallback) const {
    const std::string* v = FindHeader(name);
    // A header that is present but empty gives an empty string, not the fallback.
    return v ? *v : std::string(fallback);
}

std::vector<std::string> HttpResponse::GetHeaderValues(std::string_view name) const {
    std::vector<std::string> out;
    for (auto& [n, v] : headers)
        if (Strings::EqualsIgnoreCase(n, name)) out.push_back(v);
    return out;
}

}  // namespace Platform

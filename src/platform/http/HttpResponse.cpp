#include "platform/http/HttpResponse.h"

#include <strings.h>

namespace Platform {

namespace {
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

const std::string* HttpResponse::FindHeader(std::string_view name) const {
    for (auto& [n, v] : headers)
        if (SameName(n, name)) return &v;
    return nullptr;
}

std::string HttpResponse::GetHeader(std::string_view name, std::string_view fallback) const {
    const std::string* v = FindHeader(name);
    return v ? *v : std::string(fallback);
}

std::vector<std::string> HttpResponse::GetHeaderValues(std::string_view name) const {
    std::vector<std::string> out;
    for (auto& [n, v] : headers)
        if (SameName(n, name)) out.push_back(v);
    return out;
}

}  // namespace Platform

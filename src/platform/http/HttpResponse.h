#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// The outcome of one request. A transport failure (no answer at all: refused, unreachable,
// timed out, cancelled by shutdown) has status 0, transportError set and libcurl's text in
// errorMessage; an HTTP error status is a normal answer with transportError false.
struct HttpResponse {
    uint64_t requestId = 0;
    long status = 0;
    // Headers of the final answer (after redirects), in arrival order, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool transportError = false;
    std::string errorMessage;
    // Seconds from the start of the transfer to its end.
    double elapsed = 0.0;

    // Case-insensitive lookup of the first header with this name; nullptr when absent.
    const std::string* FindHeader(std::string_view name) const;
    std::string GetHeader(std::string_view name, std::string_view fallback = "") const;
    bool HasHeader(std::string_view name) const { return FindHeader(name) != nullptr; }
    // Every value of a header that may repeat (e.g. "Set-Cookie").
    std::vector<std::string> GetHeaderValues(std::string_view name) const;
    bool IsSuccess() const { return !transportError && status >= 200 && status < 300; }
};

}  // namespace Platform

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Platform {

// One HTTP request as the caller describes it. Only GET, POST, PUT and DELETE are sent;
// any other method is refused before anything reaches the network. Redirects are followed
// (http and https only, at most 10).
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Sent in this order. Nothing is added on the caller's behalf: no Content-Type, no
    // Cache-Control (libcurl's own Host, Accept and Accept-Encoding stay). A name or value
    // with a line break, or a name with a colon, makes the request refused.
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent as is when non-empty; POST and PUT always carry a body, empty when none is given.
    std::string body;
    // Limit on establishing the connection; 0 leaves libcurl's default (300 s).
    long connectTimeoutMs = 10000;
    // Limit on the whole transfer; 0 means none.
    long timeoutMs = 0;

    void AddHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
    }
};

}  // namespace Platform

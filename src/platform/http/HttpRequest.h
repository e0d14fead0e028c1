#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// One HTTP request as the caller describes it. Only GET, POST, PUT and DELETE are sent;
// any other method is refused before anything reaches the network. Redirects are followed
// (http and https only, at most 10).
struct HttpRequest {
    // What the answer is expected to be; each kind has its own ceiling on the body, so an
    // endless or oversized answer fails the transfer instead of filling memory.
    enum class BodyKind { Document, Picture, Sound };
    static constexpr size_t DOCUMENT_MAX_BYTES = 8u << 20;
    static constexpr size_t PICTURE_MAX_BYTES = 32u << 20;
    static constexpr size_t SOUND_MAX_BYTES = 32u << 20;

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
    // The transfer fails when fewer than `lowSpeedBytesPerSecond` arrive per second for
    // `lowSpeedSeconds` in a row (a drip that would otherwise never end); 0 means no check.
    long lowSpeedBytesPerSecond = 0;
    long lowSpeedSeconds = 0;
    BodyKind bodyKind = BodyKind::Document;
    // Ceiling on the (decoded) body; 0 takes the kind's.
    size_t maxBodyBytes = 0;

    size_t BodyLimit() const {
        if (maxBodyBytes > 0) return maxBodyBytes;
        switch (bodyKind) {
            case BodyKind::Picture:
                return PICTURE_MAX_BYTES;
            case BodyKind::Sound:
                return SOUND_MAX_BYTES;
            case BodyKind::Document:
                break;
        }
        return DOCUMENT_MAX_BYTES;
    }

    void AddHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

}  // namespace Platform

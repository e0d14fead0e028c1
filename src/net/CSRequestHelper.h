#pragma once

#include <map>
#include <string>

namespace Quillora::Api {

// One request to the game server as its caller describes it. The engine keeps it for the
// whole life of the request, so `retryCounter` counts down over the automatic retries and
// stays at 0 for resends the player asks for.
class CSRequestHelper {
public:
    static constexpr int DEFAULT_RETRIES = 3;
    static constexpr int DEFAULT_TIMEOUT_SECONDS = 60;
    // A server that remembers the key answers a repeated request with its first answer
    // instead of acting twice; servers that do not know it ignore it.
    static constexpr const char* IDEMPOTENCY_HEADER = "Idempotency-Key";

    std::string Uri;
    // JSON text of the body; never sent with GET. Empty means no body.
    std::string BodyString;
    int retryCounter = DEFAULT_RETRIES;
    // Seconds the whole transfer may take; 0 or less means no limit.
    int Timeout = DEFAULT_TIMEOUT_SECONDS;
    // GET, POST, PUT or DELETE, in any letter case.
    std::string Method = "GET";
    std::map<std::string, std::string> Headers;

    CSRequestHelper() = default;
    CSRequestHelper(std::string uri, std::string method) : Uri(std::move(uri)), Method(std::move(method)) {}

    // Gives this request a random key once; every retry of it then carries the same key.
    void MakeIdempotent();
    const std::string* IdempotencyKey() const;
};

}  // namespace Quillora::Api

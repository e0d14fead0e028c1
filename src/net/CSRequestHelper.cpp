/*
 * Gives a request its idempotency key: 16 random bytes written as 32 lowercase hex digits and kept
 * among the request's headers, so the key travels with each attempt.
 */
#include "net/CSRequestHelper.h"

#include <cstdio>
#include <random>

namespace Quillora::Api {

namespace {

std::string RandomKey() {
    unsigned char raw[16] = {};
    bool ok = false;
    if (FILE* f = std::fopen("/dev/urandom", "rb")) {
        ok = std::fread(raw, 1, sizeof raw, f) == sizeof raw;
        std::fclose(f);
    }
    if (!ok) {
        std::random_device rd;
        for (auto& c : raw) c = static_cast<unsigned char>(rd());
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

}  // namespace

void CSRequestHelper::MakeIdempotent() {
    // A key already there stays, even one the caller set; a new one would make a retry look like a
    // different request.
    if (!IdempotencyKey()) Headers[IDEMPOTENCY_HEADER] = RandomKey();
}

const std::string* CSRequestHelper::IdempotencyKey() const {
    auto it = Headers.find(IDEMPOTENCY_HEADER);
    return it == Headers.end() ? nullptr : &it->second;
}

}  // namespace Quillora::Api

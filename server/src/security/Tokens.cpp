/*
 * Creates random tokens and digests them, both as 64 hex digits for 32 bytes. The digest uses no
 * key or salt, so equal tokens give equal digests.
 */
#include "security/Tokens.h"

#include <sodium.h>

namespace quillora::server::security {

namespace {
std::string ToHex(const unsigned char* data, size_t size)
{
    // One extra byte for the terminator sodium_bin2hex writes, removed again below.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}
} // namespace

std::string Tokens::NewToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return ToHex(bytes, sizeof bytes);
}

std::string Tokens::Digest(const std::string& token)
{
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
    return ToHex(out, sizeof out);
}

} // namespace quillora::server::security

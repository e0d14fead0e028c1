/*
 * Checks the SHA-256 code against known digests, first through the one-shot call and then through
 * many updates closed by a final call, where the way the input is cut must not matter.
 */
#include "platform/device/Sha256.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Sha256, KnownDigests) {
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 55 and 64 bytes: the padding boundaries.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256::HexDigest(c.input), c.digest) << c.input.size();
}

TEST(Sha256, PiecewiseUpdatesMatchOneShot) {
    // One million 'a', fed in uneven pieces so blocks straddle calls.
    Sha256 h;
    std::string chunk(997, 'a');
    size_t left = 1000000;
    while (left > 0) {
        // Takes 0 to 6 bytes off the 997: with 1000000 left the remainder is 1, giving 996 bytes,
        // and the next piece has 991. The minimum keeps the last piece within what is left.
        size_t n = std::min(left, chunk.size() - left % 7);
        h.Update(chunk.data(), n);
        left -= n;
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (uint8_t b : h.Final()) out += std::string{hex[b >> 4], hex[b & 15]};
    EXPECT_EQ(out, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

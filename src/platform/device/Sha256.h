#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// SHA-256 (FIPS 180-4), used to derive identifiers that must not reveal their source.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    void Update(const void* data, size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    Digest Final();

    static Digest Hash(std::string_view bytes);
    // Lower-case hexadecimal digest.
    static std::string HexDigest(std::string_view bytes);

private:
    void Block(const uint8_t* block);
    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> buffer_{};
    size_t buffered_ = 0;
    uint64_t totalBytes_ = 0;
};

}  // namespace Platform

/*
 * Converts between encoded picture bytes and RGBA bitmaps, with SDL_image doing the compression
 * work. Decoding first parses the header by hand and refuses sizes over the limits, and only then
 * lets the library allocate pixels; the surface it returns is copied into a Bitmap and freed.
 * Encoding goes the other way: the bitmap is wrapped as a surface without a copy and saved into a
 * byte vector through a custom SDL stream. The file variants add disk access around these
 * in-memory steps.
 */
#include "platform/gfx/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Platform {

namespace {

// Callers may pass null when they do not want the reason.
void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Takes ownership of the surface and frees it even when the conversion fails, so the caller must
// not touch it afterwards.
std::optional<Bitmap> FromSurface(SDL_Surface* surface, std::string* error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        SetError(error, std::string("cannot convert picture to RGBA: ") + SDL_GetError());
        return std::nullopt;
    }
    Bitmap out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface pitch may include padding, while Bitmap rows are
    // packed at width * 4 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.Row(y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

// A surface over the image's own pixels: nothing is copied, the image must outlive it.
SDL_Surface* WrapImage(const Bitmap& image) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

// Collects what SDL writes into a growing byte vector.
struct VectorSink {
    // The stream state is two fields: data1 points to the caller's vector, and data2 holds the
    // position as an integer cast to a pointer, never dereferenced. The vector must outlive the
    // stream.
    static SDL_RWops* Open(std::vector<uint8_t>* out) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = out;
        rw->hidden.unknown.data2 = nullptr;  // write position
        rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(Buf(ctx).size()); };
        rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
            Sint64 base = whence == RW_SEEK_SET   ? 0
                          : whence == RW_SEEK_CUR ? Pos(ctx)
                                                  : static_cast<Sint64>(Buf(ctx).size());
            // A position past the end is accepted; a later write there grows the vector and
            // zero-fills the gap.
            Sint64 p = base + offset;
            if (p < 0) return SDL_SetError("seek before start");
            ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(p));
            return p;
        };
        rw->read = [](SDL_RWops* ctx, void* ptr, size_t size, size_t num) -> size_t {
            auto& b = Buf(ctx);
            size_t pos = static_cast<size_t>(Pos(ctx));
            if (size == 0 || pos >= b.size()) return 0;
            // Reads whole items only: with 15 bytes left and items of 4 bytes, at most 3 are
            // copied and 3 is returned.
            size_t n = std::min(num, (b.size() - pos) / size);
            std::memcpy(ptr, b.data() + pos, n * size);
            ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos + n * size));
            return n;
        };
        rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
            auto& b = Buf(ctx);
            size_t pos = static_cast<size_t>(Pos(ctx));
            size_t bytes = size * num;
            // Grows only when the write passes the end, so an encoder can seek back and patch
            // earlier bytes. At position 96 of 100, writing 8 bytes extends the vector to 104.
            if (b.size() < pos + bytes) b.resize(pos + bytes);
            std::memcpy(b.data() + pos, ptr, bytes);
            ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos + bytes));
            return num;
        };
        rw->close = [](SDL_RWops* ctx) -> int {
            // Frees the stream alone; the bytes stay with the vector's owner.
            SDL_FreeRW(ctx);
            return 0;
        };
        return rw;
    }
    static std::vector<uint8_t>& Buf(SDL_RWops* ctx) {
        return *static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
    }
    static Sint64 Pos(SDL_RWops* ctx) {
        return static_cast<Sint64>(reinterpret_cast<intptr_t>(ctx->hidden.unknown.data2));
    }
};

// A buffer shorter than width * height * 4 is refused too, since the wrapped surface would make
// the encoder read past its end.
bool CheckImage(const Bitmap& image, std::string* error) {
    if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        SetError(error, "cannot encode an empty picture");
        return false;
    }
    return true;
}

template <typename Save>
std::optional<std::vector<uint8_t>> Encode(const Bitmap& image, std::string* error, const char* what, Save save) {
    if (!CheckImage(image, error)) return std::nullopt;
    SDL_Surface* s = WrapImage(image);
    if (!s) {
        SetError(error, std::string("cannot wrap picture: ") + SDL_GetError());
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    SDL_RWops* rw = VectorSink::Open(&out);
    // The save callbacks ask SDL_image to close the stream, so rw must not be used or closed after
    // this. A stream that could not be allocated takes the same error path as a failed save.
    int rc = rw ? save(s, rw) : -1;
    // Releases the wrapper but not the pixels, which still belong to the image.
    SDL_FreeSurface(s);
    if (rc != 0) {
        SetError(error, std::string("cannot encode ") + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    return out;
}

bool WriteFile(const std::vector<uint8_t>& bytes, const std::string& path, std::string* error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // A failed open skips the write and is reported by the check below.
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        SetError(error, "cannot write " + path);
        return false;
    }
    return true;
}

// These readers do no bounds checks; callers test the length first. Bytes 01 02 read as 258
// big-endian and 513 little-endian.
uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
uint32_t Le16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t Le32(const uint8_t* p) { return Le16(p + 2) << 16 | Le16(p); }

bool Starts(std::span<const uint8_t> b, const char* magic, size_t n, size_t at = 0) {
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

// The first start-of-frame segment of a JPEG holds its size.
std::optional<ImageCodec::Size> JpegSize(std::span<const uint8_t> b) {
    // Starts after the two-byte start-of-image marker that ReadSize has already matched.
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone with no length field, so reading one would misplace the scan.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        size_t len = Be16(&b[i + 2]);
        // C4, C8 and CC lie inside the start-of-frame range but carry other data, not a frame
        // size.
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (i + 9 > b.size()) return std::nullopt;
            // Height comes before width in the segment, after the marker, length and precision
            // byte.
            return ImageCodec::Size{int(Be16(&b[i + 7])), int(Be16(&b[i + 5]))};
        }
        // The length counts its own two bytes, so a smaller value is malformed. A length of 16
        // moves the scan 18 bytes, marker included.
        if (len < 2) return std::nullopt;
        i += 2 + len;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageCodec::Size> ImageCodec::ReadSize(std::span<const uint8_t> b) {
    if (Starts(b, "\x89PNG\r\n\x1a\n", 8)) {
        if (b.size() < 24 || !Starts(b, "IHDR", 4, 12)) return std::nullopt;
        uint32_t w = Be32(&b[16]), h = Be32(&b[20]);
        // Values too large for int are saturated rather than turned negative, so CheckSize rejects
        // them as over the limit.
        if (w > INT32_MAX || h > INT32_MAX) return Size{INT32_MAX, INT32_MAX};
        return Size{int(w), int(h)};
    }
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return JpegSize(b);
    if (Starts(b, "GIF87a", 6) || Starts(b, "GIF89a", 6)) {
        if (b.size() < 10) return std::nullopt;
        return Size{int(Le16(&b[6])), int(Le16(&b[8]))};
    }
    if (Starts(b, "BM", 2)) {
        if (b.size() < 26) return std::nullopt;
        auto w = static_cast<int32_t>(Le32(&b[18])), h = static_cast<int32_t>(Le32(&b[22]));
        // BMP marks top-down rows with a negative height, so -480 means 480 rows. INT32_MIN has no
        // positive counterpart and is saturated.
        auto mag = [](int32_t v) { return v == INT32_MIN ? INT32_MAX : v < 0 ? -v : v; };
        return Size{mag(w), mag(h)};
    }
    if (Starts(b, "RIFF", 4) && Starts(b, "WEBP", 4, 8)) {
        // Thirty bytes cover the furthest field read in the three WebP layouts below.
        if (b.size() < 30) return std::nullopt;
        // The low 14 bits are the size; the top two hold a scaling hint.
        if (Starts(b, "VP8 ", 4, 12)) return Size{int(Le16(&b[26]) & 0x3FFF), int(Le16(&b[28]) & 0x3FFF)};
        if (Starts(b, "VP8L", 4, 12)) {
            // Both sides are stored minus one in 14 bits each: 100x50 is packed as 99 | 49 << 14.
            uint32_t bits = Le32(&b[21]);
            return Size{int((bits & 0x3FFF) + 1), int(((bits >> 14) & 0x3FFF) + 1)};
        }
        if (Starts(b, "VP8X", 4, 12)) {
            auto le24 = [&](size_t at) {
                return int(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16);
            };
            // The canvas sides are also stored minus one, so 1919 means 1920.
            return Size{le24(24) + 1, le24(27) + 1};
        }
    }
    return std::nullopt;
}

std::optional<std::string> ImageCodec::CheckSize(std::span<const uint8_t> bytes) {
    auto size = ReadSize(bytes);
    if (!size) return std::string("not a PNG, JPEG, GIF, BMP or WebP picture, or its header is cut short");
    if (size->width <= 0 || size->height <= 0) return std::string("the picture declares no pixels");
    // Both limits are needed: 8192x8192 passes the side test but has four times the allowed
    // pixels, while 8192x2048 lands exactly on the pixel limit and is accepted. The product is
    // taken in 64 bits so it cannot overflow.
    if (size->width > MAX_SIDE || size->height > MAX_SIDE || int64_t(size->width) * size->height > MAX_PIXELS)
        return "the picture is " + std::to_string(size->width) + "x" + std::to_string(size->height) +
               " pixels, over the limit of " + std::to_string(MAX_PIXELS) + " pixels";
    return std::nullopt;
}

std::optional<Bitmap> ImageCodec::Decode(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        SetError(error, "no picture data");
        return std::nullopt;
    }
    if (auto refused = CheckSize(bytes)) {
        SetError(error, "picture refused: " + *refused);
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream whether or not decoding succeeds.
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        SetError(error, std::string("cannot decode picture: ") + IMG_GetError());
        return std::nullopt;
    }
    return FromSurface(s, error);
}

std::optional<Bitmap> ImageCodec::DecodeFile(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        SetError(error, "cannot open " + path);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Collected separately so the path can be put in front of the reason.
    std::string why;
    auto img = Decode(bytes, &why);
    if (!img) SetError(error, path + ": " + why);
    return img;
}

std::optional<std::vector<uint8_t>> ImageCodec::EncodePng(const Bitmap& image, std::string* error) {
    return Encode(image, error, "PNG", [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::optional<std::vector<uint8_t>> ImageCodec::EncodeJpeg(const Bitmap& image, int quality, std::string* error) {
    quality = std::clamp(quality, 0, 100);
    return Encode(image, error, "JPEG",
                  [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, quality); });
}

bool ImageCodec::SavePng(const Bitmap& image, const std::string& path, std::string* error) {
    auto bytes = EncodePng(image, error);
    // The file is opened only after encoding succeeds, so a failed encode leaves an existing file
    // untouched.
    return bytes && WriteFile(*bytes, path, error);
}

bool ImageCodec::SaveJpeg(const Bitmap& image, const std::string& path, int quality, std::string* error) {
    auto bytes = EncodeJpeg(image, quality, error);
    return bytes && WriteFile(*bytes, path, error);
}

}  // namespace Platform

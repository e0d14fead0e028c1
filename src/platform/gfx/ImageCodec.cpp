#include "platform/gfx/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace Platform {

namespace {

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::optional<Bitmap> FromSurface(SDL_Surface* surface, std::string* error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        SetError(error, std::string("cannot convert picture to RGBA: ") + SDL_GetError());
        return std::nullopt;
    }
    Bitmap out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.Row(y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

// A surface over the image's own pixels: nothing is copied, the image must outlive it.
SDL_Surface* WrapImage(const Bitmap& image) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

// Collects what SDL writes into a growing byte vector.
struct VectorSink {
    static SDL_RWops* Open(std::vector<uint8_t>* out) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = out;
        rw->hidden.unknown.data2 = nullptr;  // write position
        rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(Buf(ctx).size()); };
        rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
            Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Pos(ctx) : static_cast<Sint64>(Buf(ctx).size());
            Sint64 p = base + offset;
            if (p < 0) return SDL_SetError("seek before start");
            ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(p));
            return p;
        };
        rw->read = [](SDL_RWops* ctx, void* ptr, size_t size, size_t num) -> size_t {
            auto& b = Buf(ctx);
            size_t pos = static_cast<size_t>(Pos(ctx));
            if (size == 0 || pos >= b.size()) return 0;
            size_t n = std::min(num, (b.size() - pos) / size);
            std::memcpy(ptr, b.data() + pos, n * size);
            ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos + n * size));
            return n;
        };
        rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
            auto& b = Buf(ctx);
            size_t pos = static_cast<size_t>(Pos(ctx));
            size_t bytes = size * num;
            if (b.size() < pos + bytes) b.resize(pos + bytes);
            std::memcpy(b.data() + pos, ptr, bytes);
            ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos + bytes));
            return num;
        };
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        return rw;
    }
    static std::vector<uint8_t>& Buf(SDL_RWops* ctx) { return *static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1); }
    static Sint64 Pos(SDL_RWops* ctx) { return static_cast<Sint64>(reinterpret_cast<intptr_t>(ctx->hidden.unknown.data2)); }
};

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
    int rc = rw ? save(s, rw) : -1;
    SDL_FreeSurface(s);
    if (rc != 0) {
        SetError(error, std::string("cannot encode ") + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    return out;
}

bool WriteFile(const std::vector<uint8_t>& bytes, const std::string& path, std::string* error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        SetError(error, "cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace

std::optional<Bitmap> ImageCodec::Decode(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        SetError(error, "no picture data");
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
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
    return bytes && WriteFile(*bytes, path, error);
}

bool ImageCodec::SaveJpeg(const Bitmap& image, const std::string& path, int quality, std::string* error) {
    auto bytes = EncodeJpeg(image, quality, error);
    return bytes && WriteFile(*bytes, path, error);
}

}  // namespace Platform

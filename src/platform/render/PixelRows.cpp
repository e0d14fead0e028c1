/*
 * Blends rows of premultiplied 8-bit RGBA pixels and converts bitmaps to and from that form.
 * BlendRow and FillRow share one formula: the source, scaled by the tint if there is one, plus the
 * destination times what the source alpha leaves over. With SSE2 they take four pixels at a time
 * and leave the rest of the row to BlendPixel; without it BlendPixel does the whole row. Sources
 * have to be premultiplied before they are blended.
 */
#include "platform/render/PixelRows.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::PixelRows {

namespace {

// The tint scales alpha as well, and the destination's share follows from the scaled alpha. Opaque
// white at factor 128 over white gives 128 + 127 = 255. The clamp stops a colour larger than its
// alpha from wrapping round.
inline void BlendPixel(uint8_t* d, const uint8_t* s, const uint16_t* f) {
    uint32_t q[4];
    for (int k = 0; k < 4; ++k) q[k] = Div255(s[k] * f[k]);
    const uint32_t inv = 255 - q[3];
    for (int k = 0; k < 4; ++k) {
        uint32_t v = q[k] + Div255(d[k] * inv);
        d[k] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
}

#if defined(__SSE2__)
// Rounded division by 255 in unsigned 16-bit lanes. The largest product, 65025, becomes 65153,
// then 65407 after adding the shifted part, which still fits and yields 255.
inline __m128i Div255V(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Spreads each pixel's alpha over its four lanes; a register holds two widened pixels.
inline __m128i AlphaOf(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Four pixels: q = s·f, out = q + d·(255 − q.a).
inline __m128i Blend4(__m128i s, __m128i d, __m128i f, bool tinted) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    // Bytes are widened to 16 bits to make room for the products.
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    if (tinted) {
        slo = Div255V(_mm_mullo_epi16(slo, f));
        shi = Div255V(_mm_mullo_epi16(shi, f));
    }
    __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    dlo = Div255V(_mm_mullo_epi16(dlo, _mm_sub_epi16(c255, AlphaOf(slo))));
    dhi = Div255V(_mm_mullo_epi16(dhi, _mm_sub_epi16(c255, AlphaOf(shi))));
    // Packing saturates at 255, doing the work of the clamp in BlendPixel.
    return _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi));
}
#endif

}  // namespace

// Colour factors include alpha, because fading a premultiplied pixel has to scale its colour too.
// Red 1, green 0.5, blue 0 at alpha 0.5 gives the factors 128, 64, 0, 128.
Tint Tint::FromColor(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.f)); };
    uint32_t a = b(c.a);
    Tint t;
    t.f[0] = static_cast<uint16_t>(Div255(b(c.r) * a));
    t.f[1] = static_cast<uint16_t>(Div255(b(c.g) * a));
    t.f[2] = static_cast<uint16_t>(Div255(b(c.b) * a));
    t.f[3] = static_cast<uint16_t>(a);
    return t;
}

void BlendRow(uint8_t* dst, const uint8_t* src, int n, const Tint& tint) {
    int i = 0;
    const bool tinted = !tint.identity();
#if defined(__SSE2__)
    const __m128i f =
        _mm_set_epi16(tint.f[3], tint.f[2], tint.f[1], tint.f[0], tint.f[3], tint.f[2], tint.f[1], tint.f[0]);
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        // Most pixels of a character picture are either empty or solid: skip or copy them.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
        // The mask 0x8888 selects the four alpha bytes. Opaque, untinted pixels hide the
        // destination, so a copy equals the blend.
        if (!tinted && (_mm_movemask_epi8(_mm_cmpeq_epi8(s, ones)) & 0x8888) == 0x8888) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), Blend4(s, d, f, tinted));
    }
#endif
    // Finishes what the vector loop left: for n = 10 it takes the last two pixels.
    for (; i < n; ++i) BlendPixel(dst + i * 4, src + i * 4, tint.f);
}

void FillRow(uint8_t* dst, int n, const uint8_t premul[4]) {
    if (premul[3] == 255) {
        uint32_t v;
        std::memcpy(&v, premul, 4);
        auto* d = reinterpret_cast<uint32_t*>(dst);
        for (int i = 0; i < n; ++i) std::memcpy(d + i, &v, 4);
        return;
    }
    // Colour must be zero too: with alpha 0 a nonzero colour would still be added to the
    // destination.
    if (premul[3] == 0 && premul[0] == 0 && premul[1] == 0 && premul[2] == 0) return;
    static const uint16_t kIdentity[4] = {255, 255, 255, 255};
    int i = 0;
#if defined(__SSE2__)
    // Packed with red in the lowest byte, which x86 stores first, matching the row's byte order.
    __m128i s = _mm_set1_epi32(
        static_cast<int>(premul[0] | (premul[1] << 8) | (premul[2] << 16) | (static_cast<uint32_t>(premul[3]) << 24)));
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        // The factor argument is a mere placeholder here; Blend4 does not read it when untinted.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), Blend4(s, d, s, false));
    }
#endif
    for (; i < n; ++i) BlendPixel(dst + i * 4, premul, kIdentity);
}

// Alpha is read first and each channel depends only on itself, so in and out may be the same
// array.
void PremultiplyPixel(const uint8_t in[4], uint8_t out[4]) {
    const uint32_t a = in[3];
    out[0] = static_cast<uint8_t>(Div255(in[0] * a));
    out[1] = static_cast<uint8_t>(Div255(in[1] * a));
    out[2] = static_cast<uint8_t>(Div255(in[2] * a));
    out[3] = static_cast<uint8_t>(a);
}

// Must run once per bitmap: a second pass would darken translucent pixels again.
void Premultiply(Bitmap& img) {
    uint8_t* p = img.rgba.data();
    const size_t n = img.rgba.size();
    for (size_t i = 0; i < n; i += 4) {
        const uint32_t a = p[i + 3];
        if (a == 255) continue;
        p[i] = static_cast<uint8_t>(Div255(p[i] * a));
        p[i + 1] = static_cast<uint8_t>(Div255(p[i + 1] * a));
        p[i + 2] = static_cast<uint8_t>(Div255(p[i + 2] * a));
    }
}

void Unpremultiply(Bitmap& img) {
    uint8_t* p = img.rgba.data();
    const size_t n = img.rgba.size();
    for (size_t i = 0; i < n; i += 4) {
        const uint32_t a = p[i + 3];
        if (a == 255) continue;
        // Avoids dividing by zero; the original colour of a fully transparent pixel cannot be
        // recovered.
        if (a == 0) {
            p[i] = p[i + 1] = p[i + 2] = 0;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            // Adding a / 2 rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128. Colours
            // above their alpha would exceed 255 and are clamped.
            uint32_t v = (p[i + k] * 255u + a / 2) / a;
            p[i + k] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace Platform::PixelRows

/*
 * Fills a Probe for AccelerationTable::Decide by making a throwaway GL context and copying its
 * driver strings. A failure at any step leaves glAvailable false.
 */
#include "platform/render/GlProbe.h"

#include <SDL.h>

#include <cstdlib>

namespace Platform {

namespace {
constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;
}  // namespace

AccelerationTable::Probe GlProbe::Run() {
    AccelerationTable::Probe p;
    if (const char* forced = std::getenv("QUILLORA_RENDERER")) p.forced = forced;
    // Decide settles a forced "software" or "gl" without the driver strings, so no window is made.
    if (!p.forced.empty()) return p;
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return p;
    if (SDL_GLContext ctx = SDL_GL_CreateContext(w)) {
        using GetString = const unsigned char* (*)(unsigned);
        // Needs the context created above, which SDL has made current on this thread.
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (get) {
            auto text = [&](unsigned name) {
                const unsigned char* s = get(name);
                // glGetString may return null, which std::string must not be built from.
                return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
            };
            p.glAvailable = true;
            p.glRenderer = text(kGlRenderer);
            p.glVendor = text(kGlVendor);
        }
        SDL_GL_DeleteContext(ctx);
    }
    SDL_DestroyWindow(w);
    return p;
}

}  // namespace Platform

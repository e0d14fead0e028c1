#pragma once

#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace Platform {

class RendererFactory {
public:
    // Offscreen, on the CPU; always succeeds.
    static std::unique_ptr<Renderer> CreateSoftware(int width, int height);
    // A window; null with `error` set when no window or renderer can be had.
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height,
                                                    std::string* error = nullptr);
    // An SDL renderer on SDL's "offscreen" video driver (OpenGL without a display), for
    // measuring the GPU path headless; null when unavailable.
    static std::unique_ptr<Renderer> CreateOffscreenGl(int width, int height, std::string* error = nullptr);
};

}  // namespace Platform

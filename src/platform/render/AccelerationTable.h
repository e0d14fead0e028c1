#pragma once

#include <string>

namespace Platform {

// Decides whether a window draws through SDL's OpenGL renderer or through our own software
// renderer. A GL driver that rasterises on the CPU (Mesa's llvmpipe, softpipe, swrast, a
// "basic render driver") is slower than our renderer by several times, so it counts as no
// hardware at all.
class AccelerationTable {
public:
    enum class Choice { Gl, Software };

    struct Probe {
        bool glAvailable = false;  // a GL context could be made on this display
        std::string glRenderer;    // GL_RENDERER of that context
        std::string glVendor;      // GL_VENDOR
        std::string forced;        // "software", "gl" or empty: no forcing (QUILLORA_RENDERER)
    };

    static bool IsSoftwareRasterizer(const std::string& glRenderer, const std::string& glVendor = "");
    static Choice Decide(const Probe& probe);
    static const char* Name(Choice c) { return c == Choice::Gl ? "gl" : "software"; }
};

}  // namespace Platform

#include "platform/render/AccelerationTable.h"

#include <algorithm>
#include <cctype>

namespace Platform {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool AccelerationTable::IsSoftwareRasterizer(const std::string& glRenderer, const std::string& glVendor) {
    const std::string r = Lower(glRenderer);
    // Whole words of CPU rasterisers. "LLVM" alone is no sign: AMD's hardware drivers name
    // their shader compiler too ("AMD Radeon ... (navi23, LLVM 15.0.6, DRM 3.49)").
    static const char* const kSoftware[] = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver", "swiftshader", "lavapipe"};
    for (const char* word : kSoftware)
        if (r.find(word) != std::string::npos) return true;
    return r.empty() && Lower(glVendor).find("mesa") != std::string::npos;
}

AccelerationTable::Choice AccelerationTable::Decide(const Probe& probe) {
    if (probe.forced == "software") return Choice::Software;
    if (probe.forced == "gl") return Choice::Gl;
    if (!probe.glAvailable) return Choice::Software;
    return IsSoftwareRasterizer(probe.glRenderer, probe.glVendor) ? Choice::Software : Choice::Gl;
}

}  // namespace Platform

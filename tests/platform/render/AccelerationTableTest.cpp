/*
 * Checks how the choice between GL and software rendering follows from what a probe reports. Each
 * row fills a Probe by hand and passes it to Decide, so the rules can be tested on any machine
 * without opening a graphics context.
 */
#include "platform/render/AccelerationTable.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using Choice = AccelerationTable::Choice;

TEST(AccelerationTable, CpuRasterizersCountAsNoHardware) {
    struct Case {
        bool glAvailable;
        const char* renderer;
        const char* vendor;
        const char* forced;
        Choice want;
    };
    // The rows come in three groups: renderers that run on the CPU or are unavailable, real or
    // virtual GPUs, and forced choices. The last two rows repeat renderer strings from above with
    // the opposite result, so only the forced value can explain the change.
    const Case cases[] = {
        {true, "llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa/X.org", "", Choice::Software},
        {true, "softpipe", "Mesa/X.org", "", Choice::Software},
        {true, "Mesa DRI swrast", "Mesa Project", "", Choice::Software},
        {true, "Software Rasterizer", "Mesa Project", "", Choice::Software},
        {true, "D3D12 (Microsoft Basic Render Driver)", "Microsoft Corporation", "", Choice::Software},
        {true, "", "Mesa", "", Choice::Software},
        {false, "", "", "", Choice::Software},
        // Hardware, including a driver that names LLVM as its shader compiler.
        {true, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", "AMD", "", Choice::Gl},
        {true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "Intel", "", Choice::Gl},
        {true, "NVIDIA GeForce GTX 1650/PCIe/SSE2", "NVIDIA Corporation", "", Choice::Gl},
        {true, "virgl", "Mesa/X.org", "", Choice::Gl},
        // The environment can force either way.
        {true, "NVIDIA GeForce GTX 1650/PCIe/SSE2", "NVIDIA Corporation", "software", Choice::Software},
        {true, "llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa/X.org", "gl", Choice::Gl},
    };
    for (const auto& c : cases) {
        AccelerationTable::Probe p;
        p.glAvailable = c.glAvailable;
        p.glRenderer = c.renderer;
        p.glVendor = c.vendor;
        p.forced = c.forced;
        // Prints the renderer and the forced value, since the line number is the same for every
        // row.
        EXPECT_EQ(AccelerationTable::Decide(p), c.want) << c.renderer << " forced=" << c.forced;
    }
}

}  // namespace
}  // namespace Platform

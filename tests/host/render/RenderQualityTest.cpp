/*
 * Runs a table of renderer names and sample limits through chooseRenderQuality and compares each
 * tier returned with the expected one.
 */
#include <gtest/gtest.h>

#include "host/render/RenderQuality.h"

namespace {

using host::RenderQuality;

TEST(RenderQuality, SoftwareRasterisersAndWeakGpusGetTheLowTier) {
    // The AMD row contains "LLVM" and must still rate High, so that word alone cannot mark a
    // software rasteriser. Software names stay Low even with 4 or 8 samples.
    struct Case {
        const char* renderer;
        int maxSamples;
        RenderQuality tier;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, RenderQuality::Low},
        {"softpipe", 4, RenderQuality::Low},
        {"Mesa X11 SWRast", 8, RenderQuality::Low},
        {"Google SwiftShader", 4, RenderQuality::Low},
        {"GDI Generic Software Rasterizer", 4, RenderQuality::Low},
        {"Mali-400 MP", 0, RenderQuality::Low},
        {"Adreno (TM) 305", 2, RenderQuality::Low},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 8, RenderQuality::High},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 16, RenderQuality::High},
        {"Adreno (TM) 640", 4, RenderQuality::High},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::chooseRenderQuality(c.renderer, c.maxSamples), c.tier) << c.renderer << ", " << c.maxSamples;
}

}  // namespace

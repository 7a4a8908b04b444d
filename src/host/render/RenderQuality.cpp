/*
 * Turns quality tiers into text and back, and picks a tier from what the graphics driver reports
 * about itself. The functions share no state.
 */
#include "host/render/RenderQuality.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace host {

std::optional<RenderQuality> parseRenderQuality(std::string_view text) {
    if (text == "auto") return RenderQuality::Auto;
    if (text == "low") return RenderQuality::Low;
    if (text == "high") return RenderQuality::High;
    return std::nullopt;
}

const char* renderQualityName(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low:
            return "low";
        case RenderQuality::High:
            return "high";
        case RenderQuality::Auto:
            break;
    }
    // Auto, and any value outside the enum, ends here.
    return "auto";
}

RenderQuality chooseRenderQuality(std::string_view rendererName, int maxSamples) {
    std::string name(rendererName);
    // Lower-casing a copy makes the search ignore case; tolower needs the unsigned char, as a
    // negative char would be undefined.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Mesa's CPU rasterisers, the generic GDI one and the CPU Vulkan-backed ones.
    static constexpr std::string_view kSoftware[] = {"llvmpipe", "softpipe",    "swrast",
                                                     "software", "swiftshader", "lavapipe"};
    for (std::string_view s : kSoftware)
        if (name.find(s) != std::string::npos) return RenderQuality::Low;
    // Exactly 4 samples gives High, 3 gives Low.
    return maxSamples < 4 ? RenderQuality::Low : RenderQuality::High;
}

}  // namespace host

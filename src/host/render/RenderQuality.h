// The renderer's quality tier. High: 4x multisampling and the full look. Low, for software
// rasterisers and weak GPUs: no multisampling and cheaper blob shadows, so a frame stays within
// its 16.7 ms on two CPU cores. Auto lets the renderer choose from the driver it finds.
#pragma once

#include <optional>
#include <string_view>

namespace host {

enum class RenderQuality { Auto, Low, High };

// "auto", "low" or "high"; none for anything else.
std::optional<RenderQuality> parseRenderQuality(std::string_view text);
const char* renderQualityName(RenderQuality quality);
// The tier for a driver when none is forced: Low when `rendererName` (GL_RENDERER) is a software
// rasteriser or the driver offers fewer than 4 samples per pixel, otherwise High.
RenderQuality chooseRenderQuality(std::string_view rendererName, int maxSamples);

}  // namespace host

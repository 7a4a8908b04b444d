// RenderTextureHelper: a frame routine that measures which share of a render texture shows a
// colour, one sampled column per frame, so a large texture does not stall a frame.
#pragma once

#include <functional>

#include "host/graphics/RenderTexture.h"
#include "host/math/Math.h"
#include "host/routines/Routine.h"

namespace Vantor {

struct RenderTextureHelper {
    // Samples every `testPixelInterval`-th column and row inside a margin of `testOffset` (a
    // fraction of the size) on each side; a pixel matches when its r, g and b differ from
    // `testColor` by less than 0.01 in sum. Calls `callback(matches / tests)` (not a number when
    // nothing was sampled) and ends a frame later. One column texture is reused for every column.
    // An interval below 1 would never advance: it logs an error and ends without a callback.
    // `rt` must outlive the routine.
    static host::Routine getMatchRatio(host::RenderTexture& rt, float testOffset, host::Color testColor,
                                       int testPixelInterval, std::function<void(float)> callback);
};

}  // namespace Vantor

/*
 * Computes the opening rectangle of a window by arithmetic alone. A saved rectangle is returned
 * unchanged when it passes the size and overlap tests; every other case ends in the scaled and
 * centred one.
 */
#include "host/window/WindowPlacement.h"

#include <algorithm>

namespace host {

WindowRect WindowPlacement::fit(int wantedWidth, int wantedHeight, const WindowRect& usable) {
    // Raising both sides to at least 1 keeps the divisions below from dividing by zero.
    WindowRect r{0, 0, std::max(wantedWidth, 1), std::max(wantedHeight, 1)};
    const int roomW = usable.width;
    const int roomH = usable.height - kDecoration;
    if (roomW > 0 && roomH > 0) {
        // The 1.0 in the minimum means a window is never enlarged. For 540x960 in a 1000x528 area,
        // roomH is 480, the scale 0.5 and the result 270x480, placed at offset 365, 24.
        const double scale = std::min({1.0, double(roomW) / r.width, double(roomH) / r.height});
        r.width = std::max(1, int(r.width * scale));
        r.height = std::max(1, int(r.height * scale));
    }
    r.x = usable.x + (usable.width - r.width) / 2;
    // An area shorter than the window would give a negative offset; clamping it keeps the top edge
    // at the area's top.
    r.y = usable.y + std::max(0, (usable.height - r.height) / 2);
    return r;
}

WindowRect WindowPlacement::restore(const WindowRect& saved, int wantedWidth, int wantedHeight,
                                    const WindowRect& usable) {
    if (saved.width < kMinSize || saved.height < kMinSize || usable.width <= 0 || usable.height <= 0)
        return fit(wantedWidth, wantedHeight, usable);
    // Negative when the two rectangles lie apart, so that case fails the same test as a small
    // overlap. A 540 wide window saved at x 1900 on a 1920 wide area overlaps by 20, less than 64,
    // and is placed afresh.
    const int overlapW = std::min(saved.x + saved.width, usable.x + usable.width) - std::max(saved.x, usable.x);
    const int overlapH = std::min(saved.y + saved.height, usable.y + usable.height) - std::max(saved.y, usable.y);
    if (overlapW < kMinVisible || overlapH < kMinVisible) return fit(wantedWidth, wantedHeight, usable);
    return saved;
}

}  // namespace host

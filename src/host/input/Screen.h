// Facts about the screen the game draws on: its size in pixels, density, orientation and the safe
// area. Positions use the input convention: pixels, origin at the bottom-left corner, y up.
#pragma once

#include <optional>

#include "host/math/Math.h"

namespace host {

enum class ScreenOrientation { Portrait, Landscape };

// An axis-aligned rectangle in screen pixels; (x, y) is its bottom-left corner.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct Screen {
    // A headless run has the window's default portrait size.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    // Dots per inch when the platform does not say (the baseline density of phone screens).
    static constexpr float kDefaultDpi = 160.0f;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
    // Part of the screen free of notches and rounded corners; the whole screen when unset.
    std::optional<ScreenRect> customSafeArea;

    // A square screen counts as portrait.
    ScreenOrientation orientation() const {
        return width > height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
    }
    ScreenRect safeArea() const { return customSafeArea.value_or(ScreenRect{0, 0, float(width), float(height)}); }
    float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
    // Converts a window position (origin top-left, y down, as window events carry) to this convention.
    Vec2 fromTopLeft(Vec2 p) const { return {p.x, float(height) - p.y}; }
};

}  // namespace host

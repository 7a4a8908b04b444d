// Small value types of the UI toolkit: rectangles in canvas units and the enumerations that scene
// files name (render modes, image types, fills, text anchors).
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"

namespace host {

// An axis-aligned rectangle with y up; (x, y) is its bottom-left corner. Rect transforms give
// theirs in their own local space (canvas units, relative to the pivot); screen rects are pixels
// with the origin at the bottom-left of the screen, like input positions.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two touching rects hits both.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const UIRect&) const = default;
};

// ScreenSpaceOverlay: drawn over the scene in screen pixels, sized to the screen. WorldSpace: a
// rect standing in the scene (labels over actors), projected through the canvas's camera.
enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
BOOST_DESCRIBE_ENUM(RenderMode, ScreenSpaceOverlay, WorldSpace)

// ConstantPixelSize: one canvas unit is `scaleFactor` pixels. ScaleWithScreenSize: the reference
// resolution is blown up or shrunk to the screen, matching its width, its height or a blend.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
BOOST_DESCRIBE_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

// Simple: the sprite stretched over the rect. Sliced: corners kept at their size, edges and middle
// stretched (the sprite's border). Filled: part of the sprite shown, by fill method and amount.
enum class ImageType { Simple, Sliced, Filled };
BOOST_DESCRIBE_ENUM(ImageType, Simple, Sliced, Filled)

enum class FillMethod { Horizontal, Radial360 };
BOOST_DESCRIBE_ENUM(FillMethod, Horizontal, Radial360)

// Where a fill starts: Left or Right for horizontal fills; Top, Right, Bottom or Left of the
// centre for radial ones.
enum class ImageFillOrigin { Left, Right, Top, Bottom };
BOOST_DESCRIBE_ENUM(ImageFillOrigin, Left, Right, Top, Bottom)

// Where a text block sits in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
BOOST_DESCRIBE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                    LowerCenter, LowerRight)

}  // namespace host

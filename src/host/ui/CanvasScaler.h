// Canvas scaler: how many screen pixels one canvas unit covers on a root canvas. The game's UI is
// laid out for a 1080 x 1920 portrait reference screen and scaled to the real one.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/ui/UITypes.h"

namespace host {

class CanvasScaler final : public Behaviour {
public:
    // ScaleWithScreenSize blends the width and height ratios geometrically: with match m,
    // factor = (screen.x / reference.x)^(1 - m) * (screen.y / reference.y)^m, so m = 0 keeps the
    // reference width on screen and m = 1 the reference height.
    static float scaleFactor(ScaleMode mode, Vec2 screen, Vec2 reference, float match, float constantFactor);

    ScaleMode uiScaleMode() const { return _uiScaleMode; }
    void setUiScaleMode(ScaleMode mode) { _uiScaleMode = mode; }
    Vec2 referenceResolution() const { return _referenceResolution; }
    void setReferenceResolution(Vec2 r) { _referenceResolution = r; }
    // 0: match the width, 1: match the height.
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void setMatchWidthOrHeight(float m) { _matchWidthOrHeight = clamp01(m); }
    // On: match the width on a portrait (or square) screen and the height on a landscape one, so
    // the reference's shorter side always spans the screen's shorter side.
    bool matchByOrientation() const { return _matchByOrientation; }
    void setMatchByOrientation(bool on) { _matchByOrientation = on; }
    // The match used on `screen`.
    float matchFor(Vec2 screen) const {
        if (!_matchByOrientation) return _matchWidthOrHeight;
        return screen.x > screen.y ? 1.0f : 0.0f;
    }
    // The factor in ConstantPixelSize mode.
    float constantScaleFactor() const { return _scaleFactor; }
    void setConstantScaleFactor(float f) { _scaleFactor = f; }

    float scaleFactorFor(Vec2 screen) const {
        return scaleFactor(_uiScaleMode, screen, _referenceResolution, matchFor(screen), _scaleFactor);
    }
    // For the screen its canvas draws on.
    float scaleFactor() const;

private:
    ScaleMode _uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
    float _scaleFactor = 1.0f;
    bool _matchByOrientation = false;

    BOOST_DESCRIBE_CLASS(CanvasScaler, (), (), (),
                         (_uiScaleMode, _referenceResolution, _matchWidthOrHeight, _scaleFactor, _matchByOrientation))
};

}  // namespace host

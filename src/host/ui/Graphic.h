// Graphics: the UI components that draw (images, texts). Each turns its laid-out rect into overlay
// items; the UI system calls them in hierarchy order, so later siblings draw on top.
#pragma once

#include <boost/describe.hpp>

#include <functional>
#include <vector>

#include "host/math/Math.h"
#include "host/render/RenderFrame.h"
#include "host/scene/Behaviour.h"
#include "host/ui/UITypes.h"

namespace host {

class RectTransform;
class Sprite;

// Where and how one graphic is drawn this frame.
struct GraphicDraw {
    UIRect screen;                                    // screen pixels, origin bottom-left (press scaling applied)
    float screenHeight = 0;                           // to turn screen rects into overlay rects (origin top-left)
    float pixelsPerUnit = 1;                          // screen pixels per canvas unit (text sizes, sprite borders)
    float alpha = 1;                                  // product of the enclosing canvas groups
    std::function<TextureId(const Sprite&)> texture;  // none without a renderer

    // The overlay rect (origin top-left, y down) of a screen rect.
    Rect overlayRect(const UIRect& r) const { return {r.x, screenHeight - r.y - r.height, r.width, r.height}; }
};

class Graphic : public Behaviour {
public:
    Color color() const { return _color; }
    void setColor(Color c) { _color = c; }
    // Whether the pointer can hit it (blocking what lies below).
    bool raycastTarget() const { return _raycastTarget; }
    void setRaycastTarget(bool on) { _raycastTarget = on; }
    // A multiplier on the colour set by the button that owns this graphic (press and hover
    // feedback), so that game code setting the colour is never overwritten. White: none.
    Color tint() const { return _tint; }
    void setTint(Color tint) { _tint = tint; }
    // The colour drawn: colour x tint, alpha times `alpha`.
    Color drawnColor(float alpha) const;

    RectTransform& rectTransform();
    // Called by the layout with the rect size in canvas units, before drawing and hit testing.
    virtual void rebuild(Vec2 /*rectSize*/) {}
    virtual void draw(const GraphicDraw& d, std::vector<OverlayItem>& out) const = 0;

protected:
    Graphic() = default;
    void awake() override;

    Color _color = Color::white();
    bool _raycastTarget = true;

private:
    Color _tint = Color::white();

    BOOST_DESCRIBE_CLASS(Graphic, (), (), (_color, _raycastTarget), ())
};

}  // namespace host

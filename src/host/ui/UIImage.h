// UI images ("Image" in scene files): a sprite, or a plain colour when there is none (optionally
// with rounded corners), drawn simple, nine-sliced or filled over the element's rect.
#pragma once

#include <boost/describe.hpp>

#include "host/ui/Graphic.h"
#include "host/ui/Sprite.h"

namespace host {

class UIImage final : public Graphic {
public:
    Sprite* sprite() const { return _sprite.get(); }
    void setSprite(Sprite* sprite) { _sprite = sprite; }
    ImageType type() const { return _type; }
    void setType(ImageType t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void setFillMethod(FillMethod m) { _fillMethod = m; }
    // 0..1 of the image shown when filled.
    float fillAmount() const { return _fillAmount; }
    void setFillAmount(float amount) { _fillAmount = clamp01(amount); }
    ImageFillOrigin fillOrigin() const { return _fillOrigin; }
    void setFillOrigin(ImageFillOrigin o) { _fillOrigin = o; }
    // Radial fills sweep clockwise on screen unless off.
    bool fillClockwise() const { return _fillClockwise; }
    void setFillClockwise(bool on) { _fillClockwise = on; }
    // Simple and filled images keep the sprite's aspect, centred in the rect.
    bool preserveAspect() const { return _preserveAspect; }
    void setPreserveAspect(bool on) { _preserveAspect = on; }
    // Canvas units; rounds the corners of simple and filled images.
    float cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(float r) { _cornerRadius = r; }
    // Sliced images: sprite pixels per canvas unit of border; 2 draws the corners half as large.
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void setPixelsPerUnitMultiplier(float m) { _pixelsPerUnitMultiplier = m; }

    // The sprite's size in canvas units (zero without a sprite); setNativeSize sizes the rect to it.
    Vec2 nativeSize() const;
    void setNativeSize();

    void draw(const GraphicDraw& d, std::vector<OverlayItem>& out) const override;

private:
    void drawSliced(const GraphicDraw& d, const Rect& area, OverlayQuad base, std::vector<OverlayItem>& out) const;

    Ref<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    ImageFillOrigin _fillOrigin = ImageFillOrigin::Top;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _cornerRadius = 0.0f;
    float _pixelsPerUnitMultiplier = 1.0f;

    BOOST_DESCRIBE_CLASS(UIImage, (Graphic), (), (),
                         (_sprite, _type, _fillMethod, _fillAmount, _fillOrigin, _fillClockwise, _preserveAspect,
                          _cornerRadius, _pixelsPerUnitMultiplier))
};

}  // namespace host

/*
 * Turns an image component into overlay quads. draw works out the colour, the pixel rect and the
 * texture once, then either passes them to drawSliced as a base quad or emits a single quad, with
 * fill settings where the type asks for them. Sizes given in canvas units are converted with
 * pixelsPerUnit, so the output is in pixels.
 */
#include "host/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "host/core/Registration.h"
#include "host/ui/RectTransform.h"

namespace host {

HOST_REGISTER_COMPONENT(UIImage, "Image", "UIImage");

namespace {

// A horizontal fill knows only two sides, so whatever is not Right starts at the left, including
// the component's default origin, Top.
FillOrigin overlayOrigin(FillMethod method, ImageFillOrigin o) {
    if (method == FillMethod::Horizontal) return o == ImageFillOrigin::Right ? FillOrigin::Right : FillOrigin::Left;
    switch (o) {
        case ImageFillOrigin::Left:
            return FillOrigin::Left;
        case ImageFillOrigin::Right:
            return FillOrigin::Right;
        case ImageFillOrigin::Bottom:
            return FillOrigin::Bottom;
        case ImageFillOrigin::Top:
            break;
    }
    return FillOrigin::Top;
}

// The largest rect of the sprite's aspect inside `area`, centred.
Rect fitAspect(const Rect& area, float aspect) {
    // Guards both divisions below; an unusable aspect leaves the area as it is.
    if (aspect <= 0 || area.h <= 0) return area;
    Rect r = area;
    // An area of 200 x 100 with aspect 1 is too wide: the width becomes 100 and x moves right by
    // 50.
    if (area.w / area.h > aspect) {
        r.w = area.h * aspect;
        r.x = area.x + (area.w - r.w) * 0.5f;
    } else {
        r.h = area.w / aspect;
        r.y = area.y + (area.h - r.h) * 0.5f;
    }
    return r;
}

}  // namespace

Vec2 UIImage::nativeSize() const { return _sprite ? _sprite->size() : Vec2{}; }

void UIImage::setNativeSize() {
    if (_sprite) rectTransform().setSize(nativeSize());
}

void UIImage::draw(const GraphicDraw& d, std::vector<OverlayItem>& out) const {
    Color color = drawnColor(d.alpha);
    Rect area = d.overlayRect(d.screen);
    if (color.a <= 0 || area.w <= 0 || area.h <= 0) return;
    const Sprite* sprite = _sprite.get();
    OverlayQuad q;
    q.color = color;
    // Without a sprite or a texture callback the quad keeps its default texture.
    if (sprite && d.texture) q.texture = d.texture(*sprite);

    // Sliced images leave here, so the aspect and corner radius settings do not affect them. One
    // without a border falls through and is drawn as a single stretched quad.
    if (_type == ImageType::Sliced && sprite && !sprite->border().empty()) {
        drawSliced(d, area, q, out);
        return;
    }
    if (_preserveAspect && sprite && sprite->height() > 0)
        area = fitAspect(area, float(sprite->width()) / float(sprite->height()));
    if (_type == ImageType::Filled) {
        // An empty fill emits nothing at all.
        if (_fillAmount <= 0) return;
        q.fill = _fillMethod == FillMethod::Horizontal ? FillMode::Horizontal : FillMode::Radial360;
        q.fillAmount = _fillAmount;
        q.fillOrigin = overlayOrigin(_fillMethod, _fillOrigin);
        q.fillClockwise = _fillClockwise;
    }
    q.rect = area;
    q.cornerRadius = _cornerRadius * d.pixelsPerUnit;
    out.emplace_back(q);
}

// Nine quads: corners at the border's size (shrunk together when the rect is smaller), edges
// stretched along one axis, the middle along both. Inner edges are snapped to whole pixels so the
// slices meet without seams.
void UIImage::drawSliced(const GraphicDraw& d, const Rect& area, OverlayQuad base,
                         std::vector<OverlayItem>& out) const {
    const Sprite& s = *_sprite;
    const SpriteBorder& b = s.border();
    // The lower limit avoids dividing by zero. With 3 pixels per unit and a multiplier of 2, a
    // border of 20 is drawn 30 pixels wide.
    float k = d.pixelsPerUnit / std::max(_pixelsPerUnitMultiplier, 1e-3f);
    float left = b.left * k, right = b.right * k, top = b.top * k, bottom = b.bottom * k;
    // Both sides shrink by the same factor, which keeps their proportion: 30 and 10 in a width of
    // 20 become 15 and 5.
    if (left + right > area.w) {
        float f = area.w / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > area.h) {
        float f = area.h / (top + bottom);
        top *= f;
        bottom *= f;
    }
    float xs[4] = {area.x, std::round(area.x + left), std::round(area.x + area.w - right), area.x + area.w};
    float ys[4] = {area.y, std::round(area.y + top), std::round(area.y + area.h - bottom), area.y + area.h};
    // Outer edges are not rounded, so rounding can push an inner edge past them: with area.x at
    // 0.4 and no left border, 0 is brought back to 0.4.
    for (int i = 1; i < 3; ++i) {
        xs[i] = std::clamp(xs[i], xs[0], xs[3]);
        ys[i] = std::clamp(ys[i], ys[0], ys[3]);
    }
    // When the borders use up the whole rect, rounding could make the inner edges cross; this
    // leaves an empty middle instead of a negative one.
    xs[2] = std::max(xs[2], xs[1]);
    ys[2] = std::max(ys[2], ys[1]);
    float sw = std::max(float(s.width()), 1.0f), sh = std::max(float(s.height()), 1.0f);
    // Texture coordinates use the unscaled border, so shrunken corners still show their whole
    // artwork. A border of 20 on a width of 100 gives 0, 0.2, 0.8, 1.
    float us[4] = {0, b.left / sw, 1 - b.right / sw, 1};
    float vs[4] = {0, b.top / sh, 1 - b.bottom / sh, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            // A zero border on one side collapses its row or column, which is skipped.
            if (w <= 0 || h <= 0) continue;
            OverlayQuad q = base;
            q.rect = {xs[col], ys[row], w, h};
            q.uv = {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            out.emplace_back(q);
        }
}

}  // namespace host

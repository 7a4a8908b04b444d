/*
 * Multiplies colour, tint and alpha for drawing, and makes sure a graphic's object has a
 * RectTransform from awake() on.
 */
#include "host/ui/Graphic.h"

#include "host/ui/RectTransform.h"

namespace host {

Color Graphic::drawnColor(float alpha) const {
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * alpha};
}

RectTransform& Graphic::rectTransform() { return RectTransform::of(gameObject()); }

void Graphic::awake() { rectTransform(); }

}  // namespace host

/*
 * Compares the width-to-height ratio of the sprite with that of the element's rect, once per
 * enabling, and trims the longer side through the size delta.
 */
#include "ui/UIAspectRatioFitter.h"

#include <cmath>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIImage.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(UIAspectRatioFitter, "UIAspectRatioFitter", "Vantor::UIAspectRatioFitter");

void UIAspectRatioFitter::onEnable() {
    _rectTransform = &host::RectTransform::of(gameObject());
    host::UIImage* image = nullptr;
    // A button whose target graphic is not an image falls through to the element's own image.
    if (auto* button = getComponent<host::UIButton>()) image = dynamic_cast<host::UIImage*>(button->targetGraphic());
    if (!image) image = getComponent<host::UIImage>();
    host::Sprite* sprite = image ? image->sprite() : nullptr;
    if (!sprite) {
        host::Log::warning("[UIAspectRatioFitter::Start] image is not active: " + name());
        return;
    }
    _textureRect = sprite->textureRect();
    textureAspectRatio = _textureRect.width / _textureRect.height;
    const host::UIRect rect = _rectTransform->rect();
    rectAspectRatio = rect.width / rect.height;
    // Ratios closer than 0.01 count as equal. An element already fitted by an earlier enabling
    // leaves here and keeps its earlier exchange rate.
    if (std::fabs(textureAspectRatio - rectAspectRatio) < 0.01f) return;
    host::Vec2 size = _rectTransform->sizeDelta();
    // The excess is subtracted because the size delta is relative to the anchors. A 200 by 100
    // rect with a square sprite loses 100 in width, for a rate of 0.5.
    if (textureAspectRatio < rectAspectRatio) {  // too wide
        size.x -= rect.width - rect.height * textureAspectRatio;
        _exchangeRate.x = rect.height * textureAspectRatio / rect.width;
    } else {  // too tall
        size.y -= rect.height - rect.width / textureAspectRatio;
        _exchangeRate.y = (rect.width / textureAspectRatio) / rect.height;
    }
    _rectTransform->setSizeDelta(size);
}

}  // namespace Vantor

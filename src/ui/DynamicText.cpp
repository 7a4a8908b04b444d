/*
 * Lays out an icon and its label around the parent's centre line from the label's measured width,
 * then moves both apart in world space. Each call starts again from fixed anchored positions, so
 * repeated calls don't widen the gap.
 */
#include "ui/DynamicText.h"

#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "host/ui/Canvas.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(DynamicText, "DynamicText", "Vantor::DynamicText");

void DynamicText::update() {
    // Brings the layout up to date first, so the width below belongs to the text just set.
    host::Canvas::forceUpdateCanvases();
    host::UIText* label = textBox.get();
    host::RectTransform* icon = flag.get();
    if (!label || !icon) return;
    // At the size best fit last used, in canvas units.
    const float textWidth = label->preferredWidth();
    const float half = icon->sizeDelta().x * 0.5f;
    const host::Canvas* canvas = label->rectTransform().canvas();
    const float screenWidth = canvas ? canvas->screenSize().x : float(host::Input::of(world()).screenWidth());
    const float shift = offset * screenWidth * 0.5f;

    // With a 200 wide text and a 40 wide icon, the icon goes to 20 - 100 = -80 and the label to
    // 20.
    icon->setAnchoredPosition({half - textWidth * 0.5f, 0.0f});
    host::Vec3 p = icon->transform().position();
    icon->transform().setPosition({p.x - shift, p.y, p.z});

    host::RectTransform& text = label->rectTransform();
    text.setAnchoredPosition({half, 0.0f});
    p = text.transform().position();
    text.transform().setPosition({p.x + shift, p.y, p.z});
}

}  // namespace Vantor

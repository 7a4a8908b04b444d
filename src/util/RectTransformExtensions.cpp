/*
 * Writes one component of an offset corner and reads the other back unchanged.
 */
#include "util/RectTransformExtensions.h"

#include "host/ui/RectTransform.h"

namespace Vantor {

void RectTransformExtensions::SetLeft(host::RectTransform& rt, float left) {
    rt.setOffsetMin({left, rt.offsetMin().y});
}

// An inset of 10 is stored as -10, because offsetMax is measured rightwards from the anchor; a
// negative argument pushes the edge outwards.
void RectTransformExtensions::SetRight(host::RectTransform& rt, float right) {
    rt.setOffsetMax({-right, rt.offsetMax().y});
}

void RectTransformExtensions::SetTop(host::RectTransform& rt, float top) { rt.setOffsetMax({rt.offsetMax().x, -top}); }

// The lower offset, as its three siblings set theirs.
void RectTransformExtensions::SetBottom(host::RectTransform& rt, float bottom) {
    rt.setOffsetMin({rt.offsetMin().x, bottom});
}

}  // namespace Vantor

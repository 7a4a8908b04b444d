// RectTransformExtensions: set one edge offset of a rect transform relative to its anchors
// (offsetMin is the lower-left corner's offset, offsetMax the upper-right's). Each keeps the
// other edges where they are.
#pragma once

namespace host {
class RectTransform;
}

namespace Vantor {

class RectTransformExtensions {
public:
    static void SetLeft(host::RectTransform& rt, float left);
    static void SetRight(host::RectTransform& rt, float right);
    static void SetTop(host::RectTransform& rt, float top);
    static void SetBottom(host::RectTransform& rt, float bottom);
};

}  // namespace Vantor

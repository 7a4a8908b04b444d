// Places an icon (`flag`) beside a label of varying width, the pair pulled apart by `offset` x
// the screen width. update() is called by UI events after the text changed; it is not a per-frame
// hook, which is why this is a plain component.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Component.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIText.h"

namespace Vantor {

class DynamicText : public host::Component {
public:
    void update();

    host::Ref<host::UIText> textBox;
    host::Ref<host::RectTransform> flag;
    float offset = 0.05f;  // gap as a share of the screen width

    BOOST_DESCRIBE_CLASS(DynamicText, (), (update), (), (textBox, flag, offset))
};

}  // namespace Vantor

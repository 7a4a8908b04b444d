// What the UI system tells UI components about the pointer: the event kinds, the data of one
// event, and the interface of components that take them (buttons, toggles, event triggers).
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"

namespace host {

// Kinds of pointer event, in the order one press produces them: enter, down, begin drag, drag...,
// up, click (released over the element it went down on), end drag, exit.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};
BOOST_DESCRIBE_ENUM(EventTriggerType, PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag,
                    EndDrag)

struct PointerEventData {
    // The left mouse button is -1; a touch has its finger id (0 and up).
    static constexpr int kMouse = -1;
    int pointerId = kMouse;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 delta;          // moved since the previous event of this pointer
    Vec2 pressPosition;  // where the press began
};

// Implemented by components that take pointer events. The UI system sends each event to the
// nearest enabled component, on the hit element or above it, that handles that kind.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool handlesPointer(EventTriggerType type) const = 0;
    virtual void onPointerEvent(EventTriggerType type, const PointerEventData& data) = 0;
};

}  // namespace host

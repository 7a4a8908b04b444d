// Pointer routing: follows the touches and the left mouse button from frame to frame and sends
// each element of the layout the events it takes (see PointerEvents.h). Internal to the UISystem.
//
// Per pointer: a press goes to the top-most hittable element under it; down goes to the nearest
// handler of down (on the element or above), up to the one that got down (else to the click
// handler), click to the click handler when the release is over that same handler, drags to the
// nearest drag handler from the press until the release. Enter and exit follow the handler under
// the mouse, and under a touch while it is down.
#pragma once

#include <list>
#include <vector>

#include "host/core/Object.h"
#include "host/math/Math.h"
#include "host/ui/PointerEvents.h"

namespace host {

class Component;
class Input;
class UILayout;

class PointerRouter {
public:
    void route(const Input& input, const UILayout& layout);
    // The press of this pointer began over a hittable element: true from that press until the
    // frame of its release, included.
    bool consumed(int pointerId) const;
    // This pointer is over a hittable element now (a touch only while down).
    bool over(int pointerId, const UILayout& layout) const;
    bool anyOver(const UILayout& layout) const;
    // The event being delivered, while a handler runs; nullptr otherwise.
    const PointerEventData* current() const { return _current; }
    // Pixels a pointer must move from its press before drags begin.
    void setDragThreshold(float pixels) { _dragThreshold = pixels; }
    float dragThreshold() const { return _dragThreshold; }
    // Forgets every pointer without sending anything.
    void clear() {
        _pointers.clear();
        _releasedConsumed.clear();
    }

private:
    struct Pointer {
        int id = PointerEventData::kMouse;
        Vec2 position, pressPosition;
        bool pressed = false;
        bool consumed = false;
        bool dragging = false;
        Ref<Component> press, click, drag, hover;
    };
    Pointer& add(int id, Vec2 position);
    Pointer* find(int id);
    const Pointer* find(int id) const;
    void press(Pointer& p, Vec2 at, const UILayout& layout);
    void move(Pointer& p, Vec2 at, const UILayout& layout);
    void release(Pointer& p, Vec2 at, const UILayout& layout);
    void hover(Pointer& p, const UILayout& layout, bool inside);
    PointerEventData data(const Pointer& p, Vec2 delta) const;
    void send(const Ref<Component>& target, EventTriggerType type, const PointerEventData& d);

    std::list<Pointer> _pointers;  // stable references while handlers run
    std::vector<int> _releasedConsumed;
    const PointerEventData* _current = nullptr;
    float _dragThreshold = 0.0f;
    bool _mouseSeen = false;
};

}  // namespace host

/*
 * Turns the input state of a frame into pointer events for UI components. route() handles the
 * listed touches, then touches that disappeared, then the mouse, and drives each through press(),
 * move() and release(). A press looks up the handlers for down, click and drag and stores them in
 * the Pointer, so later moves and the release reach those components wherever the pointer goes.
 * hover() tracks enter and exit separately, and events leave through send(). consumed() relies on
 * one route() per frame, since each call forgets the previous releases.
 */
#include "host/ui/PointerRouter.h"

#include <algorithm>

#include "host/input/Input.h"
#include "host/scene/HookGuard.h"
#include "host/scene/World.h"
#include "host/ui/Graphic.h"
#include "host/ui/UILayout.h"

namespace host {

namespace {

// The nearest enabled component on `go` or above it that takes `type`.
Component* handlerFor(GameObject* go, EventTriggerType type) {
    // Within one object the first matching component in component order wins. The cross-cast is
    // needed because PointerHandler is not a Component.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (Component* c : t->gameObject().components()) {
            auto* b = dynamic_cast<Behaviour*>(c);
            auto* h = dynamic_cast<PointerHandler*>(c);
            if (b && h && b->isActiveAndEnabled() && h->handlesPointer(type)) return c;
        }
    }
    return nullptr;
}

GameObject* hitObject(const UILayout& layout, Vec2 at) {
    const UIElement* e = layout.hit(at);
    return e ? &e->graphic->gameObject() : nullptr;
}

}  // namespace

PointerRouter::Pointer& PointerRouter::add(int id, Vec2 position) {
    Pointer& p = _pointers.emplace_back();
    p.id = id;
    p.position = p.pressPosition = position;
    return p;
}

PointerRouter::Pointer* PointerRouter::find(int id) {
    for (Pointer& p : _pointers)
        if (p.id == id) return &p;
    return nullptr;
}

const PointerRouter::Pointer* PointerRouter::find(int id) const {
    for (const Pointer& p : _pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void PointerRouter::route(const Input& input, const UILayout& layout) {
    _releasedConsumed.clear();
    std::vector<int> listed;
    for (const Touch& t : input.touches()) {
        int id = int(t.fingerId);
        listed.push_back(id);
        Pointer* p = find(id);
        if (!p) {
            p = &add(id, t.position);
            press(*p, t.position, layout);
        } else {
            move(*p, t.position, layout);
        }
        if (t.phase == TouchPhase::Ended) {
            release(*p, t.position, layout);
            _pointers.remove_if([&](const Pointer& q) { return q.id == id; });
        }
    }
    // Touches that vanished without an end (focus lost) are released where they were last seen.
    std::vector<int> lost;
    // The ids are gathered first because releasing removes entries from the list being walked.
    for (const Pointer& p : _pointers)
        if (p.id != PointerEventData::kMouse && std::find(listed.begin(), listed.end(), p.id) == listed.end())
            lost.push_back(p.id);
    for (int id : lost) {
        Pointer& p = *find(id);
        release(p, p.position, layout);
        _pointers.remove_if([&](const Pointer& q) { return q.id == id; });
    }

    Vec2 at = input.mousePosition();
    bool down = input.mouseButtonDown(0), held = input.mouseButtonHeld(0), up = input.mouseButtonUp(0);
    // Until the mouse first moves or is pressed it gets no pointer, so nothing is hovered at its
    // initial position.
    _mouseSeen = _mouseSeen || down || held || !(input.mouseDelta() == Vec2{});
    if (!_mouseSeen) return;
    Pointer* m = find(PointerEventData::kMouse);
    if (!m) m = &add(PointerEventData::kMouse, at);
    // The release comes before the press check, so a frame holding both an up and a new down ends
    // the old press and starts another.
    if (m->pressed && up) {
        move(*m, at, layout);
        release(*m, at, layout);
    }
    // A held button alone also starts a press, for instance when clear() dropped the pointer while
    // the button was down.
    if (!m->pressed && (down || held)) {
        move(*m, at, layout);
        press(*m, at, layout);
        if (!held) release(*m, at, layout);  // pressed and released within the frame
    } else {
        move(*m, at, layout);
    }
}

PointerEventData PointerRouter::data(const Pointer& p, Vec2 delta) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    return d;
}

void PointerRouter::send(const Ref<Component>& target, EventTriggerType type, const PointerEventData& d) {
    Component* c = target.get();
    auto* b = dynamic_cast<Behaviour*>(c);
    auto* h = dynamic_cast<PointerHandler*>(c);
    // A target disabled since the press gets nothing; a null one fails both casts.
    if (!b || !h || !b->isActiveAndEnabled()) return;
    // Saved and restored so that an event sent from inside a handler leaves current() right for
    // the outer one.
    const PointerEventData* outer = _current;
    _current = &d;
    guardedHook(*c, "onPointerEvent", [&] { h->onPointerEvent(type, d); });
    _current = outer;
}

void PointerRouter::hover(Pointer& p, const UILayout& layout, bool inside) {
    Component* now = inside ? handlerFor(hitObject(layout, p.position), EventTriggerType::PointerEnter) : nullptr;
    if (now == p.hover.get()) return;
    Ref<Component> before = p.hover;
    p.hover = now;
    if (before) send(before, EventTriggerType::PointerExit, data(p, {}));
    if (now) send(p.hover, EventTriggerType::PointerEnter, data(p, {}));
}

void PointerRouter::press(Pointer& p, Vec2 at, const UILayout& layout) {
    p.pressed = true;
    p.dragging = false;
    p.position = p.pressPosition = at;
    GameObject* go = hitObject(layout, at);
    // Any hit graphic consumes the press, even when no component on or above it handles pointer
    // events.
    p.consumed = go != nullptr;
    hover(p, layout, true);
    Component* down = handlerFor(go, EventTriggerType::PointerDown);
    Component* click = handlerFor(go, EventTriggerType::PointerClick);
    // Without a down handler the click handler still gets PointerUp, though no PointerDown was
    // sent to it.
    p.press = down ? down : click;
    p.click = click;
    p.drag = handlerFor(go, EventTriggerType::Drag);
    if (down) send(p.press, EventTriggerType::PointerDown, data(p, {}));
}

void PointerRouter::move(Pointer& p, Vec2 at, const UILayout& layout) {
    Vec2 delta = at - p.position;
    p.position = at;
    // Every frame, not only on moves: what lies under a resting pointer may have changed.
    if (p.pressed || p.id == PointerEventData::kMouse) hover(p, layout, true);
    if (delta == Vec2{} || !p.pressed || !p.drag) return;
    // Distance counts from the press, not per frame. With a threshold of 10, moves of 6 and then 5
    // to the right give 6 (nothing sent) and 11, which sends BeginDrag and Drag, both with delta
    // 5.
    if (!p.dragging && (at - p.pressPosition).magnitude() >= _dragThreshold) {
        p.dragging = true;
        send(p.drag, EventTriggerType::BeginDrag, data(p, delta));
    }
    if (p.dragging) send(p.drag, EventTriggerType::Drag, data(p, delta));
}

void PointerRouter::release(Pointer& p, Vec2 at, const UILayout& layout) {
    Vec2 delta = at - p.position;
    p.position = at;
    PointerEventData d = data(p, delta);
    if (p.press) send(p.press, EventTriggerType::PointerUp, d);
    // Looked up afresh at the release point: moving between two children of one button still
    // clicks, since both lead to the same component.
    Component* clickNow = handlerFor(hitObject(layout, at), EventTriggerType::PointerClick);
    if (p.click && clickNow == p.click.get()) send(p.click, EventTriggerType::PointerClick, d);
    if (p.dragging && p.drag) send(p.drag, EventTriggerType::EndDrag, d);
    // Recorded before the flag is cleared, so consumed() stays true until the next route() empties
    // the list.
    if (p.consumed) _releasedConsumed.push_back(p.id);
    p.pressed = p.consumed = p.dragging = false;
    p.press = p.click = p.drag = nullptr;
    // A lifted touch no longer hovers anything; the mouse keeps its hover.
    if (p.id != PointerEventData::kMouse) hover(p, layout, false);
}

bool PointerRouter::consumed(int pointerId) const {
    if (const Pointer* p = find(pointerId); p && p->pressed && p->consumed) return true;
    return std::find(_releasedConsumed.begin(), _releasedConsumed.end(), pointerId) != _releasedConsumed.end();
}

bool PointerRouter::over(int pointerId, const UILayout& layout) const {
    const Pointer* p = find(pointerId);
    return p && layout.hit(p->position) != nullptr;
}

bool PointerRouter::anyOver(const UILayout& layout) const {
    return std::any_of(_pointers.begin(), _pointers.end(),
                       [&](const Pointer& p) { return layout.hit(p.position) != nullptr; });
}

}  // namespace host

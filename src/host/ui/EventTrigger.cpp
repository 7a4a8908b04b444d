/*
 * Delivers a pointer event first to the scene-authored entries and then to the listeners added by
 * code. handlesPointer() decides which kinds the router sends here, and onPointerEvent() runs only
 * the calls whose kind matches.
 */
#include "host/ui/EventTrigger.h"

#include <algorithm>

#include "host/core/Registration.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIEvent.h"

namespace host {

HOST_REGISTER_COMPONENT(EventTrigger, "EventTrigger", "EventTrigger");

void EventTrigger::awake() { RectTransform::of(gameObject()); }

int EventTrigger::addListener(EventTriggerType type, Callback fn) {
    _listeners.push_back({_nextId, type, std::move(fn)});
    return _nextId++;
}

void EventTrigger::removeListener(int id) {
    std::erase_if(_listeners, [&](const Listener& l) { return l.id == id; });
}

bool EventTrigger::handlesPointer(EventTriggerType type) const {
    return std::any_of(_triggers.begin(), _triggers.end(), [&](const auto& e) { return e.eventID == type; }) ||
           std::any_of(_listeners.begin(), _listeners.end(), [&](const auto& l) { return l.type == type; });
}

void EventTrigger::onPointerEvent(EventTriggerType type, const PointerEventData& data) {
    const std::vector<EventTriggerEntry> entries = _triggers;  // a call may change the list
    for (const EventTriggerEntry& e : entries)
        if (e.eventID == type) invokeBindings(e.callback, *this, "EventTrigger");
    // Collected after the bound methods ran, so a listener they added is called for this event
    // too. Copying the functions lets a listener add or remove listeners while the calls run.
    std::vector<Callback> calls;
    for (const Listener& l : _listeners)
        if (l.type == type) calls.push_back(l.fn);
    for (const Callback& fn : calls) invokeGuarded([&] { fn(data); });
}

}  // namespace host

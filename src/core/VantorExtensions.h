// VantorExtensions: static helpers on components. The event operations key everything by the
// component's own scene object and do nothing when there is no dispatcher (before it exists, or
// while the application quits and components remove their listeners).
#pragma once

#include <string_view>

#include "core/Dispatcher.h"
#include "core/Event.h"
#include "core/EventHandler.h"
#include "host/scene/GameObject.h"

namespace Vantor {

class VantorExtensions {
public:
    template <class T>
    static void addListener(host::Component& child, std::string_view eventName, const EventHandler<T>& handler) {
        if (Dispatcher* d = Dispatcher::instance()) d->add<T>(eventName, &child.gameObject(), handler);
    }

    template <class T>
    static void removeListener(host::Component& child, std::string_view eventName, const EventHandler<T>& handler) {
        if (Dispatcher* d = Dispatcher::instance()) d->remove<T>(eventName, &child.gameObject(), handler);
    }

    template <class T>
    static void dispatchEvent(host::Component& child, Event<T>& e, bool localPropagation = false) {
        if (Dispatcher* d = Dispatcher::instance()) d->dispatch<T>(&child.gameObject(), e, localPropagation);
    }
    template <class T>
    static void dispatchEvent(host::Component& child, Event<T>&& e, bool localPropagation = false) {
        dispatchEvent<T>(child, e, localPropagation);
    }

    template <class T> static void propagateEvent(host::Component& child, Event<T>& e) {
        if (Dispatcher* d = Dispatcher::instance()) d->propagate<T>(&child.gameObject(), e);
    }
    template <class T> static void propagateEvent(host::Component& child, Event<T>&& e) { propagateEvent<T>(child, e); }

    // The T on the child's scene object, added there when it has none. Unlike the event operations
    // this needs no dispatcher.
    template <class T> static T* GetOrAddComponent(host::Component& child) {
        host::GameObject& owner = child.gameObject();
        if (T* existing = owner.getComponent<T>()) return existing;
        return owner.addComponent<T>();
    }
};

}  // namespace Vantor

// Dispatcher: the framework's event bus, a persistent singleton. For every event name it keeps a
// listener table keyed by the listening scene object (or the global key), each entry holding the
// combined callbacks of one payload type. Delivery is synchronous and re-entrant; three ways:
//
//   broadcast    every entry of the name, in the order the keys were first added; entries added
//                during the broadcast are not called, and a key removed before the broadcast reaches
//                it is skipped (the listeners after it still get the event);
//   local        only the sender's own entry (never the global one);
//   propagate    the sender's entry, then its parent's, grandparent's ... up to the root, until a
//                listener sets stopPropagate; the global entry is never reached.
//
// Payload types must match the stored entry's exactly; a mismatch logs an info line naming the
// stored handler ("EventHandler<int>") and leaves the entry as it was. An exception from a callback
// ends the delivery and leaves the dispatch call. Entries are removed only by remove(): components
// remove their listeners when disabled. Callbacks bound to a destroyed object are skipped.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "core/Event.h"
#include "core/EventHandler.h"
#include "core/ListenerId.h"
#include "core/SingletonDontDestroy.h"

namespace host {
class GameObject;
}

namespace Vantor {

namespace detail {
class ListenerTable;
}

// Type of Dispatcher::_GlobalListener, the key of listeners tied to no scene object.
struct GlobalListenerKey {};

// A listener key: a scene object compared by identity, or Dispatcher::_GlobalListener.
class ListenerKey {
public:
    ListenerKey(const host::Object* object) : _id(object ? object->instanceId() : -1), _object(object) {}
    ListenerKey(const host::Object& object) : ListenerKey(&object) {}
    ListenerKey(const GlobalListenerKey&) : _id(detail::globalListenerId) {}

    detail::ListenerId id() const { return _id; }
    bool valid() const { return _id >= 0; }
    // The name the not-found error shows for this key.
    std::string name() const;

private:
    detail::ListenerId _id;
    const host::Object* _object = nullptr;
};

class Dispatcher : public SingletonDontDestroy<Dispatcher> {
public:
    static inline const GlobalListenerKey _GlobalListener{};

    Dispatcher();
    ~Dispatcher() override;

    template <class T> void add(std::string_view eventName, const EventHandler<T>& handler) {
        add<T>(eventName, _GlobalListener, handler);
    }
    // Appends `handler` to the entry of `listener` (the same handler added twice runs twice).
    // A null listener is ignored.
    template <class T> void add(std::string_view eventName, ListenerKey listener, const EventHandler<T>& handler) {
        addEntry(eventName, listener, payloadTypeOf<T>, handler.callbacks());
    }

    template <class T> void remove(std::string_view eventName, const EventHandler<T>& handler) {
        remove<T>(eventName, _GlobalListener, handler);
    }
    // Removes the last occurrence of `handler` from the entry of `listener`; the entry goes when it
    // is empty, the event name when its table is.
    template <class T> void remove(std::string_view eventName, ListenerKey listener, const EventHandler<T>& handler) {
        removeEntry(eventName, listener, payloadTypeOf<T>, handler.callbacks());
    }

    // Broadcast, or with `localPropagation` only the entry of `sender` itself. `sender` (any object,
    // may be null) is handed to the callbacks unchanged.
    template <class T> void dispatch(host::Object* sender, Event<T>& eventData, bool localPropagation = false) {
        deliver(sender, eventData, payloadTypeOf<T>, localPropagation);
    }
    template <class T> void dispatch(host::Object* sender, Event<T>&& eventData, bool localPropagation = false) {
        deliver(sender, eventData, payloadTypeOf<T>, localPropagation);
    }

    // From `sender` up the scene hierarchy; every callback gets `sender` as its sender.
    template <class T> void propagate(host::GameObject* sender, Event<T>& eventData) {
        propagateFrom(sender, eventData, payloadTypeOf<T>);
    }
    template <class T> void propagate(host::GameObject* sender, Event<T>&& eventData) {
        propagateFrom(sender, eventData, payloadTypeOf<T>);
    }

    // Whether `eventName` has a listener table (it has one exactly while some key listens to it).
    bool hasListeners(std::string_view eventName) const;

private:
    struct Listeners;

    void addEntry(std::string_view eventName, ListenerKey listener, const PayloadType& type,
                  const detail::CallbackList& handler);
    void removeEntry(std::string_view eventName, ListenerKey listener, const PayloadType& type,
                     const detail::CallbackList& handler);
    void deliver(host::Object* sender, EventBase& eventData, const PayloadType& type, bool localPropagation);
    void propagateFrom(host::GameObject* sender, EventBase& eventData, const PayloadType& type);
    // The upward part of a propagation, from `listener` (a proper ancestor of `sender`) to the root.
    void propagateRecursively(host::GameObject* sender, detail::ListenerTable& innerDict, host::GameObject* listener,
                              EventBase& eventData, const PayloadType& type);

    std::unique_ptr<Listeners> _listeners;  // event name -> listener table
};

}  // namespace Vantor

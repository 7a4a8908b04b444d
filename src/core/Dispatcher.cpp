/*
 * Maps event names to listener tables and calls the handlers stored there. Adding and removing
 * swap whole callback lists, so a delivery already running keeps the list it began with. Broadcast
 * and local delivery share one function, while propagation handles the sender first and then
 * climbs its parents. Callbacks may add or remove listeners, reparent objects or destroy them, so
 * each delivery registers a walk on its table and looks entries up again after calling out.
 */
#include "core/Dispatcher.h"

#include <boost/container/small_vector.hpp>
#include <boost/unordered/unordered_flat_map.hpp>

#include <algorithm>
#include <string>

#include "core/EventName.h"
#include "core/ListenerTable.h"
#include "core/VantorError.h"
#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT_ORDER(Vantor::Dispatcher, "Dispatcher", "Vantor::Dispatcher", -100);

namespace Vantor {

using detail::CallbackList;
using detail::ListenerEntry;
using detail::ListenerTable;

namespace {

// Every delivery is a walk of its table (see ListenerTable.h).
class Walk {
public:
    // Opening and closing the walk in constructor and destructor covers the early returns and a
    // callback that throws. A copy would close the same walk twice, so copying is deleted.
    explicit Walk(ListenerTable& t) : _t(t), _stamp(t.beginWalk()) {}
    ~Walk() { _t.endWalk(); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    std::uint64_t stamp() const { return _stamp; }

private:
    ListenerTable& _t;
    std::uint64_t _stamp;
};

// Kept out of line and marked cold, so the string building stays off the delivery path.
[[gnu::noinline, gnu::cold]] void logMismatch(const char* operation, const ListenerEntry& entry) {
    host::Log::info(std::string("[") + operation + "] Delegate signatures is not matched with method signature! " +
                    "EventHandler<" + entry.type->name() + ">");
}

// Null for a root object, which is what ends a climb.
host::GameObject* parentOf(const host::GameObject& go) {
    host::Transform* p = go.transform().parent();
    return p ? &p->gameObject() : nullptr;
}

}  // namespace

std::string ListenerKey::name() const {
    if (_id == detail::globalListenerId) return "_GlobalListener";
    return _object ? _object->name() : std::string();
}

// The map holds pointers because a flat map moves its elements when it grows; a walk's reference
// to its table stays valid while callbacks add new event names.
struct Dispatcher::Listeners {
    // Heterogeneous lookup: dispatching never builds a string to find its table.
    boost::unordered_flat_map<std::string, ListenerTable*, detail::EventNameHash, detail::EventNameEqual> tables;

    ListenerTable* find(std::string_view name) const {
        auto it = tables.find(name);
        return it == tables.end() ? nullptr : it->second;
    }
    void erase(std::string_view name) {
        auto it = tables.find(name);
        if (it == tables.end()) return;
        // The pointer is copied out first because erasing invalidates the iterator. The table
        // leaves the map before it is dropped, so no lookup can find it from then on.
        ListenerTable* t = it->second;
        tables.erase(it);
        t->drop();
    }
};

Dispatcher::Dispatcher() : _listeners(std::make_unique<Listeners>()) {}

Dispatcher::~Dispatcher() {
    for (auto& [name, table] : _listeners->tables) table->drop();
}

bool Dispatcher::hasListeners(std::string_view eventName) const { return _listeners->find(eventName) != nullptr; }

void Dispatcher::addEntry(std::string_view eventName, ListenerKey listener, const PayloadType& type,
                          const CallbackList& handler) {
    // A null listener has id -1 and is not valid. Returning before the lookup means no empty table
    // is created, which hasListeners() relies on.
    if (!listener.valid() || handler.empty()) return;
    ListenerTable* table = _listeners->find(eventName);
    if (!table) {
        table = new ListenerTable;
        _listeners->tables.emplace(std::string(eventName), table);
        // The listener's name is read now, at the first add for its key, and handed to the table.
        table->append(listener.id(), listener.name(), type, handler);
        return;
    }
    ListenerEntry* entry = table->find(listener.id());
    if (!entry) {
        table->append(listener.id(), listener.name(), type, handler);
    } else if (entry->type == &type) {
        // Adding A and then B gives the list A B, called in that order. The old list is left
        // untouched for a delivery that is going through it.
        table->setHandler(*entry, CallbackList::combine(entry->handler, handler));
    } else {
        logMismatch("Dispatcher::add<TEventData>", *entry);
    }
}

void Dispatcher::removeEntry(std::string_view eventName, ListenerKey listener, const PayloadType& type,
                             const CallbackList& handler) {
    ListenerTable* table = _listeners->find(eventName);
    if (!table) return;
    if (ListenerEntry* entry = table->find(listener.id())) {
        if (entry->type == &type) {
            // From A B A, removing A leaves A B. A handler that is not in the list leaves it
            // unchanged, so the entry stays.
            CallbackList rest = CallbackList::remove(entry->handler, handler);
            if (rest.empty())
                table->erase(*entry);
            else
                table->setHandler(*entry, std::move(rest));
        } else {
            logMismatch("Dispatcher::remove<TEventData>", *entry);
        }
    }
    // Removing the last key also removes the event name, so hasListeners() turns false.
    if (table->empty()) _listeners->erase(eventName);
}

void Dispatcher::deliver(host::Object* sender, EventBase& eventData, const PayloadType& type, bool localPropagation) {
    ListenerTable* table = _listeners->find(eventData.eventName());
    if (!table) return;
    // Opened before any callback runs, and only once a table exists, so an event nobody listens to
    // costs a single lookup.
    Walk walk(*table);

    if (localPropagation) {
        // A null sender has no entry, so a local dispatch from it does nothing.
        ListenerEntry* entry = sender ? table->find(sender->instanceId()) : nullptr;
        if (!entry) return;
        if (entry->type != &type) return logMismatch("Dispatcher::dispatch", *entry);
        entry->handler.view().invoke(sender, eventData);
        return;
    }

    // The entries present when the broadcast began, by position.
    const std::size_t count = table->slots();
    // Goes by index and fetches the entry anew on each pass, since a callback may add keys and
    // move the entries. The bound is fixed beforehand: with 3 slots, a fourth added by the first
    // callback is not reached.
    for (std::size_t i = 0; i < count; ++i) {
        ListenerEntry* entry = &table->slot(i);
        // The stamp taken when the walk began decides whether the entry belongs to this broadcast.
        if (!ListenerTable::inWalk(*entry, walk.stamp())) continue;
        if (!entry->present()) {
            // Removed since the broadcast began: skipped, unless the key has come back (it is
            // then called with its new callbacks, once). The broadcast goes on either way.
            entry = table->find(entry->key);
            if (!entry) continue;
        }
        if (entry->type != &type) {
            logMismatch("Dispatcher::dispatch", *entry);
            // A mismatch costs only this entry its call; the remaining ones still get the event.
            continue;
        }
        // Through a view: callbacks may add keys, which can move the entries, but not free handlers.
        entry->handler.view().invoke(sender, eventData);
    }
}

// The sender may have no entry of its own, and the climb then starts at its parent. If it has one
// with another payload type, the whole propagation ends with a log line, unlike a mismatch further
// up, which is passed over.
void Dispatcher::propagateFrom(host::GameObject* sender, EventBase& eventData, const PayloadType& type) {
    if (!sender) return;
    ListenerTable* table = _listeners->find(eventData.eventName());
    if (!table) return;
    Walk walk(*table);

    if (ListenerEntry* entry = table->find(sender->instanceId())) {
        if (entry->type != &type) return logMismatch("Dispatcher::propagate", *entry);
        entry->handler.view().invoke(sender, eventData);
        // A sender destroyed by its own listener has no hierarchy left to climb.
        if (!sender->alive() || eventData.stopPropagate()) return;
    }
    // The parent is read after the sender's callbacks, so a sender they have moved climbs its new
    // hierarchy.
    if (host::GameObject* parent = parentOf(*sender)) propagateRecursively(sender, *table, parent, eventData, type);
}

// For C under B under A, an event from C calls B and then A, both with C as sender. Objects
// without an entry are climbed past.
void Dispatcher::propagateRecursively(host::GameObject* sender, ListenerTable& innerDict, host::GameObject* listener,
                                      EventBase& eventData, const PayloadType& type) {
    // Listeners may reparent objects while the walk climbs; an object is still visited only once.
    // Hierarchies deeper than the inline room cost an allocation.
    boost::container::small_vector<detail::ListenerId, 32> visited{sender->instanceId()};
    while (listener && listener->alive()) {
        const detail::ListenerId id = listener->instanceId();
        // Meeting an object again ends the climb. If A's listener makes B a root and puts A under
        // it, A's parent is now B, already visited, and without this test the two would alternate
        // forever.
        if (std::find(visited.begin(), visited.end(), id) != visited.end()) return;
        visited.push_back(id);
        // Looked up at every level, because earlier callbacks may have moved, added or removed
        // entries.
        ListenerEntry* entry = innerDict.find(id);
        if (entry && entry->type == &type) {  // another payload type is skipped without a line
            entry->handler.view().invoke(sender, eventData);
            // Checked before the parent is read, since a listener destroyed by its own callback
            // has no hierarchy to follow.
            if (eventData.stopPropagate() || !listener->alive()) return;
        }
        listener = parentOf(*listener);
    }
}

}  // namespace Vantor

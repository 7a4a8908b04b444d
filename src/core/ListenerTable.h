// The listener table of one event name: listener keys in the order they were first added, each with
// one combined callback of one payload type.
//
// Every delivery runs as a walk over the table. While any walk runs, nothing a callback does can
// pull memory from under it: a removed key leaves a tombstone (remembering when it was removed) so
// positions stay put, a replaced handler is kept until the walks end, and a table whose name is
// deleted lives until then too. A key that comes back while walks run gets a new entry at the end.
// Broadcasts walk the entries that existed when they began, by position, without copying them.
#pragma once

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CallbackList.h"
#include "core/ListenerId.h"
#include "core/PayloadType.h"

namespace Vantor::detail {

struct ListenerEntry {
    ListenerId key = 0;
    const PayloadType* type = nullptr;
    CallbackList handler;
    std::uint64_t removedAt = 0;  // 0 while present; otherwise the table's change count at removal
    std::string keyName;          // for the not-found error

    bool present() const { return removedAt == 0; }
};

class ListenerTable {
public:
    // The dispatcher's map lets go of the table when its name is deleted.
    void drop() {
        if (_walks == 0)
            delete this;
        else
            _dropped = _deferred = true;
    }

    // The present entry of `key`, or nullptr.
    ListenerEntry* find(ListenerId key) {
        for (auto& e : _entries)
            if (e.key == key && e.present()) return &e;
        return nullptr;
    }
    ListenerEntry& append(ListenerId key, std::string keyName, const PayloadType& type, CallbackList handler);
    void setHandler(ListenerEntry& entry, CallbackList handler);
    void erase(ListenerEntry& entry);
    bool empty() const { return _present == 0; }

    // Every begin needs an end; begin returns the stamp to pass to inWalk.
    std::uint64_t beginWalk() {
        ++_walks;
        return _changes;
    }
    void endWalk() {
        if (--_walks == 0 && _deferred) settle();
    }
    std::size_t slots() const { return _entries.size(); }
    ListenerEntry& slot(std::size_t i) { return _entries[i]; }
    // Whether slot `e` was present when the walk stamped `stamp` began.
    static bool inWalk(const ListenerEntry& e, std::uint64_t stamp) { return e.present() || e.removedAt > stamp; }

private:
    ~ListenerTable() = default;
    // After the last walk: deletes a dropped table, sweeps tombstones, frees replaced handlers.
    void settle();

    // Inline room for the few keys most names have, so a delivery reaches its entries directly.
    boost::container::small_vector<ListenerEntry, 2> _entries;
    std::vector<CallbackList> _retired;  // handlers replaced during walks
    std::size_t _present = 0;
    std::uint64_t _changes = 0;
    int _walks = 0;
    bool _deferred = false;
    bool _dropped = false;
};

}  // namespace Vantor::detail

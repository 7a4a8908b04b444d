/*
 * Changes one event's listener table, postponing whatever would disturb a running walk until
 * settle runs after the last one.
 */
#include "core/ListenerTable.h"

#include <algorithm>
#include <utility>

namespace Vantor::detail {

ListenerEntry& ListenerTable::append(ListenerId key, std::string keyName, const PayloadType& type,
                                     CallbackList handler) {
    ++_changes;
    ++_present;
    ListenerEntry& e = _entries.emplace_back();
    e.key = key;
    e.keyName = std::move(keyName);
    e.type = &type;
    e.handler = std::move(handler);
    return e;
}

void ListenerTable::setHandler(ListenerEntry& entry, CallbackList handler) {
    if (_walks > 0) {
        _retired.push_back(std::move(entry.handler));
        _deferred = true;
    }
    entry.handler = std::move(handler);
}

void ListenerTable::erase(ListenerEntry& entry) {
    // Counting first makes the removal stamp nonzero and newer than every running walk: one begun
    // at 3 sees removedAt 4 and still includes the entry.
    ++_changes;
    --_present;
    if (_walks > 0) {
        entry.removedAt = _changes;  // the tombstone keeps its handler alive for running walks
        _deferred = true;
        return;
    }
    // Later entries shift down one position, so references to them go stale.
    _entries.erase(_entries.begin() + (&entry - _entries.data()));
}

void ListenerTable::settle() {
    if (_dropped) {
        // No member may be touched after this.
        delete this;
        return;
    }
    _entries.erase(
        std::remove_if(_entries.begin(), _entries.end(), [](const ListenerEntry& e) { return !e.present(); }),
        _entries.end());
    _retired.clear();
    _deferred = false;
}

}  // namespace Vantor::detail

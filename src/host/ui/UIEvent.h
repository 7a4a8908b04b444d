// Code callbacks of a UI component (a button's click, a toggle's new value), added and removed by
// id. A callback that throws is logged at error level and the others still run.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace host {

// Runs `fn`, logging what it throws; the non-template half of UIEvent::invoke.
void invokeGuarded(const std::function<void()>& fn);

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int addListener(Listener fn) {
        _listeners.emplace_back(_nextId, std::move(fn));
        return _nextId++;
    }
    void removeListener(int id) {
        std::erase_if(_listeners, [&](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { _listeners.clear(); }
    std::size_t listenerCount() const { return _listeners.size(); }

    // In the order added. A listener added during the call runs from the next one; one removed
    // during the call does not run.
    void invoke(Args... args) {
        std::vector<int> ids;
        ids.reserve(_listeners.size());
        for (const auto& l : _listeners) ids.push_back(l.first);
        for (int id : ids) {
            Listener fn;
            for (const auto& l : _listeners)
                if (l.first == id) fn = l.second;
            if (fn) invokeGuarded([&] { fn(args...); });
        }
    }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

}  // namespace host

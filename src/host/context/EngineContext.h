// One engine context: everything a running game keeps beyond its World's objects (assets, launch
// options, data directory, layers, fonts, log sinks, the seeded random service, the wall clock and
// the per-type state of the layers above). Engine owns one and passes it down; a World knows its
// context. Several contexts run side by side, on one thread or on several.
//
// Code that has a World reaches the context through it. The static facades of the host (Log,
// Files, AssetDatabase, ...) use the calling thread's current context: the one a Scope installed.
// The World installs its own context around every frame, scene load and quit, so a hook always
// sees the context of the world that runs it. With no scope, the thread's default context is used
// (one per thread, made on first use), so a small program or a test needs no set-up.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/context/Random.h"
#include "host/context/WallClock.h"

namespace host {

class EngineContext {
public:
    explicit EngineContext(std::uint64_t seed = 0);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    Random& random() { return _random; }
    WallClock& wallClock() { return _wallClock; }

    // Per-context state of a type of the layers above (a singleton's registration, a listener
    // table, a counter): one T per context, value-initialised on first use, destroyed with the
    // context. T is the key, so each layer declares a small struct of its own.
    // States are destroyed in the reverse order of their creation, with this context current.
    template <class T> T& state() {
        auto it = _states.find(std::type_index(typeid(T)));
        if (it == _states.end()) {
            auto made = std::make_shared<T>();
            it = _states.emplace(std::type_index(typeid(T)), made).first;
            _order.emplace_back(std::type_index(typeid(T)), std::move(made));
        }
        return *static_cast<T*>(it->second.get());
    }

    // The calling thread's current context (see above).
    static EngineContext& current();

    // Makes `context` current on this thread until the scope ends; scopes nest.
    class Scope {
    public:
        explicit Scope(EngineContext& context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EngineContext* _previous;
    };

private:
    Random _random;
    WallClock _wallClock;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _states;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _order;  // creation order
};

}  // namespace host

// EventHandler<T>: a combinable (multicast) callback `void(host::Object* sender, Event<T>& e)`.
//
//   EventHandler<int>::bind<&Player::onDisable>(this)   member function, fixed at compile time
//   EventHandler<int>(this, &Player::onDisable)          the same callback, equal to the one above
//   EventHandler<int>([](host::Object*, Event<int>&) { ... })   a plain callable
//
// Two handlers bound to the same target and member function are equal, so a component can build a
// fresh handler to remove the one it added. A plain callable is equal only to copies of its own
// handler. Callbacks bound to an engine object (host::Object) are skipped once it is destroyed.
// Removing a handler removes its last occurrence.
#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/CallbackList.h"
#include "core/Event.h"

namespace Vantor {

class Dispatcher;

template <class T> class EventHandler {
public:
    using EventType = Event<T>;

    EventHandler() = default;

    // This formatter version folds a requires-clause into the declaration it constrains.
    // clang-format off
    template <class C, class B>
        requires std::is_base_of_v<B, C>
    EventHandler(C* target, void (B::*method)(host::Object*, Event<T>&)) {
        // clang-format on
        using M = decltype(method);
        static_assert(sizeof(M) <= sizeof(detail::Callback::MethodBytes));
        detail::Callback c = boundTo(static_cast<B*>(target));
        std::memcpy(c.method.data(), &method, sizeof(M));
        c.invoke = [](const detail::Callback& self, host::Object* sender, EventBase& e) {
            M m;
            std::memcpy(&m, self.method.data(), sizeof(M));
            (static_cast<B*>(self.target)->*m)(sender, static_cast<Event<T>&>(e));
        };
        _callbacks = detail::CallbackList(std::move(c));
    }

    // This formatter version folds a requires-clause into the declaration it constrains.
    // clang-format off
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, EventHandler> &&
                 std::is_invocable_v<F&, host::Object*, Event<T>&>)
    EventHandler(F&& callable) {
        // clang-format on
        using Fn = std::remove_cvref_t<F>;
        auto owned = std::make_shared<Fn>(std::forward<F>(callable));
        detail::Callback c;
        c.target = owned.get();
        c.functor = std::move(owned);
        c.invoke = [](const detail::Callback& self, host::Object* sender, EventBase& e) {
            (*static_cast<Fn*>(self.target))(sender, static_cast<Event<T>&>(e));
        };
        _callbacks = detail::CallbackList(std::move(c));
    }

    // The member function is a template argument, so the call is direct.
    template <auto Method, class C> static EventHandler bind(C* target) {
        EventHandler h(target, Method);  // for the identity bytes
        detail::Callback c = h._callbacks[0];
        c.invoke = [](const detail::Callback& self, host::Object* sender, EventBase& e) {
            using B = typename MemberClass<decltype(Method)>::type;
            (static_cast<B*>(self.target)->*Method)(sender, static_cast<Event<T>&>(e));
        };
        h._callbacks = detail::CallbackList(std::move(c));
        return h;
    }

    bool empty() const { return _callbacks.empty(); }
    explicit operator bool() const { return !empty(); }
    // Number of single callbacks combined in this handler.
    std::size_t size() const { return _callbacks.size(); }

    // Calls every callback in order. The callbacks may change this handler meanwhile: the call
    // goes on with the ones it started with.
    void operator()(host::Object* sender, Event<T>& eventData) const {
        const detail::CallbackList held = _callbacks;
        held.invoke(sender, eventData);
    }

    EventHandler& operator+=(const EventHandler& other) {
        _callbacks = detail::CallbackList::combine(_callbacks, other._callbacks);
        return *this;
    }
    EventHandler& operator-=(const EventHandler& other) {
        _callbacks = detail::CallbackList::remove(_callbacks, other._callbacks);
        return *this;
    }
    friend EventHandler operator+(EventHandler a, const EventHandler& b) { return a += b; }
    friend EventHandler operator-(EventHandler a, const EventHandler& b) { return a -= b; }
    friend bool operator==(const EventHandler& a, const EventHandler& b) { return a._callbacks == b._callbacks; }

    const detail::CallbackList& callbacks() const { return _callbacks; }

private:
    template <class M> struct MemberClass;
    template <class B> struct MemberClass<void (B::*)(host::Object*, Event<T>&)> { using type = B; };

    template <class B> static detail::Callback boundTo(B* target) {
        detail::Callback c;
        c.target = target;
        if constexpr (std::is_base_of_v<host::Object, B>) {
            if (target) c.life = target->lifeToken();
        }
        return c;
    }

    detail::CallbackList _callbacks;
};

template <class C, class B, class T> EventHandler(C*, void (B::*)(host::Object*, Event<T>&)) -> EventHandler<T>;

}  // namespace Vantor

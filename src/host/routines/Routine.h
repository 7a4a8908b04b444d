// Frame routines: C++20 coroutines that a behaviour starts and the World's RoutineScheduler resumes.
// A routine is written as a function returning host::Routine that co_awaits the waits below, or
// another Routine (the outer one resumes when the inner one ends). Routines are lazy: nothing runs
// until the scheduler starts them, which runs the body up to its first wait within the call.
//
//   host::Routine Lamp::blink() {
//       while (true) {
//           _light->setEnabled(!_light->enabled());
//           co_await host::WaitForSeconds(0.5f);
//       }
//   }
//   startCoroutine(blink());
//
// A routine's frame lives in the coroutine itself, so a member function routine may use `this`
// for as long as it runs: it ends when its owner is destroyed or its scene object deactivated.
// A lambda routine must not capture by reference what may be gone before it ends.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace host {

namespace detail {

enum class WaitKind : std::uint8_t { None, Frame, GameTime, RealTime, EndOfFrame, Predicate };

// What a started routine waits for, written by the awaitable its innermost coroutine suspended on
// and armed by the scheduler (seconds become a deadline) when control comes back to it.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    bool expect = true;                   // WaitUntil: true, WaitWhile: false
    bool (*test)(const void*) = nullptr;  // predicate of WaitUntil / WaitWhile
    const void* predicate = nullptr;
    std::coroutine_handle<> resumeAt;  // the innermost suspended coroutine
    bool stopped = false;              // stop requested while the routine runs
};

}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineWait* wait = nullptr;   // shared by every coroutine of one started routine
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr exception;          // of a nested routine, rethrown in its awaiter

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // A started routine logs what escapes it at error level and ends; a nested one hands the
        // exception to the routine that awaits it.
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return bool(_handle); }
    bool done() const { return !_handle || _handle.done(); }
    Handle handle() const { return _handle; }
    // Destroys the coroutine frame (its locals' destructors run); the routine is then empty.
    void reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

    // Awaiting a routine runs it in place; the awaiting routine resumes when it ends.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

struct Routine::Awaiter {
    Routine inner;
    bool await_ready() const noexcept { return inner.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const {
        if (inner.valid() && inner.handle().promise().exception)
            std::rethrow_exception(inner.handle().promise().exception);
    }
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

// Identifies one started routine; stays harmless after the routine has ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// ---- waits -------------------------------------------------------------------------------------------
// Every wait but WaitForEndOfFrame resumes in the after-update phase of a later frame than the one
// it began in, so a routine cannot spin within one frame.

namespace detail {
inline void suspendOn(Routine::Handle h, WaitKind kind, float seconds = 0.0f) {
    RoutineWait& w = *h.promise().wait;
    w.kind = kind;
    w.seconds = seconds;
    w.resumeAt = h;
}
}  // namespace detail

// Resumes in the next frame's after-update phase.
struct WaitForFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::suspendOn(h, detail::WaitKind::Frame); }
    void await_resume() const noexcept {}
};
inline WaitForFrame nextFrame() { return {}; }

// Resumes at the first after-update phase at which `seconds` of game time (scaled by timeScale)
// have passed; with timeScale 0 it waits until time runs again.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::suspendOn(h, detail::WaitKind::GameTime, seconds); }
    void await_resume() const noexcept {}
};

// As WaitForSeconds, in real (unscaled) time.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::suspendOn(h, detail::WaitKind::RealTime, seconds); }
    void await_resume() const noexcept {}
};

// Resumes in the end-of-frame phase of this frame (after render), or of the next frame when the
// wait begins during or after that phase.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::suspendOn(h, detail::WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// Tests `pred` in the after-update phase of each later frame; resumes when it returns true
// (WaitUntil) or false (WaitWhile). The predicate lives in the routine's frame: no allocation.
template <class Pred, bool Expect> struct WaitForPredicate {
    Pred pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::suspendOn(h, detail::WaitKind::Predicate);
        detail::RoutineWait& w = *h.promise().wait;
        w.expect = Expect;
        w.predicate = &pred;
        w.test = [](const void* p) -> bool { return bool((*static_cast<const Pred*>(p))()); };
    }
    void await_resume() const noexcept {}
};
template <class Pred> struct WaitUntil : WaitForPredicate<Pred, true> {
    explicit WaitUntil(Pred p) : WaitForPredicate<Pred, true>{std::move(p)} {}
};
template <class Pred> struct WaitWhile : WaitForPredicate<Pred, false> {
    explicit WaitWhile(Pred p) : WaitForPredicate<Pred, false>{std::move(p)} {}
};
template <class Pred> WaitUntil(Pred) -> WaitUntil<Pred>;
template <class Pred> WaitWhile(Pred) -> WaitWhile<Pred>;

// ---- inline parts of the promise ----------------------------------------------------------------------

inline std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A stopped routine runs no further: the awaiting routine is not resumed, the scheduler
    // destroys the whole chain once control is back with it.
    if (p.continuation && !(p.wait && p.wait->stopped)) return p.continuation;
    return std::noop_coroutine();
}

inline std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle outer) noexcept {
    promise_type& in = inner.handle().promise();
    in.continuation = outer;
    in.wait = outer.promise().wait;
    if (in.wait && in.wait->stopped) return std::noop_coroutine();
    return inner.handle();
}

}  // namespace host

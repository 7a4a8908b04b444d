// The type-erased core of EventHandler<T>: an immutable, shared list of callbacks. Combining and
// removing build new lists, so a delivery that holds a list keeps calling exactly the callbacks it
// started with while listeners add and remove others. Main thread only: the share count is not
// atomic, which keeps a delivery free of atomic operations and allocations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/core/Object.h"

namespace Vantor {

class EventBase;

namespace detail {

// One callback: a thunk and what it is bound to. Two callbacks are equal when they are bound to
// the same target and the same member function; a plain callable is equal only to copies of itself.
struct Callback {
    using Invoke = void (*)(const Callback& self, host::Object* sender, EventBase& eventData);
    // Room for a member-function pointer (two words in the Itanium ABI).
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    Invoke invoke = nullptr;
    void* target = nullptr;  // the bound object, or the owned callable
    MethodBytes method{};    // member-function pointer bytes; all zero for plain callables
    // Set when the target is an engine object: its callbacks are skipped once it is destroyed,
    // because its memory may already be reused. Also part of identity, so a new object that
    // happens to reuse a dead one's address is a different target.
    std::shared_ptr<const host::ObjectLife> life;
    std::shared_ptr<void> functor;  // owns a plain callable

    bool targetAlive() const { return !life || life->alive; }
    bool sameAs(const Callback& o) const { return target == o.target && method == o.method && life == o.life; }
};

class CallbackList {
public:
    CallbackList() = default;
    explicit CallbackList(Callback callback);
    CallbackList(const CallbackList& other) noexcept : _block(other._block) { retain(); }
    CallbackList(CallbackList&& other) noexcept : _block(other._block) { other._block = nullptr; }
    CallbackList& operator=(const CallbackList& other) noexcept;
    CallbackList& operator=(CallbackList&& other) noexcept;
    ~CallbackList() { release(); }

    bool empty() const { return size() == 0; }
    std::size_t size() const { return _block ? _block->count : 0; }
    const Callback& operator[](std::size_t i) const { return _block->items()[i]; }

    // `a` followed by `b`.
    static CallbackList combine(const CallbackList& a, const CallbackList& b);
    // `source` without the last occurrence of `value` as a contiguous run; unchanged when absent.
    static CallbackList remove(const CallbackList& source, const CallbackList& value);

    // Calls every callback in order, skipping those whose target is destroyed. The caller keeps
    // this list alive for the call (hold a copy when the holder may change it meanwhile). An
    // exception from a callback ends the call.
    void invoke(host::Object* sender, EventBase& eventData) const { view().invoke(sender, eventData); }

    // The callbacks as they are now, to call while the caller keeps this list alive some other way.
    class View {
    public:
        void invoke(host::Object* sender, EventBase& eventData) const {
            for (std::size_t i = 0; i < _count; ++i)
                if (_items[i].targetAlive()) _items[i].invoke(_items[i], sender, eventData);
        }

    private:
        friend class CallbackList;
        const Callback* _items = nullptr;
        std::size_t _count = 0;
    };
    View view() const {
        View v;
        if (_block) {
            v._items = _block->items();
            v._count = _block->count;
        }
        return v;
    }

    friend bool operator==(const CallbackList& a, const CallbackList& b);

private:
    // A share count and `count` callbacks right after it, in one allocation, so that a delivery
    // reaches the callbacks in one step from the list.
    struct Block {
        int shares;
        std::uint32_t count;
        Callback* items() { return reinterpret_cast<Callback*>(this + 1); }
        const Callback* items() const { return reinterpret_cast<const Callback*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(Callback) == 0);
    static Block* allocate(std::size_t count);  // callbacks still to be constructed
    static void destroy(Block* block) noexcept;

    explicit CallbackList(Block* block) : _block(block) {}
    void retain() const {
        if (_block) ++_block->shares;
    }
    void release() noexcept {
        if (_block && --_block->shares == 0) destroy(_block);
        _block = nullptr;
    }
    Block* _block = nullptr;
};

}  // namespace detail
}  // namespace Vantor

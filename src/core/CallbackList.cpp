/*
 * Keeps callbacks in reference-counted blocks that are filled once and then shared. Copying a list
 * only raises the share count, while combining and removing fill a new block or hand back an
 * existing one. The last list to release a block destroys its callbacks and frees the memory.
 */
#include "core/CallbackList.h"

#include <new>
#include <utility>

namespace Vantor::detail {

CallbackList::Block* CallbackList::allocate(std::size_t count) {
    void* raw = ::operator new(sizeof(Block) + count * sizeof(Callback));
    // The one share belongs to the list that takes the block. The count starts at 0 because no
    // callback is constructed yet, whatever room was asked for.
    auto* block = new (raw) Block{1, 0};
    return block;
}

void CallbackList::destroy(Block* block) noexcept {
    Callback* items = block->items();
    for (std::size_t i = 0; i < block->count; ++i) items[i].~Callback();
    block->~Block();
    ::operator delete(block);
}

namespace {
// Appends copies of `from[begin, end)` to a block allocated with room for them.
template <class Block> void appendCopies(Block* to, const Callback* from, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        new (to->items() + to->count) Callback(from[i]);
        // Raised after each construction, so the count covers exactly the callbacks that destroy()
        // must destruct.
        ++to->count;
    }
}
}  // namespace

CallbackList::CallbackList(Callback callback) : _block(allocate(1)) {
    new (_block->items()) Callback(std::move(callback));
    _block->count = 1;
}

CallbackList& CallbackList::operator=(const CallbackList& other) noexcept {
    if (_block != other._block) {
        // Taking the new share before giving up the old one keeps the incoming block alive through
        // the release.
        other.retain();
        release();
        _block = other._block;
    }
    return *this;
}

CallbackList& CallbackList::operator=(CallbackList&& other) noexcept {
    if (this != &other) {
        release();
        _block = std::exchange(other._block, nullptr);
    }
    return *this;
}

CallbackList CallbackList::combine(const CallbackList& a, const CallbackList& b) {
    // With one side empty the other's block is shared, with no allocation.
    if (b.empty()) return a;
    if (a.empty()) return b;
    CallbackList out(allocate(a.size() + b.size()));
    appendCopies(out._block, a._block->items(), 0, a.size());
    appendCopies(out._block, b._block->items(), 0, b.size());
    return out;
}

CallbackList CallbackList::remove(const CallbackList& source, const CallbackList& value) {
    const std::size_t n = source.size(), m = value.size();
    // Also guards the unsigned n - m below, which would wrap if the value were longer than the
    // source.
    if (m == 0 || m > n) return source;
    // Searches from the back. For source A B A B and value A B, start goes 2, 1, 0 and matches at
    // 2, leaving the first A B. The decrement inside the test lets start reach 0 without wrapping.
    for (std::size_t start = n - m + 1; start-- > 0;) {
        bool match = true;
        for (std::size_t j = 0; j < m && match; ++j) match = source[start + j].sameAs(value[j]);
        if (!match) continue;
        // An empty result holds no block, which empty() reports as true.
        if (m == n) return CallbackList();
        CallbackList out(allocate(n - m));
        appendCopies(out._block, source._block->items(), 0, start);
        appendCopies(out._block, source._block->items(), start + m, n);
        return out;
    }
    return source;
}

bool operator==(const CallbackList& a, const CallbackList& b) {
    if (a._block == b._block) return true;
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].sameAs(b[i])) return false;
    return true;
}

}  // namespace Vantor::detail

// Engine objects with liveness, and Ref<T>: a non-owning handle that reports a destroyed object as
// none. The host owns every scene object and component; everything else holds Refs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {

// Shared between an object and every Ref to it; outlives the object so that Refs can test it.
struct ObjectLife {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (immediately, or at the end of the frame).
    bool alive() const { return _life->alive; }
    std::int64_t instanceId() const { return _instanceId; }
    virtual const std::string& name() const = 0;

    const std::shared_ptr<ObjectLife>& lifeToken() const { return _life; }

protected:
    // Called by the owner when the object is destroyed; Refs report none from then on.
    void markDestroyed() { _life->alive = false; }

private:
    std::shared_ptr<ObjectLife> _life;
    std::int64_t _instanceId;
};

// True when `o` names a live object: the liveness test every framework check uses.
inline bool isAlive(const Object* o) { return o != nullptr && o->alive(); }

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object), _life(object ? object->lifeToken() : nullptr) {}
    // This formatter version folds a requires-clause into the declaration it constrains.
    // clang-format off
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    // clang-format on

    // The object, or nullptr when it was never set or has been destroyed.
    T* get() const { return _life && _life->alive ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        _ptr = nullptr;
        _life.reset();
    }

private:
    T* _ptr = nullptr;
    std::shared_ptr<const ObjectLife> _life;
};

}  // namespace host

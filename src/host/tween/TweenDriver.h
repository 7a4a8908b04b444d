// The value side of a tween: what it reads when it starts and writes at each step. The runner
// (TweenRunner.h) owns the timing, easing and loops; a driver only maps eased progress to a value.
// LerpDriver covers the host's value types; other modules add drivers for their own properties.
#pragma once

#include <functional>
#include <utility>

#include "host/math/Math.h"

namespace host {

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Once, when the tween starts (after its delay): read the start value.
    virtual void begin() {}
    // Writes the value of the current cycle at eased progress `e` (beyond [0, 1] for Back curves).
    virtual void apply(float e) = 0;
    // Writes exactly the end (atEnd) or the start of the current cycle.
    virtual void applyExact(bool atEnd) = 0;
    // Incremental loops: the next cycle starts at this cycle's end and adds the same change again.
    virtual void advanceCycle() {}
};

// Interpolation of one value type. mix is exact at e = 0 and e = 1; change and add give the
// step of incremental loops (a turn for rotations, composed in the parent's frame).
template <class T> struct TweenValue;

template <> struct TweenValue<float> {
    static float mix(float a, float b, float e) { return a * (1.0f - e) + b * e; }
    static float change(float from, float to) { return to - from; }
    static float add(float v, float c) { return v + c; }
};
template <> struct TweenValue<Vec2> {
    static Vec2 mix(Vec2 a, Vec2 b, float e) {
        return {TweenValue<float>::mix(a.x, b.x, e), TweenValue<float>::mix(a.y, b.y, e)};
    }
    static Vec2 change(Vec2 from, Vec2 to) { return to - from; }
    static Vec2 add(Vec2 v, Vec2 c) { return v + c; }
};
template <> struct TweenValue<Vec3> {
    static Vec3 mix(Vec3 a, Vec3 b, float e) {
        using F = TweenValue<float>;
        return {F::mix(a.x, b.x, e), F::mix(a.y, b.y, e), F::mix(a.z, b.z, e)};
    }
    static Vec3 change(Vec3 from, Vec3 to) { return to - from; }
    static Vec3 add(Vec3 v, Vec3 c) { return v + c; }
};
template <> struct TweenValue<Color> {
    static Color mix(Color a, Color b, float e) {
        using F = TweenValue<float>;
        return {F::mix(a.r, b.r, e), F::mix(a.g, b.g, e), F::mix(a.b, b.b, e), F::mix(a.a, b.a, e)};
    }
    static Color change(Color from, Color to) { return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a}; }
    static Color add(Color v, Color c) { return v + c; }
};
// Rotations take the shortest path (slerp).
template <> struct TweenValue<Quat> {
    static Quat mix(Quat a, Quat b, float e) { return e == 0.0f ? a : (e == 1.0f ? b : Quat::slerpUnclamped(a, b, e)); }
    static Quat change(Quat from, Quat to) { return to * from.inverse(); }
    static Quat add(Quat v, Quat c) { return (c * v).normalized(); }
};

template <class T> class LerpDriver final : public TweenDriver {
public:
    using Setter = std::function<void(T)>;
    using Getter = std::function<T()>;
    // From a fixed start value.
    LerpDriver(T from, T to, Setter set) : _set(std::move(set)), _from(from), _to(to) {}
    // From the value `get` reads when the tween starts.
    LerpDriver(Getter get, T to, Setter set) : _get(std::move(get)), _set(std::move(set)), _to(to) {}

    void begin() override {
        if (_get) _from = _get();
        _change = TweenValue<T>::change(_from, _to);
    }
    void apply(float e) override { _set(TweenValue<T>::mix(_from, _to, e)); }
    void applyExact(bool atEnd) override { _set(atEnd ? _to : _from); }
    void advanceCycle() override {
        _from = _to;
        _to = TweenValue<T>::add(_to, _change);
    }

private:
    Getter _get;
    Setter _set;
    T _from{};
    T _to{};
    T _change{};
};

}  // namespace host

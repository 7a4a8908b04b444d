/*
 * Keeps parameters in a table keyed by name hash and uses them to pose a body transform and its
 * limb bones. The table is filled from _parameters on first use, even by a const getter, and the
 * setters change its entries. Each frame lateUpdate reads the entries it has resolved, consumes
 * the pop triggers, advances _motion and writes poses relative to a rest pose captured when motion
 * begins. Playing a state sets only its name, hash and clock, and the body motion does not depend
 * on it.
 */
#include "host/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/scene/World.h"

namespace host {

namespace {

bool isFloat(AnimatorParameterType t) { return t == AnimatorParameterType::Float; }
bool isInt(AnimatorParameterType t) { return t == AnimatorParameterType::Int; }
bool isBoolLike(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}
bool isTrigger(AnimatorParameterType t) { return t == AnimatorParameterType::Trigger; }

// Compares bytes, not values, so 0.0 and -0.0 differ while a NaN matches itself. For the caches in
// applyMotion a needless mismatch costs just one recalculation.
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

int AnimatorController::stringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, so hashes may be stored in content files.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast stops bytes above 127 from being sign-extended where char is signed, which
        // would make the hash differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// ---- parameters ------------------------------------------------------------------------------------

void AnimatorController::buildTable() const {
    // The table is filled once, so later changes to _parameters do not reach it.
    if (_built) return;
    _built = true;
    for (const AnimatorParameter& p : _parameters) {
        // All three forms are filled whatever the type: a default of 2.5 gives number 2.5, integer
        // 3 and flag true. The type decides which accessors may use the entry.
        Value v{p.name, p.type};
        v.number = p.defaultValue;
        v.integer = int(std::lround(p.defaultValue));
        v.flag = p.defaultValue != 0.0f;
        insert(stringToHash(p.name), std::move(v));
    }
}

// The pointer leads into the _table vector and holds only until the next insert.
AnimatorController::Value* AnimatorController::entry(int id) const {
    for (auto& [key, value] : _table)
        if (key == id) return &value;
    return nullptr;
}

void AnimatorController::insert(int id, Value value) const {
    if (!entry(id)) _table.emplace_back(id, std::move(value));
}

void AnimatorController::addParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    // Built first so that a parameter from _parameters wins over one added here under the same
    // name.
    buildTable();
    int id = stringToHash(name);
    if (entry(id)) return;
    // Reset only past the duplicate check, because a call that inserts nothing leaves the resolved
    // pointers valid.
    _resolved = false;
    Value v{std::move(name), type};
    v.number = defaultValue;
    v.integer = int(std::lround(defaultValue));
    v.flag = defaultValue != 0.0f;
    insert(id, std::move(v));
}

bool AnimatorController::hasParameter(std::string_view name) const {
    buildTable();
    const Value* v = entry(stringToHash(name));
    return v && v->name == name;
}

void AnimatorController::warnMissing(int id, std::string_view name) const {
    // A lookup by hash is remembered as "Hash" and its number, apart from the name, so one missing
    // parameter can be logged once in each form.
    std::string shown = name.empty() ? "Hash " + std::to_string(id) : std::string(name);
    if (_warned.insert(shown).second) Log::warning("Parameter '" + shown + "' does not exist.");
}

// `name` is empty for a lookup by hash.
AnimatorController::Value* AnimatorController::lookup(int id, std::string_view name,
                                                      bool (*accepts)(AnimatorParameterType)) const {
    buildTable();
    Value* v = entry(id);
    // With a name given, the stored name must match too, so an undeclared name that shares a hash
    // with a declared one counts as missing. A wrong type is treated the same way: getFloat on a
    // bool logs and returns 0.
    if (!v || (!name.empty() && v->name != name) || !accepts(v->type)) {
        warnMissing(id, name);
        return nullptr;
    }
    return v;
}

float AnimatorController::getFloat(int id) const {
    Value* v = lookup(id, {}, isFloat);
    return v ? v->number : 0.0f;
}
void AnimatorController::setFloat(int id, float value) {
    if (Value* v = lookup(id, {}, isFloat)) v->number = value;
}
int AnimatorController::getInteger(int id) const {
    Value* v = lookup(id, {}, isInt);
    return v ? v->integer : 0;
}
void AnimatorController::setInteger(int id, int value) {
    if (Value* v = lookup(id, {}, isInt)) v->integer = value;
}
bool AnimatorController::getBool(int id) const {
    Value* v = lookup(id, {}, isBoolLike);
    return v && v->flag;
}
void AnimatorController::setBool(int id, bool value) {
    if (Value* v = lookup(id, {}, isBoolLike)) v->flag = value;
}
// Stricter than setBool: a Bool parameter is refused here, while setBool accepts triggers as well.
void AnimatorController::setTrigger(int id) {
    if (Value* v = lookup(id, {}, isTrigger)) v->flag = true;
}
void AnimatorController::resetTrigger(int id) {
    if (Value* v = lookup(id, {}, isTrigger)) v->flag = false;
}

float AnimatorController::getFloat(std::string_view name) const {
    Value* v = lookup(stringToHash(name), name, isFloat);
    return v ? v->number : 0.0f;
}
void AnimatorController::setFloat(std::string_view name, float value) {
    if (Value* v = lookup(stringToHash(name), name, isFloat)) v->number = value;
}
int AnimatorController::getInteger(std::string_view name) const {
    Value* v = lookup(stringToHash(name), name, isInt);
    return v ? v->integer : 0;
}
void AnimatorController::setInteger(std::string_view name, int value) {
    if (Value* v = lookup(stringToHash(name), name, isInt)) v->integer = value;
}
bool AnimatorController::getBool(std::string_view name) const {
    Value* v = lookup(stringToHash(name), name, isBoolLike);
    return v && v->flag;
}
void AnimatorController::setBool(std::string_view name, bool value) {
    if (Value* v = lookup(stringToHash(name), name, isBoolLike)) v->flag = value;
}
void AnimatorController::setTrigger(std::string_view name) {
    if (Value* v = lookup(stringToHash(name), name, isTrigger)) v->flag = true;
}
void AnimatorController::resetTrigger(std::string_view name) {
    if (Value* v = lookup(stringToHash(name), name, isTrigger)) v->flag = false;
}

// ---- playback --------------------------------------------------------------------------------------

void AnimatorController::playHash(int hash, std::string name) {
    // An empty list accepts any hash and keeps the name as passed. Otherwise the hash must belong
    // to a listed state, whose name is then used, so playing by hash still yields a readable
    // current state.
    if (!_states.empty()) {
        auto it =
            std::find_if(_states.begin(), _states.end(), [&](const std::string& s) { return stringToHash(s) == hash; });
        if (it == _states.end()) {
            std::string shown = name.empty() ? "Hash " + std::to_string(hash) : name;
            // The prefix keeps states apart from parameters in the shared _warned set, so a
            // warning about a parameter does not silence one about a state of the same name.
            if (_warned.insert("state:" + shown).second)
                Log::warning("Animator state '" + shown + "' could not be found.");
            return;
        }
        name = *it;
    }
    _currentState = std::move(name);
    _currentStateHash = hash;
    _stateTime = 0.0f;
}

void AnimatorController::play(std::string_view state) { playHash(stringToHash(state), std::string(state)); }

void AnimatorController::play(int stateHash) {
    // Replaying the current hash keeps the name already known; any other hash passes an empty
    // name, which playHash can fill in from _states.
    std::string name = stateHash == _currentStateHash ? _currentState : std::string();
    playHash(stateHash, std::move(name));
}

void AnimatorController::crossFade(std::string_view state, float /*normalizedTransitionDuration*/) { play(state); }

// ---- body motion -----------------------------------------------------------------------------------

void AnimatorController::awake() {
    buildTable();
    // A state played by name before awake is kept, whereas one played by an unlisted hash has no
    // name and gives way to the default.
    if (_currentState.empty() && !_defaultState.empty()) play(_defaultState);
}

void AnimatorController::setBody(Transform* body) {
    if (_body && !_motion.atRest()) {
        // Hand the old body back at rest before taking the new one.
        _body->setLocalPosition(_restPosition);
        _body->setLocalRotation(_restRotation);
        _body->setLocalScale(_restScale);
    }
    _body = body;
    // Stops resolveBody from searching _bodyPath later. This holds for a null body too, which
    // leaves lateUpdate without anything to move.
    _bodyResolved = true;
    _motion = CharacterMotion();
}

void AnimatorController::resolveBody() {
    if (_bodyResolved) return;
    // Set before the search, so a missing body is not looked for again every frame.
    _bodyResolved = true;
    if (!_bodyPath.empty()) _body = transform().find(_bodyPath);
    _limbBones.clear();
    for (const LimbSwing& l : _limbs) {
        Transform* bone = l.path.empty() ? nullptr : transform().find(l.path);
        if (!bone) Log::warning("[AnimatorController] '" + gameObject().name() + "' has no limb '" + l.path + "'");
        // A missing bone still gets an entry, because applyMotion pairs _limbBones with _limbs by
        // index.
        _limbBones.push_back({bone, bone ? bone->localRotation() : Quat::identity(), l.axis, l.axis.normalized()});
    }
}

void AnimatorController::resolveParameters() {
    _resolved = true;
    auto named = [&](const std::string& name) -> Value* {
        Value* v = entry(stringToHash(name));
        return v && v->name == name ? v : nullptr;
    };
    // Floats only, and an empty name stands for none.
    auto namedFloat = [&](const std::string& name) -> Value* {
        Value* v = name.empty() ? nullptr : named(name);
        return v && v->type == AnimatorParameterType::Float ? v : nullptr;
    };
    _speedValue = namedFloat(_speedParameter);
    _cycleOffsetValue = namedFloat(_cycleOffsetParameter);
    _walkValue = named(_walkParameter);
    // Emptied first because this runs again after a parameter is added, and the old pointers may
    // no longer be valid.
    _popValues.clear();
    for (const std::string& t : _popTriggers) {
        Value* v = named(t);
        if (v && v->type == AnimatorParameterType::Trigger) _popValues.push_back(v);
    }
}

void AnimatorController::lateUpdate() {
    buildTable();
    if (!_resolved) resolveParameters();
    const float speedFactor = _speedValue ? _speedValue->number : 1.0f;
    // Neither factor can turn the clock backwards: with a deltaTime of 0.02, speed 2 and
    // multiplier 0.5 give dt 0.02, and a value of -1 for either gives 0.
    float dt = world().time().deltaTime * std::max(_speed, 0.0f) * std::max(speedFactor, 0.0f);
    _stateTime += dt;
    resolveBody();
    bool popped = false;
    // The loop visits every trigger instead of stopping at the first, so "pop" and "jump" set in
    // one frame make a single pop and neither is left over. It comes before the body check, so
    // triggers are consumed even without a body.
    for (Value* v : _popValues) {
        if (v->flag) {
            v->flag = false;  // consumed, like a transition taking its trigger
            popped = true;
        }
    }
    if (!_body) return;

    bool walking = _walkValue && _walkValue->flag;
    // Read before advance() so that the later check can tell a body that stayed at rest from one
    // that came to rest this frame, which still gets a last applyMotion().
    bool wasAtRest = _motion.atRest();
    // Capturing in mid-motion would take an offset pose for the rest pose, and the body would
    // drift a little further each time.
    if (wasAtRest && (walking || popped)) {
        // Leaving rest: whatever pose the body has now is the pose it returns to.
        _restPosition = _body->localPosition();
        _restRotation = _body->localRotation();
        _restScale = _body->localScale();
        for (Limb& l : _limbBones)
            if (l.bone) l.rest = l.bone->localRotation();
    }
    _motion.setCycleOffset(_cycleOffsetValue ? _cycleOffsetValue->number : 0.0f);
    if (popped) _motion.pop();
    _motion.advance(_motionSettings, dt, walking);
    if (wasAtRest && _motion.atRest()) return;  // a body at rest is left to others
    applyMotion();
}

void AnimatorController::applyMotion() {
    const CharacterMotionSettings& s = _motionSettings;
    Vec3 bob;
    Quat sway;
    _motion.bodyOffsets(s, bob, sway);
    // Poses are built from the stored rest values, not from the current transform, so offsets do
    // not add up from frame to frame.
    _body->setLocalPosition(_restPosition + bob);  // bounce along the parent's up
    _body->setLocalRotation(_restRotation * sway);
    _body->setLocalScale(Vec3::scale(_restScale, _motion.scaleFactor(s)));
    // Limbs often share a beat (both wings and the head): the swing is worked out once for a run
    // of limbs with the same phase and frequency.
    float swing = 0.0f, swingPhase = 0.0f, swingFrequency = 0.0f;
    bool haveSwing = false;
    // Both sizes are checked because limbs() lets callers resize _limbs after the bones were
    // resolved.
    for (std::size_t i = 0; i < _limbBones.size() && i < _limbs.size(); ++i) {
        Limb& limb = _limbBones[i];
        Transform* bone = limb.bone.get();
        if (!bone) continue;
        const LimbSwing& l = _limbs[i];
        // Without haveSwing, a first limb with phase 0 and frequency 0 would match the initial
        // values and take a swing that was never computed.
        if (!haveSwing || !sameBits(l.phase, swingPhase) || !sameBits(l.frequency, swingFrequency)) {
            swing = _motion.swing(l.phase, l.frequency);
            swingPhase = l.phase;
            swingFrequency = l.frequency;
            haveSwing = true;
        }
        const float angle = l.degrees * swing;
        if (angle == 0.0f) {
            bone->setLocalRotation(limb.rest);
            continue;
        }
        // limbs() allows the axis to be edited at run time, so the cached unit axis is renewed
        // when its source changes.
        if (!sameBits(l.axis, limb.axis)) {
            limb.axis = l.axis;
            limb.unitAxis = l.axis.normalized();
        }
        // Quat::angleAxis with the axis normalised once.
        const float h = angle * kDeg2Rad * 0.5f;
        // Quaternions take half the angle: 30 degrees at a swing of 0.5 is 15 degrees, so h is
        // about 0.131 radians and the sine about 0.1305.
        const float sine = std::sin(h);
        bone->setLocalRotation(
            limb.rest * Quat{limb.unitAxis.x * sine, limb.unitAxis.y * sine, limb.unitAxis.z * sine, std::cos(h)});
    }
}

HOST_REGISTER_ENUM(AnimatorParameterType);
HOST_REGISTER_COMPONENT(AnimatorController, "AnimatorController", "host::AnimatorController");

}  // namespace host

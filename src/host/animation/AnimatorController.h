// The host's animation controller: named parameters (float, int, bool, trigger), a current state
// played by name, a playback speed, and procedural body motion in place of clips: while the bool
// "isWalking" is true the child transform "Body" walks (CharacterMotion) and the bones listed in
// `_limbs` swing with the steps, and the triggers "pop" and "jump" make the body squash and
// stretch once. A declared float "speedMultiplier" multiplies the motion's clock, a declared float
// "cycleOffset" shifts its walk cycle by that fraction of a cycle.
//
// Parameters are declared by the `_parameters` field (scene files) or addParameter(); the default
// declares "isWalking", "pop" and "jump". Using a name that is not declared with that type does
// nothing but log "Parameter '<name>' does not exist." (once per name and controller). Bool access
// also reads and writes triggers. Triggers stay set until reset, or until the body motion consumes
// "pop" / "jump".
#pragma once

#include <boost/describe.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/animation/CharacterMotion.h"
#include "host/core/Object.h"
#include "host/scene/Behaviour.h"
#include "host/scene/Transform.h"

namespace host {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
BOOST_DESCRIBE_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is true; ints: rounded
};
BOOST_DESCRIBE_STRUCT(AnimatorParameter, (), (name, type, defaultValue))

// A bone that swings while the character walks: it turns about `axis` (its own space) by
// `degrees` times the walk's swing (CharacterMotion::swing with `phase` and `frequency`).
struct LimbSwing {
    std::string path;    // below the controller's object, as Transform::find takes it
    Vec3 axis{1, 0, 0};  // x: forward and back for a leg or an arm
    float degrees = 30.0f;
    float phase = 0.0f;  // cycles; 0.5 for the opposite leg
    float frequency = 1.0f;
};
BOOST_DESCRIBE_STRUCT(LimbSwing, (), (path, axis, degrees, phase, frequency))

class AnimatorController : public Behaviour {
public:
    // Stable 32-bit hash of a state or parameter name; a hash addresses the same thing as its name.
    static int stringToHash(std::string_view name);

    // ---- parameters
    // Declares a parameter; a name already declared keeps its type and value.
    void addParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    bool hasParameter(std::string_view name) const;
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    int getInteger(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    bool getBool(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // The same by hash (stringToHash).
    float getFloat(int id) const;
    void setFloat(int id, float value);
    int getInteger(int id) const;
    void setInteger(int id, int value);
    bool getBool(int id) const;
    void setBool(int id, bool value);
    void setTrigger(int id);
    void resetTrigger(int id);

    // ---- playback
    // Multiplies the controller's clock (state time and body motion); 0 freezes, negative counts as 0.
    float speed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    // Makes `state` current from its start. When `_states` lists the states, another name logs
    // "Animator state '<name>' could not be found." and changes nothing.
    void play(std::string_view state);
    void play(int stateHash);
    // Like play(); the blend itself is instant, since there are no clips to blend.
    void crossFade(std::string_view state, float normalizedTransitionDuration);
    // Name of the current state ("" when it was played by an unknown hash), its hash, and the
    // animation time spent in it in seconds.
    const std::string& currentState() const { return _currentState; }
    int currentStateHash() const { return _currentStateHash; }
    float stateTime() const { return _stateTime; }

    // ---- body motion
    // The transform that walks: the child at `_bodyPath` ("Body") unless set here.
    Transform* body() const { return _body.get(); }
    void setBody(Transform* body);
    const CharacterMotion& motion() const { return _motion; }
    CharacterMotionSettings& motionSettings() { return _motionSettings; }
    // The swinging bones; a change takes effect from the next rest.
    std::vector<LimbSwing>& limbs() { return _limbs; }

protected:
    void awake() override;
    void lateUpdate() override;

private:
    struct Value {
        std::string name;
        AnimatorParameterType type;
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };

    void buildTable() const;
    Value* entry(int id) const;
    // Adds unless the hash is taken.
    void insert(int id, Value value) const;
    Value* lookup(int id, std::string_view name, bool (*accepts)(AnimatorParameterType)) const;
    void warnMissing(int id, std::string_view name) const;
    void playHash(int hash, std::string name);
    void resolveBody();
    void applyMotion();
    // The parameters lateUpdate reads every frame, found once by name (see resolveParameters).
    void resolveParameters();

    struct Limb {
        Ref<Transform> bone;
        Quat rest;
        Vec3 axis;  // the LimbSwing's axis it was normalised from, and the unit axis
        Vec3 unitAxis;
    };

    // Editor fields.
    std::vector<AnimatorParameter> _parameters{{"isWalking", AnimatorParameterType::Bool, 0.0f},
                                               {"pop", AnimatorParameterType::Trigger, 0.0f},
                                               {"jump", AnimatorParameterType::Trigger, 0.0f}};
    std::vector<std::string> _states;  // empty: any state name is accepted
    std::string _defaultState = "Idle";
    float _speed = 1.0f;
    std::string _bodyPath = "Body";
    std::string _walkParameter = "isWalking";
    std::vector<std::string> _popTriggers{"pop", "jump"};
    std::string _speedParameter = "speedMultiplier";
    std::string _cycleOffsetParameter = "cycleOffset";
    CharacterMotionSettings _motionSettings;
    std::vector<LimbSwing> _limbs;

    // Run-time state.
    // By name hash, built from _parameters on first use; the first of two names with one hash
    // keeps it. A handful of entries, looked up every frame: one array searched in order.
    mutable std::vector<std::pair<int, Value>> _table;
    mutable bool _built = false;
    // What the speed, cycle offset, walk and pop parameters name, as lateUpdate looks them up;
    // null where nothing fits. Adding a parameter moves the table's entries, and the new one may
    // fit a name that found nothing, so addParameter asks for them to be found again.
    bool _resolved = false;
    Value* _speedValue = nullptr;
    Value* _cycleOffsetValue = nullptr;
    Value* _walkValue = nullptr;
    std::vector<Value*> _popValues;
    mutable std::set<std::string, std::less<>> _warned;
    std::string _currentState;
    int _currentStateHash = 0;
    float _stateTime = 0.0f;
    Ref<Transform> _body;
    bool _bodyResolved = false;
    CharacterMotion _motion;
    Vec3 _restPosition;
    Quat _restRotation;
    Vec3 _restScale = Vec3::one();
    std::vector<Limb> _limbBones;  // one per entry of _limbs, resolved with the body

    BOOST_DESCRIBE_CLASS(AnimatorController, (), (), (),
                         (_parameters, _states, _defaultState, _speed, _bodyPath, _walkParameter, _popTriggers,
                          _speedParameter, _cycleOffsetParameter, _motionSettings, _limbs))
};

}  // namespace host

// FSM: a state machine on a behaviour component. A subclass registers its states in
// onInitialize(); their identifiers are their positions in the list (0, 1, 2 ...). The machine keeps
// a stack of states: push enters a state above the current one, pop goes back, switchState
// replaces the top. It starts itself before its first frame, updates the current state every frame
// while active, and is inactive while the component is disabled. States are not owned (a subclass
// keeps them, typically as members).
//
// Misuse raises VantorError: an identifier outside the list for setInitialState, an identifier no
// state has for push and switchState, a subclass without onInitialize. Operations while inactive
// are refused with a log line and change nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/scene/Behaviour.h"
#include "host/scene/GameObject.h"
#include "services/IState.h"

namespace Vantor {

template <class T> T* IFSM::getComponent() const { return machineObject().getComponent<T>(); }

class FSM : public host::Behaviour, public IFSM {
public:
    std::function<void()> onInitilized;

    bool active() const { return _isActive; }
    void setActive(bool on) { _isActive = on; }
    bool isInitialized() const override { return _initialized; }
    IState* activeState() const { return _currentState; }
    // Bottom first (for tests and diagnostics).
    const std::vector<IState*>& stack() const { return _stack; }

    void push(std::int32_t state) override;
    void pop() override;
    void switchState(std::int32_t state) override;
    void addState(IState* state) override;
    void addStates(const std::vector<IState*>& states) override;
    void removeState(IState* state) override;
    void removeStates(std::int32_t index, std::int32_t count) override;
    void restart() override;
    host::GameObject& machineObject() const override { return gameObject(); }

    void setInitialState(std::int32_t state);

protected:
    // Registers the states; every subclass overrides it.
    virtual void onInitialize();

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    // The subclass creates the list (null until then, as "no states").
    std::vector<IState*>* _states = nullptr;
    std::vector<IState*> _stack;  // bottom first
    IState* _previousState = nullptr;
    IState* _currentState = nullptr;

private:
    void runFSM();
    // The first state in list order with the identifier; raises when there is none.
    IState* stateOf(std::int32_t state, const char* operation) const;

    bool _isActive = true;
    bool _initialized = false;
    std::int32_t _initalState = -1;
};

}  // namespace Vantor

// The state machine's pluggable pieces: IState (a state with enter, exit and per-frame operations,
// identified by an int) and IFSM (what a state may ask of its machine).
#pragma once

#include <cstdint>
#include <vector>

namespace host {
class GameObject;
}

namespace Vantor {

class IState {
public:
    virtual ~IState() = default;
    virtual void onEnter() = 0;
    virtual void onExit() = 0;
    virtual void onUpdate() = 0;
    virtual std::int32_t stateID() const = 0;
};

class IFSM {
public:
    virtual ~IFSM() = default;
    virtual void push(std::int32_t state) = 0;
    virtual void pop() = 0;
    virtual void switchState(std::int32_t state) = 0;
    virtual void addState(IState* state) = 0;
    virtual void addStates(const std::vector<IState*>& states) = 0;
    virtual void removeState(IState* state) = 0;
    virtual void removeStates(std::int32_t index, std::int32_t count) = 0;
    virtual void restart() = 0;
    virtual bool isInitialized() const = 0;
    virtual host::GameObject& machineObject() const = 0;
    // The T on the machine's scene object, or nullptr.
    template <class T> T* getComponent() const;
};

}  // namespace Vantor

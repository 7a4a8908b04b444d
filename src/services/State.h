// State: the base of a state machine's states; enter, exit and update do nothing here.
#pragma once

#include <cstdint>
#include <string>

#include "services/IState.h"

namespace Vantor {

class State : public IState {
public:
    State(std::int32_t stateId, IFSM* owner) : _stateId(stateId), _owner(owner) {}

    std::int32_t stateID() const final { return _stateId; }
    void onEnter() override {}
    void onExit() override {}
    void onUpdate() override {}

protected:
    std::int32_t _stateId;
    IFSM* _owner;
    IState* _prevState = nullptr;
    IState* _nextState = nullptr;
    std::string _name;
};

}  // namespace Vantor

/*
 * Runs states that are looked up by stateID() in a list the subclass provides. start() lets the
 * subclass register them and then enters the initial one; from there push(), pop() and
 * switchState() change the stack, and update() forwards frames to _currentState. After each of
 * these three completes a change, _currentState equals the top of the stack. The active flag gates
 * these operations and the frame updates, while restart() and the list methods do not look at it.
 */
#include "services/FSM.h"

#include <algorithm>
#include <string>
#include <typeindex>

#include "core/VantorError.h"
#include "host/core/Log.h"
#include "host/core/TypeRegistry.h"

namespace Vantor {

// A null list and null entries count as no match, so they end in the throw as well. `operation`
// only names the caller in the message.
IState* FSM::stateOf(std::int32_t state, const char* operation) const {
    if (_states)
        for (IState* s : *_states)
            if (s && s->stateID() == state) return s;
    throw VantorError(std::string("[FSM::") + operation + "] There is no state with id " + std::to_string(state) + "!");
}

void FSM::push(std::int32_t state) {
    if (!_isActive) {
        host::Log::info("FSM::push SM is not active yet!");
        return;
    }
    IState* next = stateOf(state, "push");  // before anything changes
    // The covered state is exited but stays on the stack: with 0 on it, push(2) exits 0, leaves 0
    // and 2, and enters 2. The stack is asked, not _currentState, because a state from
    // setInitialState() is current before it was entered and must get no onExit().
    if (!_stack.empty()) _stack.back()->onExit();
    _stack.push_back(next);
    _currentState = next;
    next->onEnter();
}

void FSM::pop() {
    if (!_isActive) {
        host::Log::info("FSM::pop SM is not active yet!");
        return;
    }
    // The bottom state has to stay, as the code below reads the new top after removing the old
    // one.
    if (_stack.size() < 2) {
        host::Log::warning("[FSM::runFSM] Last state of stack cannot be removed.");
        return;
    }
    IState* popped = _stack.back();
    _stack.pop_back();
    // Already set when the popped state's onExit() runs, so activeState() called from there gives
    // the state being returned to. That state then gets a fresh onEnter().
    _currentState = _stack.back();
    popped->onExit();
    _currentState->onEnter();
}

void FSM::switchState(std::int32_t state) {
    if (!_isActive) {
        host::Log::info("FSM::switchState SM is not active yet!");
        return;
    }
    if (!_states) {
        host::Log::info("FSM::changeState States is not initialized yet.");
        return;
    }
    if (_currentState && _currentState->stateID() == state) {
        IState& current = *_currentState;
        host::Log::info("FSM::changeState Already same state: " + host::fullTypeName(std::type_index(typeid(current))));
        return;
    }
    // Looked up before the exit, so an unknown identifier raises while the old state is still
    // entered and on the stack.
    IState* next = stateOf(state, "switchState");
    if (_currentState) {
        _currentState->onExit();
        // A state chosen by setInitialState is current before it is on the stack.
        if (!_stack.empty()) _stack.pop_back();
    }
    _stack.push_back(next);
    _currentState = next;
    next->onEnter();
}

void FSM::addState(IState* state) {
    if (_states) _states->push_back(state);
}

void FSM::addStates(const std::vector<IState*>& states) {
    if (_states) _states->insert(_states->end(), states.begin(), states.end());
}

void FSM::removeState(IState* state) {
    if (!_states) return;
    auto it = std::find(_states->begin(), _states->end(), state);
    if (it != _states->end()) _states->erase(it);
}

void FSM::removeStates(std::int32_t index, std::int32_t count) {
    // index + count may equal the size: with 3 states, index 1 and count 2 remove the last two.
    // Both are known to be non-negative before the casts.
    if (!_states || index < 0 || count < 0 || std::size_t(index) + std::size_t(count) > _states->size())
        throw VantorError("[FSM::removeStates] Out of index array! List count: " +
                          std::to_string(_states ? _states->size() : 0) + " Current Index: " + std::to_string(index));
    _states->erase(_states->begin() + index, _states->begin() + index + count);
}

void FSM::setInitialState(std::int32_t state) {
    std::size_t count = _states ? _states->size() : 0;
    // The range check goes by list position and the lookup below by stateID(), so the value has to
    // satisfy both. No onEnter() is called here; runFSM() or restart() does that.
    if (state < 0 || std::size_t(state) >= count)
        throw VantorError("[FSM:setInitialState] Out of index array! List count: " + std::to_string(count) +
                          " Current Index: " + std::to_string(state));
    _initalState = state;
    _currentState = stateOf(state, "setInitialState");
}

void FSM::restart() {
    if (_currentState) _currentState->onExit();
    // -1 means that no initial state was set; restart() then settles on 0 for later restarts too.
    if (_initalState == -1) _initalState = 0;
    setInitialState(_initalState);
    // The stack starts again from the initial state, so its top is the current state and nothing
    // below it is exited a second time later.
    _stack.clear();
    _stack.push_back(_currentState);
    _currentState->onEnter();
}

void FSM::onInitialize() { throw VantorError("[FSM::onInitialize] onInitialize method MUST be overrided!"); }

void FSM::runFSM() {
    if (_currentState) {
        // On the first start the stack is empty, so this push enters the state without exiting
        // one.
        push(_currentState->stateID());
    } else if (_states && !_states->empty()) {
        host::Log::warning(
            "[FSM::runFSM] Initial state is not assigned. First state will be initialized automatically.");
        _currentState = _states->front();
        push(0);
    }
}

void FSM::awake() { _stack.clear(); }

void FSM::onEnable() {
    // Comes before the flag is raised: after onDisable() the push in runFSM() is refused, so an
    // entered state carries on without a second onEnter().
    if (_initialized) runFSM();
    _isActive = true;
}

void FSM::start() {
    onInitialize();
    // The flag must be up before runFSM(), since push() refuses while inactive. onInitilized is
    // called last, once the first state is entered.
    _isActive = true;
    _initialized = true;
    runFSM();
    if (onInitilized) onInitilized();
}

void FSM::update() {
    if (_currentState && _isActive) _currentState->onUpdate();
}

void FSM::onDisable() { _isActive = false; }

}  // namespace Vantor

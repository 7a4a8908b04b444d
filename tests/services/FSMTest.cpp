// The state machine's stack orders and its guarded misuse, on a small machine of three states
// that records what they are told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "core/VantorError.h"
#include "services/FSM.h"
#include "services/State.h"

namespace services_tests {
namespace {

using Vantor::FSM;

// Writes enter and exit into the trace shared with its machine, so the order across different
// states can be checked as one list. Updates are counted apart, so running frames adds nothing to
// the trace.
class RecordingState : public Vantor::State {
public:
    RecordingState(int id, Vantor::IFSM* owner, std::vector<std::string>& trace) : State(id, owner), _trace(trace) {}
    void onEnter() override { _trace.push_back("enter " + std::to_string(stateID())); }
    void onExit() override { _trace.push_back("exit " + std::to_string(stateID())); }
    void onUpdate() override { ++updates; }
    int updates = 0;

private:
    std::vector<std::string>& _trace;
};

class ThreeStates : public FSM {
public:
    std::vector<std::string> trace;
    // Each id equals the state's position in the list given to addStates, so 0, 1 and 2 serve as
    // identifier and index alike. The trace is declared first because all three states keep a
    // reference to it.
    RecordingState s0{0, this, trace}, s1{1, this, trace}, s2{2, this, trace};
    int initial = -1;  // for setInitialState in onInitialize; -1: none
    std::function<void(ThreeStates&)> afterInitialize;

protected:
    // Points the base class at this machine's own list before adding states. The hook comes last,
    // so a test's callback finds the states registered and the initial state chosen, if one was
    // asked for.
    void onInitialize() override {
        _states = &_list;
        addStates({&s0, &s1, &s2});
        // The default -1 must not be passed on: setInitialState throws for it.
        if (initial >= 0) setInitialState(initial);
        if (afterInitialize) afterInitialize(*this);
    }

private:
    std::vector<Vantor::IState*> _list;
};

class NoInitialize : public FSM {};

class FSMTest : public testing_support::HeadlessWorld {
protected:
    // The initial state can still be set after addComponent because onInitialize runs in the first
    // frame, not on adding. When this returns, the machine has entered its first state.
    ThreeStates& machine(int initial = -1) {
        auto* m = make("Machine")->addComponent<ThreeStates>();
        m->initial = initial;
        frames(1);
        return *m;
    }
    // Lists the ids from the bottom of the stack to the top, so the last one belongs to the active
    // state.
    static std::vector<int> ids(const FSM& m) {
        std::vector<int> out;
        for (auto* s : m.stack()) out.push_back(s->stateID());
        return out;
    }
    using Trace = std::vector<std::string>;
};

TEST_F(FSMTest, WithoutAnInitialStateTheFirstIsEntered) {
    ThreeStates& m = machine();
    EXPECT_EQ(
        log().count(host::LogLevel::Warning,
                    "[FSM::runFSM] Initial state is not assigned. First state will be initialized automatically."),
        1);
    EXPECT_EQ(m.trace, (Trace{"enter 0"}));
    EXPECT_EQ(ids(m), (std::vector<int>{0}));
    EXPECT_TRUE(m.isInitialized());
}

TEST_F(FSMTest, AnInitialStateChosenInOnInitializeIsEnteredAtStart) {
    ThreeStates& m = machine(2);
    EXPECT_EQ(m.trace, (Trace{"enter 2"}));
    EXPECT_EQ(ids(m), (std::vector<int>{2}));
    EXPECT_EQ(log().countContaining("Initial state is not assigned"), 0);
}

TEST_F(FSMTest, StackOrders) {
    struct Step {
        const char* name;
        std::function<void(FSM&)> op;
        Trace trace;
        std::vector<int> stack;
    };
    // The steps share one machine, so each starts from the stack the previous one left. From {0,
    // 1}, switchState(2) replaces the top and gives {0, 2}, where push(2) had given {0, 1, 2}; the
    // pop after it therefore returns to 0 and not to 1.
    const Step steps[] = {
        {"push(1)", [](FSM& m) { m.push(1); }, {"exit 0", "enter 1"}, {0, 1}},
        {"push(2)", [](FSM& m) { m.push(2); }, {"exit 1", "enter 2"}, {0, 1, 2}},
        {"pop()", [](FSM& m) { m.pop(); }, {"exit 2", "enter 1"}, {0, 1}},
        {"switchState(2)", [](FSM& m) { m.switchState(2); }, {"exit 1", "enter 2"}, {0, 2}},
        {"pop()", [](FSM& m) { m.pop(); }, {"exit 2", "enter 0"}, {0}},
        {"pop() on one", [](FSM& m) { m.pop(); }, {}, {0}},
        {"switchState(1)", [](FSM& m) { m.switchState(1); }, {"exit 0", "enter 1"}, {1}},
        {"switchState(1) again", [](FSM& m) { m.switchState(1); }, {}, {1}},
        {"restart()", [](FSM& m) { m.restart(); }, {"exit 1", "enter 0"}, {0}},
    };
    ThreeStates& m = machine();
    for (const Step& s : steps) {
        // Drops the "enter 0" of the start and the entries of earlier steps, so a step is compared
        // with its own callbacks alone.
        m.trace.clear();
        s.op(m);
        EXPECT_EQ(m.trace, s.trace) << s.name;
        EXPECT_EQ(ids(m), s.stack) << s.name;
        EXPECT_EQ(m.activeState(), m.stack().back()) << s.name;
    }
    EXPECT_EQ(log().count(host::LogLevel::Warning, "[FSM::runFSM] Last state of stack cannot be removed."), 1);
    EXPECT_EQ(log().countContaining("FSM::changeState Already same state: "), 1);
    // The longer text must match the same single message, which shows that it names the state's
    // type in readable form with its namespace.
    EXPECT_EQ(log().countContaining("FSM::changeState Already same state: services_tests::"), 1) << log().dump();
}

TEST_F(FSMTest, RestartAfterPushesLeavesTheInitialStateAlone) {
    ThreeStates& m = machine(1);
    m.push(2);
    m.trace.clear();
    // State 1 was already exited when 2 was pushed, so restart exits only the top before entering
    // 1 again.
    m.restart();
    EXPECT_EQ(m.trace, (Trace{"exit 2", "enter 1"}));
    EXPECT_EQ(ids(m), (std::vector<int>{1}));
    m.trace.clear();
    m.push(0);
    m.pop();
    // Nothing left below the restarted state to be exited a second time.
    EXPECT_EQ(m.trace, (Trace{"exit 1", "enter 0", "exit 0", "enter 1"}));
}

TEST_F(FSMTest, SwitchStateAfterSetInitialStateDoesNotPopAnEmptyStack) {
    auto* m = make("Machine")->addComponent<ThreeStates>();
    std::vector<int> stackAfterSwitch;
    // Must be set before the first frame, which is when onInitialize calls it. It writes to a
    // local by reference, so that local has to outlive frames(1).
    m->afterInitialize = [&](ThreeStates& self) {
        self.setInitialState(2);  // current, not yet on the stack
        self.switchState(1);
        stackAfterSwitch = ids(self);
    };
    frames(1);
    // The range below needs at least two entries. Only the first two are compared, which leaves
    // open what the rest of the start adds.
    ASSERT_GE(m->trace.size(), 2u);
    EXPECT_EQ(Trace(m->trace.begin(), m->trace.begin() + 2), (Trace{"exit 2", "enter 1"}));
    EXPECT_EQ(stackAfterSwitch, (std::vector<int>{1}));
}

TEST_F(FSMTest, UnknownIdentifiersAreRefused) {
    ThreeStates& m = machine();
    m.trace.clear();
    EXPECT_THROW(m.push(7), Vantor::VantorError);
    EXPECT_THROW(m.switchState(-1), Vantor::VantorError);
    // The identifier is checked before the active state is left, so a refused change may not even
    // record "exit 0".
    EXPECT_TRUE(m.trace.empty());
    EXPECT_EQ(ids(m), (std::vector<int>{0}));
    EXPECT_EQ(m.activeState(), &m.s0);
}

TEST_F(FSMTest, SetInitialStateOutOfBoundsFails) {
    ThreeStates& m = machine();
    try {
        // Three states have the indices 0 to 2, so 3 is the first one past the end.
        m.setInitialState(3);
        FAIL() << "no error";
    } catch (const Vantor::VantorError& e) {
        EXPECT_STREQ(e.what(), "[FSM:setInitialState] Out of index array! List count: 3 Current Index: 3");
    }
    EXPECT_THROW(m.setInitialState(-1), Vantor::VantorError);
}

TEST_F(FSMTest, InactiveMachinesRefuseAndResumeWithoutReentering) {
    ThreeStates& m = machine();
    frames(2);
    // Taken as a baseline, so the test does not depend on how many updates the start itself makes.
    int updates = m.s0.updates;
    EXPECT_GT(updates, 0);
    m.trace.clear();
    m.setEnabled(false);
    frames(2);
    EXPECT_EQ(m.s0.updates, updates);
    m.push(1);
    m.pop();
    m.switchState(1);
    EXPECT_EQ(log().count("FSM::pop SM is not active yet!"), 1);
    EXPECT_EQ(log().count("FSM::switchState SM is not active yet!"), 1);
    m.setEnabled(true);
    EXPECT_EQ(log().count("FSM::push SM is not active yet!"), 2);  // the refused push and the run step's
    EXPECT_TRUE(m.trace.empty());
    frames(1);
    EXPECT_EQ(m.s0.updates, updates + 1);
    EXPECT_EQ(ids(m), (std::vector<int>{0}));
}

TEST_F(FSMTest, PausingThroughActiveStopsUpdates) {
    ThreeStates& m = machine();
    m.setActive(false);
    int updates = m.s0.updates;
    frames(2);
    EXPECT_EQ(m.s0.updates, updates);
    m.setActive(true);
    frames(1);
    EXPECT_EQ(m.s0.updates, updates + 1);
}

TEST_F(FSMTest, OnInitilizedIsCalledOnceAfterStart) {
    auto* m = make("Machine")->addComponent<ThreeStates>();
    int calls = 0;
    // Set before the first frame so that the call is not missed. The checks inside run at the
    // moment of the call: by then the first state must already be active.
    m->onInitilized = [&] {
        ++calls;
        EXPECT_TRUE(m->isInitialized());
        EXPECT_EQ(m->activeState(), &m->s0);
    };
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(FSMTest, AMachineWithoutOnInitializeFails) {
    make("Bare")->addComponent<NoInitialize>();
    // The error ends up in the log and does not leave frames, so the test looks for it there.
    frames(1);
    EXPECT_EQ(log().count(host::LogLevel::Error, "[FSM::onInitialize] onInitialize method MUST be overrided!"), 1)
        << log().dump();
}

}  // namespace
}  // namespace services_tests

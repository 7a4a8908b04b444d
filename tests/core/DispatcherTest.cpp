/*
 * Checks how the dispatcher stores listeners and delivers events in its three ways: broadcast to
 * all keys of a name, local delivery to the sender's entry, and propagation from the sender up
 * through its parents. Most tests add recording callbacks, send an event and compare the fixture's
 * `calls` with the expected order; an empty log shows that nothing was reported. Parameterized
 * suites cover payload type mismatches, stopping a propagation and removing listeners while a
 * broadcast runs. The later tests cover nested broadcasts, throwing callbacks, destroyed targets
 * and the global key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "DispatcherFixture.h"
#include "core/VantorError.h"

namespace core_tests {
namespace {

using host::LogLevel;

// The global key takes its place in the order like an object key: it was added between A and B, so
// "G" is heard between "A2" and "B".
TEST_F(DispatcherFixture, BroadcastCallsEveryKeyInTheOrderItWasFirstAdded) {
    auto* a = make("A");
    auto* b = make("B");
    dispatcher->add<int>("E", a, rec("A1"));
    dispatcher->add<int>("E", rec("G"));
    dispatcher->add<int>("E", b, rec("B"));
    dispatcher->add<int>("E", a, rec("A2"));  // joins A's entry, which keeps its place

    auto* sender = make("Sender");
    Event<int> e("E", 1);
    dispatcher->dispatch(sender, e);
    EXPECT_EQ(calls, (Calls{"A1", "A2", "G", "B"}));
    // The callbacks get the object passed to dispatch() as sender, not the key they were added
    // under; four calls give four times the same sender.
    EXPECT_EQ(senders, (std::vector<host::Object*>(4, sender)));
    EXPECT_TRUE(log().lines().empty()) << log().dump();
}

// The third argument of dispatch() limits the delivery to the entry keyed by the sender. Global
// listeners are left out too, and a sender without an entry reaches nobody.
TEST_F(DispatcherFixture, LocalDispatchCallsOnlyTheSendersOwnEntry) {
    auto* a = make("A");
    auto* b = make("B");
    dispatcher->add<int>("E", rec("G"));
    dispatcher->add<int>("E", a, rec("A"));
    dispatcher->add<int>("E", b, rec("B"));

    dispatcher->dispatch(b, Event<int>("E", 0), true);
    EXPECT_EQ(calls, (Calls{"B"}));
    calls.clear();
    dispatcher->dispatch(make("Stranger"), Event<int>("E", 0), true);
    EXPECT_TRUE(calls.empty());
}

// An entry is a list, not a set: equal handlers pile up, and one remove() takes out one of them. A
// component that adds itself twice must therefore also remove itself twice.
TEST_F(DispatcherFixture, SameCallbackAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    auto* a = make("A");
    auto h = rec("h");
    dispatcher->add<int>("E", a, h);
    dispatcher->add<int>("E", a, h);
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"h", "h"}));

    calls.clear();
    dispatcher->remove<int>("E", a, h);
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"h"}));
}

TEST_F(DispatcherFixture, RemovingTheLastCallbackDeletesTheName) {
    auto* a = make("A");
    auto h = rec("int");
    dispatcher->add<int>("E", a, h);
    dispatcher->remove<int>("E", a, h);
    EXPECT_FALSE(dispatcher->hasListeners("E"));

    // Sending a name without listeners is an ordinary case: it calls nothing and, as the last
    // check shows, logs nothing.
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_TRUE(calls.empty());
    // The old entry's payload type is gone with it: another type is accepted without a line.
    dispatcher->add<bool>("E", a, rec<bool>("bool"));
    dispatcher->dispatch(a, Event<bool>("E", true));
    EXPECT_EQ(calls, (Calls{"bool"}));
    EXPECT_TRUE(log().lines().empty()) << log().dump();
}

TEST_F(DispatcherFixture, RemovingWhatWasNeverAddedChangesNothing) {
    auto* a = make("A");
    dispatcher->remove<int>("Unknown", a, rec("x"));
    dispatcher->add<int>("E", a, rec("kept"));
    // Each rec() call builds a handler of its own that equals just its copies, so this one matches
    // nothing in A's entry.
    dispatcher->remove<int>("E", a, rec("other"));         // not in the entry
    dispatcher->remove<int>("E", make("B"), rec("kept"));  // no entry for B
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"kept"}));
    EXPECT_TRUE(log().lines().empty()) << log().dump();
}

// Each case starts from: A listens to "E" with an int callback ("A"), B with a bool callback ("B"),
// and A is the child of P, which listens with bool ("P"). The case acts with the wrong payload type
// somewhere and must leave the entries as they were.
struct MismatchCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // `extra` is a bool handler made by the test body, for the cases that add or remove; the
    // sending cases ignore it.
    std::function<void(Dispatcher&, host::GameObject* a, EventHandler<bool> extra)> act;
    // Compared with the whole log text. It names the handler type the entry holds,
    // EventHandler<int>, not the bool type the action used.
    const char* line;
    Calls calls;  // during the action
};

class DispatcherMismatch : public DispatcherFixture, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(DispatcherMismatch, LogsOneInfoLineAndLeavesTheEntry) {
    const MismatchCase& c = GetParam();
    auto* p = make("P");
    auto* a = make("A", &p->transform());
    auto* b = make("B");
    dispatcher->add<int>("E", a, rec("A"));
    dispatcher->add<bool>("E", b, rec<bool>("B"));
    dispatcher->add<bool>("E", p, rec<bool>("P"));

    // The three entries lie in the order A, B, P. A bool broadcast meets A's int entry first, logs
    // it and goes on to B and P, whose types fit.
    c.act(*dispatcher, a, rec<bool>("extra"));
    EXPECT_EQ(calls, c.calls);
    // Exactly one line: a second one would mean that a fitting entry was reported as well.
    ASSERT_EQ(log().lines().size(), 1u) << log().dump();
    EXPECT_EQ(log().lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log().lines()[0].text, c.line);

    calls.clear();
    // A local int delivery looks at A's entry alone: a single "A" shows that the callback is still
    // there and that `extra` did not get in.
    dispatcher->dispatch(a, Event<int>("E", 0), true);
    EXPECT_EQ(calls, (Calls{"A"})) << "A's int entry is unchanged";
}

// Broadcast and propagation treat a mismatch on A differently. The broadcast goes on with the next
// key, while the propagation ends at the sender, although its parent P listens with the right type
// and would have been called.
const MismatchCase mismatchCases[] = {
    {"Add",
     [](Dispatcher& d, host::GameObject* a, EventHandler<bool> extra) { d.add<bool>("E", a, extra); },
     "[Dispatcher::add<TEventData>] Delegate signatures is not matched with method signature! EventHandler<int>",
     {}},
    {"Remove",
     [](Dispatcher& d, host::GameObject* a, EventHandler<bool> extra) { d.remove<bool>("E", a, extra); },
     "[Dispatcher::remove<TEventData>] Delegate signatures is not matched with method signature! EventHandler<int>",
     {}},
    {"BroadcastGoesOnWithTheNextKey",
     [](Dispatcher& d, host::GameObject* a, EventHandler<bool>) { d.dispatch(a, Event<bool>("E", true)); },
     "[Dispatcher::dispatch] Delegate signatures is not matched with method signature! EventHandler<int>",
     {"B", "P"}},
    {"LocalEnds",
     [](Dispatcher& d, host::GameObject* a, EventHandler<bool>) { d.dispatch(a, Event<bool>("E", true), true); },
     "[Dispatcher::dispatch] Delegate signatures is not matched with method signature! EventHandler<int>",
     {}},
    {"PropagateEndsAtTheSender",
     [](Dispatcher& d, host::GameObject* a, EventHandler<bool>) { d.propagate(a, Event<bool>("E", true)); },
     "[Dispatcher::propagate] Delegate signatures is not matched with method signature! EventHandler<int>",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Operations, DispatcherMismatch, ::testing::ValuesIn(mismatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hierarchy G > P > C; the propagation starts at C.
struct PropagationCase {
    const char* name;
    // Listeners are added in this order, but the expected calls follow the hierarchy, not the
    // order of adding.
    std::vector<std::string> intListeners;   // among "C", "P", "G", "Global"
    std::vector<std::string> boolListeners;  // wrong payload type: skipped silently above the sender
    const char* stopsAt;                     // listener that sets stopPropagate, or nullptr
    Calls expected;
};

class DispatcherPropagation : public DispatcherFixture, public ::testing::WithParamInterface<PropagationCase> {};

TEST_P(DispatcherPropagation, ClimbsToTheRootUntilStopped) {
    const PropagationCase& c = GetParam();
    auto* g = make("G");
    auto* p = make("P", &g->transform());
    auto* child = make("C", &p->transform());
    // "Global" has no object and is not in this map, so the loops below may look up just "C", "P"
    // and "G" here.
    std::map<std::string, host::GameObject*> objects{{"C", child}, {"P", p}, {"G", g}};
    for (const auto& who : c.intListeners) {
        auto h = recThen(who, [this, who, stop = c.stopsAt](Event<int>& e) {
            // `stop` is tested first because comparing a std::string with a null pointer is
            // undefined. The flag is set inside the callback, so the listener that stops the event
            // is itself still recorded.
            if (stop && who == stop) e.setStopPropagate(true);
        });
        if (who == "Global")
            dispatcher->add<int>("E", h);
        else
            dispatcher->add<int>("E", objects[who], h);
    }
    for (const auto& who : c.boolListeners) dispatcher->add<bool>("E", objects[who], rec<bool>(who));

    dispatcher->propagate(child, Event<int>("E", 0));
    EXPECT_EQ(calls, c.expected);
    // One sender is expected for each call: on the way up P and G also get C, where the event
    // started, not the object whose entry is being called.
    EXPECT_EQ(senders, std::vector<host::Object*>(c.expected.size(), child)) << "the sender stays the child";
    EXPECT_TRUE(log().lines().empty()) << log().dump();
}

// An object without an entry does not end the climb: in OnlyGrandparent neither C nor P listens
// and G is still reached. In ParentStops C and P are called, P sets the flag, and G is left out. A
// global listener has no place in the hierarchy, so NobodyListens expects no calls although one is
// present.
const PropagationCase propagationCases[] = {
    {"AllListen", {"C", "P", "G"}, {}, nullptr, {"C", "P", "G"}},
    {"ParentStops", {"C", "P", "G"}, {}, "P", {"C", "P"}},
    {"SenderStops", {"C", "P", "G"}, {}, "C", {"C"}},
    {"OnlyGrandparent", {"G"}, {}, nullptr, {"G"}},
    {"GlobalIsNeverReached", {"Global", "P"}, {}, nullptr, {"P"}},
    {"WrongTypeAboveIsSkipped", {"C", "G"}, {"P"}, nullptr, {"C", "G"}},
    {"NobodyListens", {"Global"}, {}, nullptr, {}},
};

INSTANTIATE_TEST_SUITE_P(Hierarchy, DispatcherPropagation, ::testing::ValuesIn(propagationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The root has neither an entry nor a parent, so there is nowhere to go, and the global listener
// is no fallback. A null sender is accepted with the same result.
TEST_F(DispatcherFixture, PropagationFromARootWithoutEntryEndsAtOnce) {
    auto* root = make("Root");
    auto* other = make("Other");
    dispatcher->add<int>("E", other, rec("Other"));
    dispatcher->add<int>("E", rec("Global"));
    dispatcher->propagate(root, Event<int>("E", 0));
    dispatcher->propagate(nullptr, Event<int>("E", 0));
    EXPECT_TRUE(calls.empty());
}

// Keys A, B, the global key and C listen in this order; A's callback removes listeners while the
// broadcast runs. A removed key is skipped, the listeners after it still get the event, and the
// next broadcast sees the tables as the callbacks left them.
struct RemovalCase {
    const char* name;
    std::vector<std::string> removedByA;  // among "A", "B", "Global", "C"
    // Calls of the broadcast in which A removes the listeners; `second` holds those of the next
    // one, sent after the tables have settled.
    Calls first;
    Calls second;
};

class DispatcherRemovalDuringBroadcast : public DispatcherFixture, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(DispatcherRemovalDuringBroadcast, RemovedKeysAreSkippedAndTheDeliveryGoesOn) {
    const RemovalCase& c = GetParam();
    std::map<std::string, host::GameObject*> objects{{"A", make("A")}, {"B", make("B")}, {"C", make("C")}};
    std::map<std::string, EventHandler<int>> handlers;
    bool removed = false;
    // The callback looks its handlers up when it runs, not when it is built. That lets A find its
    // own handler in the map, which is filled before the first dispatch.
    handlers.emplace("A", recThen("A", [&](Event<int>&) {
                         // The removal happens once; in the second broadcast A, if it is still
                         // there, just records its tag.
                         if (removed) return;
                         removed = true;
                         for (const auto& who : c.removedByA) {
                             if (who == "Global")
                                 dispatcher->remove<int>("E", handlers.at(who));
                             else
                                 dispatcher->remove<int>("E", objects.at(who), handlers.at(who));
                         }
                     }));
    for (const char* who : {"B", "Global", "C"}) handlers.emplace(who, rec(who));
    // Adding from this list fixes the delivery order. Walking the map instead would sort the keys
    // and put "Global" after "C".
    for (const char* who : {"A", "B", "Global", "C"}) {
        if (std::string(who) == "Global")
            dispatcher->add<int>("E", handlers.at(who));
        else
            dispatcher->add<int>("E", objects.at(who), handlers.at(who));
    }

    // Changing the table in the middle of the delivery must not surface as an exception from the
    // loop over its keys.
    EXPECT_NO_THROW(dispatcher->dispatch(objects.at("A"), Event<int>("E", 0)));
    EXPECT_EQ(calls, c.first);
    calls.clear();
    dispatcher->dispatch(objects.at("A"), Event<int>("E", 0));
    EXPECT_EQ(calls, c.second);
    EXPECT_TRUE(log().lines().empty()) << log().dump();
}

// A removed key matters just for what is still to come. In ItsOwnKey A is already running, so the
// first broadcast is complete and the second lacks A. In EveryKey nobody is left after A, and the
// second broadcast calls nothing.
const RemovalCase removalCases[] = {
    {"NextKey", {"B"}, {"A", "Global", "C"}, {"A", "Global", "C"}},
    {"GlobalKey", {"Global"}, {"A", "B", "C"}, {"A", "B", "C"}},
    {"LastKey", {"C"}, {"A", "B", "Global"}, {"A", "B", "Global"}},
    {"EveryLaterKey", {"B", "Global", "C"}, {"A"}, {"A"}},
    {"ItsOwnKey", {"A"}, {"A", "B", "Global", "C"}, {"B", "Global", "C"}},
    {"EveryKey", {"C", "A", "Global", "B"}, {"A"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Broadcast, DispatcherRemovalDuringBroadcast, ::testing::ValuesIn(removalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherFixture, NameWhoseLastKeyIsRemovedDuringItsBroadcastIsDeletedAfterwards) {
    auto* a = make("A");
    auto* b = make("B");
    auto bOnly = rec("B");
    // Declared empty first, so that the lambda can capture it by reference. When the callback
    // runs, the variable holds the finished handler, equal to the copy in the table, and A can
    // remove itself.
    EventHandler<int> aOnly;
    aOnly = recThen("A", [&](Event<int>&) {
        dispatcher->remove<int>("E", a, aOnly);
        dispatcher->remove<int>("E", b, bOnly);
    });
    dispatcher->add<int>("E", a, aOnly);
    dispatcher->add<int>("E", b, bOnly);
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"A"}));
    // Both entries went while "E" was being delivered; the name must not stay behind with an empty
    // table.
    EXPECT_FALSE(dispatcher->hasListeners("E"));
}

// B's entry shrinks before the broadcast reaches it, so just "B2" is heard. An entry is read when
// its turn comes, not when the broadcast starts.
TEST_F(DispatcherFixture, RemovingOneOfSeveralCallbacksOfALaterKeyKeepsTheKey) {
    auto* a = make("A");
    auto* b = make("B");
    auto b1 = rec("B1");
    dispatcher->add<int>("E", a, recThen("A", [&](Event<int>&) { dispatcher->remove<int>("E", b, b1); }));
    dispatcher->add<int>("E", b, b1);
    dispatcher->add<int>("E", b, rec("B2"));
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"A", "B2"}));
}

// The broadcast still has B's place between A and C and finds the new entry there, so "B new"
// comes before "C". A key first added during the broadcast is treated differently, as the next
// test shows.
TEST_F(DispatcherFixture, KeyRemovedAndAddedBackBeforeTheBroadcastReachesItIsCalled) {
    auto* a = make("A");
    auto* b = make("B");
    auto bOld = rec("B old");
    dispatcher->add<int>("E", a, recThen("A", [&](Event<int>&) {
                             dispatcher->remove<int>("E", b, bOld);
                             dispatcher->add<int>("E", b, rec("B new"));
                         }));
    dispatcher->add<int>("E", b, bOld);
    dispatcher->add<int>("E", make("C"), rec("C"));
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"A", "B new", "C"}));
}

TEST_F(DispatcherFixture, KeysAddedDuringABroadcastWaitForTheNextOne) {
    auto* a = make("A");
    auto* late = make("Late");
    bool added = false;
    dispatcher->add<int>("E", a, recThen("A", [&](Event<int>&) {
                             // Without the flag, A would add another "Late" callback during the
                             // second broadcast.
                             if (!added) dispatcher->add<int>("E", late, rec("Late"));
                             added = true;
                         }));
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"A"}));
    calls.clear();
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"A", "Late"}));
}

// dispatch() delivers before it returns, with no queue: "inner B" is recorded while A's outer
// callback is still running, ahead of "outer B".
TEST_F(DispatcherFixture, NestedBroadcastRunsToCompletionFirst) {
    auto* a = make("A");
    auto* b = make("B");
    dispatcher->add<int>("Outer", a,
                         recThen("outer A", [&](Event<int>&) { dispatcher->dispatch(a, Event<int>("Inner", 0)); }));
    dispatcher->add<int>("Outer", b, rec("outer B"));
    dispatcher->add<int>("Inner", b, rec("inner B"));
    dispatcher->dispatch(a, Event<int>("Outer", 0));
    EXPECT_EQ(calls, (Calls{"outer A", "inner B", "outer B"}));
}

TEST_F(DispatcherFixture, NestedBroadcastOfTheSameNameDoesNotMissAKeyRemovedBeforeItBegan) {
    // A removes B, then broadcasts "E" again: the inner broadcast starts without B and completes;
    // the outer one then skips B and goes on with C.
    auto* a = make("A");
    auto* b = make("B");
    auto bOnly = rec("B");
    int depth = 0;
    dispatcher->add<int>("E", a, recThen("A", [&](Event<int>&) {
                             // The outer call sees depth 0 and goes on; the inner one sees 1 and
                             // returns, which ends the recursion. The calls are A (outer), A and C
                             // (inner), then C (outer).
                             if (depth++ > 0) return;
                             dispatcher->remove<int>("E", b, bOnly);
                             dispatcher->dispatch(a, Event<int>("E", 0));
                         }));
    dispatcher->add<int>("E", b, bOnly);
    dispatcher->add<int>("E", make("C"), rec("C"));
    EXPECT_NO_THROW(dispatcher->dispatch(a, Event<int>("E", 0)));
    EXPECT_EQ(calls, (Calls{"A", "A", "C", "C"}));
}

// The stop flag that ends a propagation has no effect here: B is still called after A sets it. B
// also sees the 5 written by A, because the listeners get the same record.
TEST_F(DispatcherFixture, ListenersShareOneRecordAndBroadcastIgnoresTheStopFlag) {
    auto* a = make("A");
    dispatcher->add<int>("E", a, recThen("first", [](Event<int>& e) {
                             e.setData(5);
                             e.setStopPropagate(true);
                         }));
    int seen = 0;
    dispatcher->add<int>("E", make("B"), EventHandler<int>([&](host::Object*, Event<int>& e) { seen = e.data(); }));
    // A named event rather than a temporary, so that the caller's own copy can be read after the
    // delivery: it too has changed from 1 to 5.
    Event<int> e("E", 1);
    dispatcher->dispatch(a, e);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(e.data(), 5);
}

TEST_F(DispatcherFixture, CallbackErrorEndsTheDeliveryAndTheHookGuardLogsIt) {
    auto* a = make("A");
    dispatcher->add<int>("E", a,
                         recThen("A", [](Event<int>&) { throw Vantor::VantorError("[Test::callback] failed"); }));
    dispatcher->add<int>("E", make("B"), rec("B"));

    // Sends from update() so that the error leaves through the frame's hook guard. The counter
    // comes after the dispatch and stays 0 as long as the error passes through dispatch().
    struct Sender : host::Behaviour {
        void update() override {
            Vantor::Dispatcher::instance()->dispatch(&gameObject(), Event<int>("E", 0));
            ++updates;
        }
        int updates = 0;
    };
    auto* sender = make("S")->addComponent<Sender>();
    frames(2);
    // Two frames give two deliveries, each ending at A, so B is not heard. The second "A" shows
    // that the error disabled neither the sender nor the entry.
    EXPECT_EQ(calls, (Calls{"A", "A"}));
    EXPECT_EQ(sender->updates, 0);
    EXPECT_EQ(log().count(LogLevel::Error, "[Test::callback] failed"), 2) << log().dump();
}

struct Target : host::Behaviour {
    // Points at the fixture's list and must be set before the first delivery, since onEvent() uses
    // it unchecked.
    std::vector<std::string>* calls = nullptr;
    void onEvent(host::Object*, Event<int>&) { calls->push_back("target"); }
};

// The entry is keyed by A, which stays alive; what dies is the component one of its callbacks is
// bound to. That callback must be passed over without touching the freed memory, while the lambda
// beside it still runs.
TEST_F(DispatcherFixture, CallbacksOfADestroyedComponentAreSkippedButItsEntryStays) {
    auto* a = make("A");
    auto* target = make("T")->addComponent<Target>();
    target->calls = &calls;
    dispatcher->add<int>("E", a, EventHandler<int>::bind<&Target::onEvent>(target));
    dispatcher->add<int>("E", a, rec("lambda"));
    world().destroyImmediate(&target->gameObject());
    frames(1);  // frees the component's memory

    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"lambda"}));
    EXPECT_TRUE(dispatcher->hasListeners("E"));
}

// A broadcast needs no sender, so null is fine here. Removing with _GlobalListener as the key
// reaches the entry made by the add() without a key, while the same handler under A's key finds
// nothing.
TEST_F(DispatcherFixture, GlobalListenersAreAddedAndRemovedUnderTheGlobalKey) {
    auto h = rec("G");
    dispatcher->add<int>("E", h);
    dispatcher->remove<int>("E", make("A"), h);  // another key: nothing
    dispatcher->dispatch(nullptr, Event<int>("E", 0));
    dispatcher->remove<int>("E", Dispatcher::_GlobalListener, h);
    dispatcher->dispatch(nullptr, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"G"}));
    EXPECT_FALSE(dispatcher->hasListeners("E"));
}

TEST_F(DispatcherFixture, EventNamesAreExactAndCaseSensitive) {
    dispatcher->add<int>("Event", rec("G"));
    dispatcher->dispatch(nullptr, Event<int>("event", 0));
    // The trailing space alone makes this another name; names are not trimmed.
    dispatcher->dispatch(nullptr, Event<int>("Event ", 0));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace core_tests

/*
 * Checks handlers as values: when two are equal, what adding and subtracting them yields, and how
 * the dispatcher relies on both. Components remove themselves with a newly built handler, which
 * works because equality looks at target and method rather than at the handler object. The last
 * tests cover an entry changed while it is being delivered and the text form of an event.
 */
#include <gtest/gtest.h>

#include "DispatcherFixture.h"

namespace core_tests {
namespace {

struct Player : host::Behaviour {
    std::vector<std::string> calls;
    void onA(host::Object*, Event<int>& e) { calls.push_back("a" + std::to_string(e.data())); }
    void onB(host::Object*, Event<int>& e) { calls.push_back("b" + std::to_string(e.data())); }
};

// Player enabled: listens; disabled: removes with a freshly built handler, as components do.
struct Toggler : host::Behaviour {
    int heard = 0;
    void onEvent(host::Object*, Event<int>&) { ++heard; }
    // Both hooks check for a dispatcher, so the component can also be switched where there is
    // none. The handlers are built in two different ways and must still compare equal for the
    // removal to work.
    void onEnable() override {
        if (auto* d = Dispatcher::instance()) d->add<int>("E", &gameObject(), EventHandler(this, &Toggler::onEvent));
    }
    void onDisable() override {
        if (auto* d = Dispatcher::instance())
            d->remove<int>("E", &gameObject(), EventHandler<int>::bind<&Toggler::onEvent>(this));
    }
};

class EventHandlerTest : public DispatcherFixture {
protected:
    Player* player = make("Player")->addComponent<Player>();
    Player* other = make("Other")->addComponent<Player>();

    // Calls the handler directly, without a dispatcher. The payload is 1, so onA() records "a1"
    // and onB() "b1"; calls on `other` go to its own list and do not show here.
    std::vector<std::string> run(const EventHandler<int>& h) {
        player->calls.clear();
        Event<int> e("E", 1);
        h(nullptr, e);
        return player->calls;
    }
};

TEST_F(EventHandlerTest, EqualWhenBoundToTheSameTargetAndMethod) {
    auto viaBind = EventHandler<int>::bind<&Player::onA>(player);
    auto viaPointer = EventHandler(player, &Player::onA);
    EXPECT_TRUE(viaBind == viaPointer);
    EXPECT_FALSE(viaBind == EventHandler(player, &Player::onB));
    EXPECT_FALSE(viaBind == EventHandler(other, &Player::onA));

    auto lambda = rec("x");
    auto copy = lambda;
    EXPECT_TRUE(lambda == copy);
    EXPECT_FALSE(lambda == rec("x")) << "a callable equals only copies of its own handler";
}

TEST_F(EventHandlerTest, RemovalTakesTheLastMatchingOccurrence) {
    auto a = EventHandler(player, &Player::onA);
    auto b = EventHandler(player, &Player::onB);
    struct Case {
        EventHandler<int> from, removed;
        Calls expected;
    };
    // Subtraction looks for the removed handlers as one run, from the end. From a + b + a the last
    // a goes, leaving a, b. Taking a from itself leaves an empty handler, which run() can still
    // call without effect.
    const Case cases[] = {
        {a + b + a, a, {"a1", "b1"}},
        {a + b + a + b, a + b, {"a1", "b1"}},
        {a + b, b + a, {"a1", "b1"}},  // not a contiguous run: unchanged
        {a, EventHandler<int>::bind<&Player::onA>(player), {}},
        {a + b, EventHandler(other, &Player::onA), {"a1", "b1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.from - c.removed), c.expected);
}

TEST_F(EventHandlerTest, FreshHandlerRemovesTheOneAddedOnEnable) {
    auto* toggler = make("T")->addComponent<Toggler>();
    dispatcher->dispatch(nullptr, Event<int>("E", 0));
    toggler->setEnabled(false);
    EXPECT_FALSE(dispatcher->hasListeners("E"));
    dispatcher->dispatch(nullptr, Event<int>("E", 0));
    toggler->setEnabled(true);
    dispatcher->dispatch(nullptr, Event<int>("E", 0));
    // Three events were sent, and the second found the component disabled, so two were heard.
    EXPECT_EQ(toggler->heard, 2);
}

// The entry's callbacks are fixed once its delivery starts: "second" still runs after its removal
// and is gone the next time.
TEST_F(EventHandlerTest, ADeliveryCallsTheCallbacksItsEntryHeldWhenReached) {
    // Removing a later callback of the same entry mid-call does not cut the running delivery short.
    auto* a = make("A");
    auto second = rec("second");
    dispatcher->add<int>("E", a, recThen("first", [&](Event<int>&) { dispatcher->remove<int>("E", a, second); }));
    dispatcher->add<int>("E", a, second);
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"first", "second"}));
    calls.clear();
    dispatcher->dispatch(a, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"first"}));
}

// The names are short ones: std::string appears as "string" and host::SceneHandle without its
// namespace.
TEST(EventRecord, ToStringNamesThePayloadType) {
    EXPECT_EQ(Event<int>("E", 0).toString(), "Event with type of data int");
    EXPECT_EQ(Event<bool>("E", false).toString(), "Event with type of data bool");
    EXPECT_EQ(Event<float>("E", 0.f).toString(), "Event with type of data float");
    EXPECT_EQ(Event<std::string>("E", "").toString(), "Event with type of data string");
    EXPECT_EQ(Event<host::SceneHandle>("E", {}).toString(), "Event with type of data SceneHandle");
}

}  // namespace
}  // namespace core_tests

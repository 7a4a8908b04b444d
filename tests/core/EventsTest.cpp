/*
 * Checks the text of the event-name constants and how events reach listeners by name and payload
 * type. The dispatcher tests create sender objects through the fixture, register handlers or an
 * EventRecorder for a typed payload, send events, and then compare the recorded calls, events and
 * log lines. A name alone does not connect a sender to a listener: the payload type has to match
 * as well. Listeners must be in place before the dispatch whose result is checked.
 */
#include <gtest/gtest.h>

#include "DispatcherFixture.h"
#include "EventRecorder.h"
#include "core/Events.h"
#include "core/VantorConstants.h"

namespace core_tests {
namespace {

TEST(EventCatalogue, NamesEqualTheirConstants) {
    const std::pair<std::string_view, std::string_view> names[] = {
        {Events::ON_COLLISION_ENTER, "ON_COLLISION_ENTER"},
        {Events::ON_COLLISION_EXIT, "ON_COLLISION_EXIT"},
        {Events::ON_TRIGGER_ENTER, "ON_TRIGGER_ENTER"},
        {Events::ON_TRIGGER_EXIT, "ON_TRIGGER_EXIT"},
        {Events::LEVEL_LOADED, "LEVEL_LOADED"},
        {Events::LEVEL_FAILED, "LEVEL_FAILED"},
        {Events::LEVEL_COMPLETED, "LEVEL_COMPLETED"},
        {Events::DISABLE_PLAYER_CONTROLLER, "DISABLE_PLAYER_CONTROLLER"},
        {Events::SET_MOVE_STATE_GUARD, "SET_MOVE_STATE_GUARD"},
        {Events::SET_EGG_COUNT_TEXT, "SET_EGG_COUNT_TEXT"},
        {Events::FINISH_PARTICLE, "FINISH_PARTICLE"},
        {Vantor::VantorConstants::Events::SETTINGS_SOUND_STATE_CHANED, "SETTINGS_SOUND_STATE_CHANED"},
        {Vantor::VantorConstants::Events::ON_JOB_SCENE_CHANGE, "ON_JOB_SCENE_CHANGE"},
    };
    // string_view equality compares characters, not addresses, so a constant whose spelling
    // differs from its row's literal fails here even though it still compiles.
    for (auto& [constant, name] : names) EXPECT_EQ(constant, name);
}

TEST_F(DispatcherFixture, EventsWithoutListenersCostNothingAndLogNothing) {
    auto* sender = make("Sender");
    dispatcher->dispatch(sender, Event<host::SceneHandle>("SceneLoaded", {}));
    dispatcher->propagate(sender, Event<int>(Events::ON_COLLISION_ENTER, 0));
    dispatcher->propagate(sender, Event<int>(Events::ON_TRIGGER_EXIT, 0));
    EXPECT_TRUE(log().lines().empty()) << log().dump();
}

TEST_F(DispatcherFixture, ListenerOfTheWrongPayloadTypeIsNeverCalled) {
    auto* menu = make("Menu");
    // This int listener and the recorder's host::Object* listener share one event name, so one
    // dispatch exercises both the rejected and the accepted case.
    dispatcher->add<int>(Events::LEVEL_FAILED, menu, rec("menu"));
    testing_support::EventRecorder recorder;
    recorder.listen<host::Object*>(Events::LEVEL_FAILED);

    auto* guard = make("Guard");
    for (int i = 0; i < 2; ++i) dispatcher->dispatch(guard, Event<host::Object*>(Events::LEVEL_FAILED, guard));
    EXPECT_TRUE(calls.empty());
    // Two dispatches give two lines: the mismatch is logged on each dispatch, not just the first
    // time.
    EXPECT_EQ(log().count(host::LogLevel::Info,
                          "[Dispatcher::dispatch] Delegate signatures is not matched with method signature! "
                          "EventHandler<int>"),
              2);
    // An ASSERT, because the next lines index the first event and must not run on an empty list.
    ASSERT_EQ(recorder.events().size(), 2u);
    EXPECT_EQ(recorder.events()[0].senderName, "Guard");
    EXPECT_EQ(recorder.events()[0].payload, "Guard");
}

TEST_F(DispatcherFixture, RecorderKeepsTheOrderOfEndOfLevelEvents) {
    testing_support::EventRecorder recorder;
    recorder.listen<int>(Events::FINISH_PARTICLE);
    recorder.listen<bool>(Events::SET_MOVE_STATE_GUARD);
    recorder.listen<int>(Events::DISABLE_PLAYER_CONTROLLER);
    recorder.listen<host::Object*>(Events::LEVEL_COMPLETED);
    auto* gate = make("ExitGate");
    dispatcher->dispatch(gate, Event<int>(Events::FINISH_PARTICLE, 0));
    dispatcher->dispatch(gate, Event<bool>(Events::SET_MOVE_STATE_GUARD, false));
    dispatcher->dispatch(gate, Event<int>(Events::DISABLE_PLAYER_CONTROLLER, 0));
    dispatcher->dispatch(gate, Event<host::Object*>(Events::LEVEL_COMPLETED, gate));
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"FINISH_PARTICLE", "SET_MOVE_STATE_GUARD",
                                                          "DISABLE_PLAYER_CONTROLLER", "LEVEL_COMPLETED"}));
    // Payloads are recorded as text: a bool becomes "true" or "false", while an object payload is
    // kept as its name, as with "Guard" in the previous test.
    EXPECT_EQ(recorder.events()[1].payload, "false");

    recorder.stop();
    EXPECT_FALSE(dispatcher->hasListeners(Events::LEVEL_COMPLETED)) << "the recorder removes what it added";
}

}  // namespace
}  // namespace core_tests

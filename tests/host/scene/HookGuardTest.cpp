// An exception thrown by a hook: its message is logged at error level as raised, followed by the
// object's path, the component and the hook, and the frame goes on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "HeadlessWorld.h"
#include "host/core/Registration.h"

namespace hook_guard_test {

class Thrower : public host::Behaviour {
public:
    std::string throwIn;  // the hook that throws
    bool destroyFirst = false;
    int updates = 0;

protected:
    void awake() override { maybeThrow("awake"); }
    void onEnable() override { maybeThrow("onEnable"); }
    void start() override { maybeThrow("start"); }
    void fixedUpdate() override { maybeThrow("fixedUpdate"); }
    void update() override {
        ++updates;
        maybeThrow("update");
    }
    void lateUpdate() override { maybeThrow("lateUpdate"); }
    void onDisable() override { maybeThrow("onDisable"); }
    void onDestroy() override { maybeThrow("onDestroy"); }
    void onApplicationPause(bool) override { maybeThrow("onApplicationPause"); }

private:
    void maybeThrow(const char* hook) {
        if (throwIn != hook) return;
        throwIn.clear();  // once
        if (destroyFirst) world().destroyImmediate(&gameObject());
        throw std::runtime_error(std::string("[Thrower] ") + hook + " failed");
    }
};

HOST_REGISTER_COMPONENT(Thrower, "Thrower", "HookGuardTest::Thrower");

struct Case {
    const char* hook;
    bool destroyFirst = false;
};

class HookGuardTest : public testing_support::HeadlessWorld, public ::testing::WithParamInterface<Case> {};

TEST_P(HookGuardTest, TheErrorIsLoggedWithObjectPathComponentAndHook) {
    const Case& c = GetParam();
    host::GameObject* root = make("Level");
    host::GameObject* child = make("Guard\x1b", &root->transform());
    // Added inactive so that the hook to throw is set before any hook runs.
    child->setActive(false);
    auto* t = child->addComponent<Thrower>();
    t->throwIn = c.hook;
    t->destroyFirst = c.destroyFirst;
    child->setActive(true);
    frames(2);
    if (std::string(c.hook) == "onApplicationPause") world().sendApplicationPause(true);
    if (std::string(c.hook) == "onDisable" || std::string(c.hook) == "onDestroy") world().destroyImmediate(child);
    frames(1);

    const std::string message = std::string("[Thrower] ") + c.hook + " failed";
    EXPECT_EQ(log().count(host::LogLevel::Error, message), 1) << log().dump();
    const std::string where =
        c.destroyFirst ? "a component that it destroyed" : "object 'Level/Guard\\x1b', component 'Thrower'";
    EXPECT_EQ(log().count(host::LogLevel::Info,
                          std::string("[World] the error above came from hook '") + c.hook + "' of " + where),
              1)
        << log().dump();
    // The error ended that hook only: the frames went on, with this component's updates too.
    if (!c.destroyFirst && std::string(c.hook) == "start") {
        EXPECT_EQ(t->updates, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookGuardTest,
                         ::testing::Values(Case{"awake"}, Case{"onEnable"}, Case{"start"}, Case{"fixedUpdate"},
                                           Case{"update"}, Case{"lateUpdate"}, Case{"onApplicationPause"},
                                           Case{"onDisable"}, Case{"onDestroy"}, Case{"update", true},
                                           Case{"start", true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.hook) +
                                    (info.param.destroyFirst ? "DestroyingItsObject" : "");
                         });

}  // namespace hook_guard_test

// Which per-frame hooks (update, lateUpdate, fixedUpdate) the frame loop calls: the ones a
// behaviour's type overrides, at any access or through a base, known from the type addComponent
// makes; the calls keep the behaviours' order. (Controller hits: PhysicsComponentsTest.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/core/Registration.h"

namespace {

using host::Behaviour;
using Calls = std::vector<std::string>;

// Records its hooks as "<name>.<hook>".
class Recorder : public Behaviour {
public:
    Recorder(Calls* calls, std::string name) : _calls(calls), _name(std::move(name)) {}

protected:
    // Recorders given the same vector write into one list, so a comparison with it checks the
    // order across behaviours and objects as well as which hooks ran.
    void note(const char* hook) { _calls->push_back(_name + "." + hook); }

private:
    Calls* _calls;
    std::string _name;
};

// Overriding start leaves the mask at 0, as it is none of the three frame hooks, yet it still has
// to be called: "a2.start" in the first frame shows that.
class Silent final : public Recorder {
public:
    using Recorder::Recorder;

protected:
    void start() override { note("start"); }
};
class PublicUpdate final : public Recorder {
public:
    using Recorder::Recorder;
    void update() override { note("update"); }
};
// The override is private, so code outside the class may not name it; the mask still has to report
// it.
class PrivateLate final : public Recorder {
public:
    using Recorder::Recorder;

private:
    void lateUpdate() override { note("late"); }
};
class ProtectedFixed : public Recorder {
public:
    using Recorder::Recorder;

protected:
    void fixedUpdate() override { note("fixed"); }
};
// Takes fixedUpdate from its base and adds the other two, so its mask must join inherited
// overrides with its own.
class InheritsFixed final : public ProtectedFixed {
public:
    using ProtectedFixed::ProtectedFixed;

protected:
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
};
class DefaultOnly final : public Behaviour {};

// Evaluated while compiling, so a wrong mask stops the build instead of failing a test; hooksOf
// therefore has to stay usable in constant expressions.
static_assert(Behaviour::hooksOf<Silent>() == 0);
static_assert(Behaviour::hooksOf<DefaultOnly>() == 0);
static_assert(Behaviour::hooksOf<PublicUpdate>() == Behaviour::UpdateHook);
static_assert(Behaviour::hooksOf<PrivateLate>() == Behaviour::LateUpdateHook);
static_assert(Behaviour::hooksOf<ProtectedFixed>() == Behaviour::FixedUpdateHook);
static_assert(Behaviour::hooksOf<InheritsFixed>() ==
              (Behaviour::UpdateHook | Behaviour::LateUpdateHook | Behaviour::FixedUpdateHook));

HOST_REGISTER_COMPONENT(DefaultOnly, "FrameHooksDefaultOnly", "Tests::FrameHooksDefaultOnly");

class FrameHooks : public testing_support::HeadlessWorld {
protected:
    FrameHooks() { world().time().fixedDeltaTime = float(1.0 / 60.0); }  // one fixed step a frame
    Calls calls;
};

TEST_F(FrameHooks, OnlyOverriddenHooksRunInTheBehavioursOrder) {
    host::GameObject* a = make("A");
    a->addComponent<PrivateLate>(&calls, "a1");
    a->addComponent<Silent>(&calls, "a2");
    a->addComponent<InheritsFixed>(&calls, "a3");
    host::GameObject* b = make("B");
    b->addComponent<PublicUpdate>(&calls, "b1");
    b->addComponent<ProtectedFixed>(&calls, "b2");
    frames(1);
    // A phase runs over both objects before the next one begins: b1.update comes before a1.late
    // although a1 was added first.
    EXPECT_EQ(calls, (Calls{"a2.start", "a3.update", "b1.update", "a1.late", "a3.late"}))
        << "the first frame's fixed step runs before the behaviours have started";
    calls.clear();
    frames(1);
    // start is not repeated, and the fixed step now leads the frame because the behaviours started
    // in the frame before.
    EXPECT_EQ(calls, (Calls{"a3.fixed", "b2.fixed", "a3.update", "b1.update", "a1.late", "a3.late"}));
}

TEST_F(FrameHooks, SkippedHooksStillFollowEnabledAndActive) {
    host::GameObject* a = make("A");
    auto* late = a->addComponent<PrivateLate>(&calls, "late");
    host::GameObject* b = make("B");
    b->addComponent<InheritsFixed>(&calls, "all");
    frames(1);
    calls.clear();
    // Two ways of switching off: this one disables a single component, the next deactivates the
    // whole object.
    late->setEnabled(false);
    b->setActive(false);
    frames(1);
    EXPECT_TRUE(calls.empty());
    late->setEnabled(true);
    b->setActive(true);
    frames(1);
    // The fixed step comes back at once, because the behaviour had already started in the first
    // frame.
    EXPECT_EQ(calls, (Calls{"all.fixed", "all.update", "late.late", "all.late"}));
}

TEST_F(FrameHooks, RegisteredTypesAreKnownWhenAddedByName) {
    host::GameObject* go = make("A");
    const host::TypeInfo* type = host::TypeRegistry::instance().find("FrameHooksDefaultOnly");
    ASSERT_TRUE(type);
    // Here the type is a run-time value, not a template argument, so the mask has to come with the
    // registered type. Treating such a component as overriding everything would fail the loop
    // below.
    auto* b = static_cast<Behaviour*>(go->addComponent(*type));
    for (auto hook : {Behaviour::UpdateHook, Behaviour::LateUpdateHook, Behaviour::FixedUpdateHook})
        EXPECT_FALSE(b->hasHook(hook)) << int(hook);
}

}  // namespace

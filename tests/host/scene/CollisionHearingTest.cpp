// Which behaviours hear collisions: known from the type that addComponent makes, whatever the
// access of the override, and counted per scene object as components come and go.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "host/core/Registration.h"

namespace {

using host::Behaviour;
using host::Collision;

// Overrides an update hook and a trigger hook, neither of which may count as hearing collisions.
class Silent : public Behaviour {
protected:
    void update() override {}
    void onTriggerEnter(host::Collider&) override {}
};
class ProtectedEnter : public Behaviour {
protected:
    void onCollisionEnter(const Collision&) override {}
};
class PublicStay : public Behaviour {
public:
    void onCollisionStay(const Collision&) override {}
};
// The override is private by class default; detection has to work all the same.
class PrivateExit : public Behaviour {
    void onCollisionExit(const Collision&) override {}
};
class FinalEnter final : public Behaviour {
protected:
    void onCollisionEnter(const Collision&) override {}
};
// Overrides no collision hook itself; the one it inherits must be enough.
class InheritsEnter final : public ProtectedEnter {
protected:
    void update() override {}
};
class SilentLeaf final : public Silent {};

// Settled at compile time, so a wrong answer stops the build before a test can run.
static_assert(!Behaviour::overridesCollisionHooks<Silent>());
static_assert(!Behaviour::overridesCollisionHooks<SilentLeaf>());
static_assert(Behaviour::overridesCollisionHooks<ProtectedEnter>());
static_assert(Behaviour::overridesCollisionHooks<PublicStay>());
static_assert(Behaviour::overridesCollisionHooks<PrivateExit>());
static_assert(Behaviour::overridesCollisionHooks<FinalEnter>());
static_assert(Behaviour::overridesCollisionHooks<InheritsEnter>());

// Registration lets these two types be found by name in the last test.
HOST_REGISTER_COMPONENT(InheritsEnter, "InheritsEnter", "Tests::InheritsEnter");
HOST_REGISTER_COMPONENT(SilentLeaf, "SilentLeaf", "Tests::SilentLeaf");

using CollisionHearing = testing_support::HeadlessWorld;

TEST_F(CollisionHearing, ObjectHearsWhileSomeComponentDoes) {
    host::GameObject* go = make("A");
    // A new object already carries a transform, which must not count as a listener.
    EXPECT_FALSE(go->hearsCollisions());
    EXPECT_FALSE(go->transform().hearsCollisions());
    auto* silent = go->addComponent<Silent>();
    EXPECT_FALSE(silent->hearsCollisions());
    EXPECT_FALSE(go->hearsCollisions());
    auto* first = go->addComponent<PrivateExit>();
    auto* second = go->addComponent<FinalEnter>();
    EXPECT_TRUE(first->hearsCollisions());
    EXPECT_TRUE(go->hearsCollisions());
    // Two components hear, so removing one must leave the object hearing; a simple flag cleared on
    // removal would fail here.
    world().destroyImmediate(first);
    EXPECT_TRUE(go->hearsCollisions());
    // A deferred destroy, unlike the immediate one above, so the last listener still counts until
    // a frame has run.
    world().destroy(second);
    EXPECT_TRUE(go->hearsCollisions()) << "until the destroy takes effect";
    frames(1);
    EXPECT_FALSE(go->hearsCollisions());
}

TEST_F(CollisionHearing, RegisteredTypesAreKnownWhenAddedByName) {
    host::GameObject* go = make("A");
    const host::TypeInfo* silent = host::TypeRegistry::instance().find("SilentLeaf");
    const host::TypeInfo* hearing = host::TypeRegistry::instance().find("InheritsEnter");
    // Both pointers are dereferenced below, so a failed lookup has to end the test here.
    ASSERT_TRUE(silent && hearing);
    // The component type is not known to the compiler at this call; the answer has to come with
    // the registered type information.
    EXPECT_FALSE(go->addComponent(*silent)->hearsCollisions());
    EXPECT_FALSE(go->hearsCollisions());
    EXPECT_TRUE(go->addComponent(*hearing)->hearsCollisions());
    EXPECT_TRUE(go->hearsCollisions());
}

}  // namespace

/*
 * Checks the helpers that let a component add and remove listeners, send events and fetch or add a
 * sibling component. Ear registers itself when enabled and unregisters when disabled, while Mouth
 * merely supplies a component to send from, so the tests steer delivery by enabling, disabling and
 * parenting objects. The same calls are repeated with no dispatcher present and while the world
 * quits, where they must do nothing.
 */
#include <gtest/gtest.h>

#include "DispatcherFixture.h"
#include "core/VantorExtensions.h"

namespace core_tests {
namespace {

using Vantor::VantorExtensions;

// Listens to "E" while enabled, as the game's components do.
struct Ear : host::Behaviour {
    std::vector<std::string>* calls = nullptr;
    std::string tag;
    host::Object* lastSender = nullptr;
    void onEvent(host::Object* sender, Event<int>&) {
        // Some tests add an Ear without the ear() helper, which leaves calls null. The sender is
        // recorded either way.
        if (calls) calls->push_back(tag);
        lastSender = sender;
    }
    void onEnable() override { VantorExtensions::addListener(*this, "E", EventHandler(this, &Ear::onEvent)); }
    // Builds a new handler instead of keeping the one from onEnable, so removal depends on
    // handlers with the same object and method comparing equal.
    void onDisable() override { VantorExtensions::removeListener(*this, "E", EventHandler(this, &Ear::onEvent)); }
};

struct Mouth : host::Behaviour {};

class VantorExtensionsTest : public DispatcherFixture {
protected:
    Ear* ear(host::GameObject* on, std::string tag) {
        // onEnable has already registered the listener when this returns. Setting calls and tag
        // afterwards is fine, as they are read when an event arrives.
        auto* e = on->addComponent<Ear>();
        e->calls = &calls;
        e->tag = std::move(tag);
        return e;
    }
};

TEST_F(VantorExtensionsTest, ComponentsOfOneObjectShareItsEntryInTheOrderAdded) {
    auto* obj = make("Obj");
    ear(obj, "first");
    Ear* second = ear(obj, "second");
    auto* mouth = obj->addComponent<Mouth>();

    VantorExtensions::dispatchEvent(*mouth, Event<int>("E", 0), true);
    EXPECT_EQ(calls, (Calls{"first", "second"}));
    EXPECT_EQ(second->lastSender, obj) << "the sender is the component's scene object";

    calls.clear();
    // Runs onDisable, which must take out just this listener and leave the first one under the
    // same object.
    second->setEnabled(false);
    VantorExtensions::dispatchEvent(*mouth, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"first"}));
}

TEST_F(VantorExtensionsTest, PropagateEventStartsAtTheComponentsObject) {
    auto* parent = make("Parent");
    auto* child = make("Child", &parent->transform());
    Ear* up = ear(parent, "parent");
    auto* mouth = child->addComponent<Mouth>();
    // The child has no Ear, so the event climbs to the parent. The sender stays the child where it
    // started, not the object that heard it.
    VantorExtensions::propagateEvent(*mouth, Event<int>("E", 0));
    EXPECT_EQ(calls, (Calls{"parent"}));
    EXPECT_EQ(up->lastSender, child);
}

TEST(VantorExtensionsNoDispatcher, EveryEventOperationDoesNothing) {
    // Declared before the world, so it is destroyed after it and still captures during teardown.
    testing_support::LogCapture log;
    host::World world;
    auto* obj = world.createObject("Obj");
    Ear* e = obj->addComponent<Ear>();  // its onEnable adds through the extensions
    VantorExtensions::dispatchEvent(*e, Event<int>("E", 0));
    VantorExtensions::propagateEvent(*e, Event<int>("E", 0));
    // Reaches removeListener through onDisable, the remaining operation to try without a
    // dispatcher.
    e->setEnabled(false);
    EXPECT_EQ(e->lastSender, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

TEST_F(VantorExtensionsTest, ListenersRemovedWhileQuittingAreNoOps) {
    ear(make("Obj"), "ear");
    world().quit();  // the ear's onDisable runs after the dispatcher's quit hook
    EXPECT_EQ(log().errors(), 0) << log().dump();
    EXPECT_EQ(Dispatcher::instance(), nullptr);
}

TEST_F(VantorExtensionsTest, GetOrAddComponentReturnsTheExistingOneOrAddsOne) {
    auto* obj = make("Obj");
    auto* mouth = obj->addComponent<Mouth>();
    Ear* added = VantorExtensions::GetOrAddComponent<Ear>(*mouth);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&added->gameObject(), obj);
    // The second call must return the same pointer, and the count below confirms that no further
    // Ear was added.
    EXPECT_EQ(VantorExtensions::GetOrAddComponent<Ear>(*mouth), added);
    EXPECT_EQ(obj->getComponents<Ear>().size(), 1u);
}

TEST(VantorExtensionsNoDispatcher, GetOrAddComponentStillWorks) {
    testing_support::LogCapture log;
    host::World world;
    auto* mouth = world.createObject("Obj")->addComponent<Mouth>();
    EXPECT_NE(VantorExtensions::GetOrAddComponent<Ear>(*mouth), nullptr);
}

}  // namespace
}  // namespace core_tests

// Contact relays up the hierarchy: a CollisionListener on a child turns the child's contacts into
// propagated events that its ancestors hear, with the child as sender.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EventRecorder.h"
#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "core/Events.h"
#include "game/CollisionListener.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Collision.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/BehaviourHooks.h"

namespace {

using host::BehaviourHooks;
using host::Collider;
using host::Collision;
using host::GameObject;
using testing_support::EventRecorder;
using Names = std::vector<std::string>;

// Grandparent / Parent / Child, the child carrying the listener and a box collider.
class CollisionListenerTest : public testing_support::HeadlessWorld {
protected:
    // The dispatcher is made before the relay and before a test subscribes, since the tests reach
    // it through Dispatcher::instance(). The chain is built top down because each make() needs the
    // transform of its parent. `other` gets no parent, so it lies outside the path that events
    // climb.
    CollisionListenerTest() {
        make("Dispatcher")->addComponent<Vantor::Dispatcher>();
        grandparent = make("Grandparent");
        parent = make("Parent", &grandparent->transform());
        child = make("Child", &parent->transform());
        box = child->addComponent<host::BoxCollider>();
        relay = child->addComponent<CollisionListener>();
        other = make("Other")->addComponent<host::SphereCollider>();
    }

    // Records the four relay names on `on`.
    void listenAll(EventRecorder& rec, GameObject* on) {
        // The type argument is the payload type: the collision names carry a Collision, the
        // trigger names a Collider pointer.
        rec.listen<Collision>(Events::ON_COLLISION_ENTER, on);
        rec.listen<Collision>(Events::ON_COLLISION_EXIT, on);
        rec.listen<Collider*>(Events::ON_TRIGGER_ENTER, on);
        rec.listen<Collider*>(Events::ON_TRIGGER_EXIT, on);
    }

    // A hand-made contact record as the child would see it: the three fields set here all point to
    // the other side, and the rest keep their defaults.
    Collision collisionWithOther() const {
        Collision c;
        c.collider = other;
        c.gameObject = &other->gameObject();
        c.transform = &other->transform();
        return c;
    }

    GameObject* grandparent = nullptr;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    host::BoxCollider* box = nullptr;
    CollisionListener* relay = nullptr;
    host::SphereCollider* other = nullptr;
};

// `fire` takes both the collider and the collision so that hooks with different arguments fit one
// function pointer type; each row ignores the one it does not need. The lambdas must stay without
// captures to convert to that pointer.
struct HookCase {
    const char* name;
    void (*fire)(CollisionListener&, Collider& other, const Collision& c);
    const char* expected;  // "" when the hook relays nothing
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HookCase.
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

// The row names also become test names, so they must be unique and hold only letters, digits and
// underscores.
const HookCase kHooks[] = {
    {"CollisionEnter",
     [](CollisionListener& l, Collider&, const Collision& c) { BehaviourHooks::collisionEnter(l, c); },
     "ON_COLLISION_ENTER"},
    {"CollisionExit", [](CollisionListener& l, Collider&, const Collision& c) { BehaviourHooks::collisionExit(l, c); },
     "ON_COLLISION_EXIT"},
    {"CollisionStayIsNotRelayed",
     [](CollisionListener& l, Collider&, const Collision& c) { BehaviourHooks::collisionStay(l, c); }, ""},
    {"TriggerEnter", [](CollisionListener& l, Collider& o, const Collision&) { BehaviourHooks::triggerEnter(l, o); },
     "ON_TRIGGER_ENTER"},
    {"TriggerExit", [](CollisionListener& l, Collider& o, const Collision&) { BehaviourHooks::triggerExit(l, o); },
     "ON_TRIGGER_EXIT"},
};

class CollisionListenerHooks : public CollisionListenerTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(CollisionListenerHooks, EachHookReachesEveryAncestorWithTheChildAsSender) {
    const HookCase& k = GetParam();
    EventRecorder atChild, atParent, atGrandparent, global, elsewhere;
    listenAll(atChild, child);
    listenAll(atParent, parent);
    listenAll(atGrandparent, grandparent);
    // A null target subscribes under the global key instead of on an object.
    listenAll(global, nullptr);
    listenAll(elsewhere, &other->gameObject());

    // The hook is called directly, without a physics frame, so the recorders can be read as soon
    // as it returns.
    k.fire(*relay, *other, collisionWithOther());

    // The empty string must become an empty list: Names{""} would hold one empty name and never
    // equal a recorder that heard nothing.
    const Names expected = *k.expected ? Names{k.expected} : Names{};
    for (EventRecorder* rec : {&atChild, &atParent, &atGrandparent}) {
        // ASSERT, because events()[0] below may only be read once the recorder is known to hold
        // the expected event.
        ASSERT_EQ(rec->names(), expected);
        if (!expected.empty()) {
            EXPECT_EQ(rec->events()[0].sender, child);
        }
    }
    // Propagation walks only the path to the root: the global key and unrelated objects hear nothing.
    EXPECT_TRUE(global.names().empty());
    EXPECT_TRUE(elsewhere.names().empty());
}

INSTANTIATE_TEST_SUITE_P(Hooks, CollisionListenerHooks, ::testing::ValuesIn(kHooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionListenerTest, PayloadsCarryTheOtherColliderAndTheCollisionRecord) {
    // Both start as null, so a handler that never runs fails the comparisons below.
    Collider* entered = nullptr;
    const GameObject* collidedWith = nullptr;
    Vantor::EventHandler<Collider*> onTrigger([&](host::Object*, Vantor::Event<Collider*>& e) { entered = e.data(); });
    Vantor::EventHandler<Collision> onCollision(
        [&](host::Object*, Vantor::Event<Collision>& e) { collidedWith = e.data().gameObject; });
    auto* d = Vantor::Dispatcher::instance();
    // Subscribed on the parent, not the child, so the payloads are checked after they have
    // travelled up a level.
    d->add<Collider*>(Events::ON_TRIGGER_ENTER, parent, onTrigger);
    d->add<Collision>(Events::ON_COLLISION_ENTER, parent, onCollision);

    BehaviourHooks::triggerEnter(*relay, *other);
    BehaviourHooks::collisionEnter(*relay, collisionWithOther());

    EXPECT_EQ(entered, other);
    EXPECT_EQ(collidedWith, &other->gameObject());
    // The handlers and the locals they capture end with this test body, while the dispatcher
    // belongs to the fixture's world. The checks above use EXPECT so that a mismatch still reaches
    // these removals.
    d->remove<Collider*>(Events::ON_TRIGGER_ENTER, parent, onTrigger);
    d->remove<Collision>(Events::ON_COLLISION_ENTER, parent, onCollision);
}

// The parent is visited before the grandparent, so a flag set in its handler ends the walk there;
// without the stopper the grandparent would record ON_TRIGGER_ENTER.
TEST_F(CollisionListenerTest, ParentThatStopsPropagationKeepsItFromTheGrandparent) {
    Vantor::EventHandler<Collider*> stopper(
        [](host::Object*, Vantor::Event<Collider*>& e) { e.setStopPropagate(true); });
    Vantor::Dispatcher::instance()->add<Collider*>(Events::ON_TRIGGER_ENTER, parent, stopper);
    EventRecorder atGrandparent;
    listenAll(atGrandparent, grandparent);

    BehaviourHooks::triggerEnter(*relay, *other);

    EXPECT_TRUE(atGrandparent.names().empty());
    Vantor::Dispatcher::instance()->remove<Collider*>(Events::ON_TRIGGER_ENTER, parent, stopper);
}

// The same relays driven by the physics step: a kinematic ball passes through the child's trigger,
// and a falling ball lands on the child's solid box.
TEST_F(CollisionListenerTest, PhysicsContactsArriveAtTheGrandparent) {
    box->setIsTrigger(true);
    // Kinematic, so the ball stays where setPosition puts it instead of falling.
    other->gameObject().addComponent<host::Rigidbody>()->setIsKinematic(true);
    other->transform().setPosition({0, 0, -3});
    EventRecorder rec;
    listenAll(rec, grandparent);

    // Frames run at each of the three stops, z = -3, 0 and 3, so that the physics step sees the
    // ball outside, inside and outside again. A direct jump from -3 to 3 would never place it in
    // the trigger.
    frames(3);
    other->transform().setPosition({0, 0, 0});
    frames(3);
    other->transform().setPosition({0, 0, 3});
    frames(3);

    EXPECT_EQ(rec.names(), (Names{"ON_TRIGGER_ENTER", "ON_TRIGGER_EXIT"})) << log().dump();
    EXPECT_EQ(rec.events()[0].payload, "Other");
}

TEST_F(CollisionListenerTest, LandingAndLeavingIsOneEnterAndOneExit) {
    // The box is four units wide in x and z, which gives the ball dropped from y = 2 room to land
    // and rest.
    box->setSize({4, 1, 4});
    other->transform().setPosition({0, 2, 0});
    host::Rigidbody* body = other->gameObject().addComponent<host::Rigidbody>();
    EventRecorder rec;
    listenAll(rec, grandparent);

    runFor(1.5);  // falls, lands and rests: stays are not relayed
    EXPECT_EQ(rec.names(), (Names{"ON_COLLISION_ENTER"})) << log().dump();

    // Kinematic before the lift, so gravity no longer moves the ball and it hangs clear at y = 6.
    // The full list is compared afterwards, so the switch and the lift together may add just one
    // exit.
    body->setIsKinematic(true);
    other->transform().setPosition({0, 6, 0});
    frames(4);
    EXPECT_EQ(rec.names(), (Names{"ON_COLLISION_ENTER", "ON_COLLISION_EXIT"}));
}

}  // namespace

// TriggerArea: enter and leave relays under per-instance names, propagated up the hierarchy by
// default or broadcast with the global-dispatch flag; an area without a collider refuses to start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventRecorder.h"
#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "game/TriggerArea.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/BehaviourHooks.h"

namespace {

using host::BehaviourHooks;
using host::Collider;
using host::GameObject;
using testing_support::EventRecorder;
using Vantor::TriggerArea;
using Names = std::vector<std::string>;

// Checks how TriggerArea turns a trigger's enter and exit hooks into named Dispatcher events. The
// fixture builds a small hierarchy, and each recorder registers under an event name plus a game
// object, or null for the global key. Most tests call the hooks directly and read the recorders
// straight afterwards, while the later ones run frames to cover startup and real physics contact.
// Listeners are matched by these strings, so they must equal the names the area uses by default.
constexpr const char* kEnter = "TriggerArea.DefaultEnterEvent";
constexpr const char* kExit = "TriggerArea.DefaultExitEvent";

// Level / Area (a trigger box with the TriggerArea), an unrelated Bystander, a Visitor collider.
class TriggerAreaTest : public testing_support::HeadlessWorld {
protected:
    // No frame runs here, so a test that needs the area started must call frames() itself.
    TriggerAreaTest() {
        make("Dispatcher")->addComponent<Vantor::Dispatcher>();
        level = make("Level");
        // Parenting Area to Level gives upward propagation an ancestor to reach; Bystander stays
        // outside that chain.
        areaObject = make("Area", &level->transform());
        trigger = areaObject->addComponent<host::BoxCollider>();
        trigger->setIsTrigger(true);
        area = areaObject->addComponent<TriggerArea>();
        bystander = make("Bystander");
        visitor = make("Visitor")->addComponent<host::SphereCollider>();
    }

    // One recorder takes both names, so names() also shows the order of enter and exit. A null
    // object listens under the global key.
    void listen(EventRecorder& rec, GameObject* on, const char* enter = kEnter, const char* exit = kExit) {
        rec.listen<Collider*>(enter, on);
        rec.listen<Collider*>(exit, on);
    }

    GameObject* level = nullptr;
    GameObject* areaObject = nullptr;
    host::BoxCollider* trigger = nullptr;
    TriggerArea* area = nullptr;
    GameObject* bystander = nullptr;
    host::SphereCollider* visitor = nullptr;
};

struct DeliveryCase {
    const char* name;
    bool global;
    // Who hears the enter event: the area itself, its parent, an unrelated object, the global key.
    bool self, parent, unrelated, globalKey;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

// The parent hears the event in both rows, and the sender and payload checks at the end of the
// test rely on that.
const DeliveryCase kDeliveries[] = {
    {"PropagatesUpTheHierarchy", false, true, true, false, false},
    {"GlobalDispatchReachesEveryone", true, true, true, true, true},
};

class TriggerAreaDelivery : public TriggerAreaTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(TriggerAreaDelivery, EnterReachesTheListenersOfItsDeliveryMode) {
    const DeliveryCase& k = GetParam();
    area->setUseGlobalDispatch(k.global);
    EventRecorder atSelf, atParent, atBystander, atGlobal;
    listen(atSelf, areaObject);
    listen(atParent, level);
    listen(atBystander, bystander);
    listen(atGlobal, nullptr);

    // Delivery happens within this call, so the recorders can be checked without running a frame.
    BehaviourHooks::triggerEnter(*area, *visitor);

    // The whole list is compared, so a listener reached twice fails just as one that is missed.
    auto heard = [](const EventRecorder& r, bool expected) {
        return r.names() == (expected ? Names{kEnter} : Names{});
    };
    EXPECT_TRUE(heard(atSelf, k.self));
    EXPECT_TRUE(heard(atParent, k.parent));
    EXPECT_TRUE(heard(atBystander, k.unrelated));
    EXPECT_TRUE(heard(atGlobal, k.globalKey));
    // ASSERT ends the test here if nothing arrived; the next lines would otherwise index an empty
    // list.
    ASSERT_FALSE(atParent.events().empty());
    // The sender is the area's object even though this listener sits on Level.
    EXPECT_EQ(atParent.events()[0].sender, areaObject);
    EXPECT_EQ(atParent.events()[0].payload, "Visitor");
}

INSTANTIATE_TEST_SUITE_P(Modes, TriggerAreaDelivery, ::testing::ValuesIn(kDeliveries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerAreaTest, CustomNamesReplaceTheDefaults) {
    area->setEventNames("DOOR_IN", "DOOR_OUT");
    EventRecorder custom, defaults;
    listen(custom, level, "DOOR_IN", "DOOR_OUT");
    listen(defaults, level);

    BehaviourHooks::triggerEnter(*area, *visitor);
    BehaviourHooks::triggerExit(*area, *visitor);

    EXPECT_EQ(custom.names(), (Names{"DOOR_IN", "DOOR_OUT"}));
    EXPECT_TRUE(defaults.names().empty());
}

TEST_F(TriggerAreaTest, NearestListenerThatStopsPropagationHidesItFromAncestors) {
    // The handler is a named variable because add and remove must be given the same one.
    Vantor::EventHandler<Collider*> stopper(
        [](host::Object*, Vantor::Event<Collider*>& e) { e.setStopPropagate(true); });
    // The area is the first stop on the way up, so this handler runs before Level's turn comes.
    Vantor::Dispatcher::instance()->add<Collider*>(kEnter, areaObject, stopper);
    EventRecorder atParent;
    listen(atParent, level);

    BehaviourHooks::triggerEnter(*area, *visitor);

    EXPECT_TRUE(atParent.names().empty());
    Vantor::Dispatcher::instance()->remove<Collider*>(kEnter, areaObject, stopper);
}

TEST_F(TriggerAreaTest, TakesItsOwnColliderBeforeTheFirstFrame) {
    // The collider is looked up at start, not when the component is added, so it is still null
    // here.
    EXPECT_EQ(area->triggerCollider(), nullptr);
    frames(1);
    EXPECT_EQ(area->triggerCollider(), trigger);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(TriggerAreaTest, WithoutAnyColliderItReportsTheErrorBeforeTheFirstFrame) {
    TriggerArea* bare = make("Bare")->addComponent<TriggerArea>();
    frames(1);
    EXPECT_EQ(bare->triggerCollider(), nullptr);
    // A missing collider is logged once as an error and does not throw, so the frame completes.
    EXPECT_EQ(log().count(host::LogLevel::Error, "[TriggerArea::Start] TriggerArea MUST have a collider!"), 1)
        << log().dump();
}

// Driven by physics: a kinematic ball moved through the trigger box enters, then leaves.
TEST_F(TriggerAreaTest, ABodyPassingThroughEntersThenLeaves) {
    // A kinematic body ignores gravity and forces, so the ball moves only when the test sets its
    // position.
    visitor->gameObject().addComponent<host::Rigidbody>()->setIsKinematic(true);
    visitor->transform().setPosition({0, 0, -3});
    EventRecorder rec;
    listen(rec, level);

    // Frames run at each stop so that physics sees the ball outside, inside and outside again.
    // Going straight from -3 to 3 would skip the overlap.
    frames(3);
    visitor->transform().setPosition({0, 0, 0});
    frames(3);
    visitor->transform().setPosition({0, 0, 3});
    frames(3);

    EXPECT_EQ(rec.names(), (Names{kEnter, kExit})) << log().dump();
}

}  // namespace

// Scene objects whose behaviours hear collisions, and those that do not: the bodies of an object
// report contacts while one of its behaviours overrides a collision hook, and every contact a
// behaviour hears arrives as before, also when the behaviour joins an object that already touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Collision.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/physics/components/Rigidbody.h"

namespace {

using host::Vec3;
using Lines = std::vector<std::string>;

class Heard : public host::Behaviour {
public:
    Lines events;

protected:
    void onCollisionEnter(const host::Collision& c) override { events.push_back("enter:" + c.collider->name()); }
    void onCollisionStay(const host::Collision& c) override { events.push_back("stay:" + c.collider->name()); }
    void onCollisionExit(const host::Collision& c) override { events.push_back("exit:" + c.collider->name()); }
    void onTriggerEnter(host::Collider& o) override { events.push_back("triggerEnter:" + o.name()); }
};

// Hears triggers only: its object's bodies report no collisions.
class TriggerOnly : public host::Behaviour {
public:
    Lines events;

protected:
    void onTriggerEnter(host::Collider& o) override { events.push_back("triggerEnter:" + o.name()); }
};

class Quiet : public host::Behaviour {
protected:
    void update() override {}
};

class ContactHearing : public testing_support::HeadlessWorld {
protected:
    ContactHearing() { world().time().fixedDeltaTime = 1.0f / 60.0f; }  // one physics step per frame

    // A chick's set: a kinematic capsule with a rigid body and a character controller of one shape.
    host::GameObject* walker(const std::string& name, Vec3 at) {
        auto* go = make(name);
        go->transform().setPosition(at);
        auto* capsule = go->addComponent<host::CapsuleCollider>();
        capsule->setRadius(0.3f);
        capsule->setHeight(1.0f);
        capsule->setCenter({0, 0.5f, 0});
        go->addComponent<host::Rigidbody>()->setIsKinematic(true);
        auto* cc = go->addComponent<host::CharacterController>();
        cc->_radius = 0.3f;
        cc->_height = 1.0f;
        cc->setCenter({0, 0.5f, 0});
        return go;
    }
    host::GameObject* box(const std::string& name, Vec3 at, Vec3 size) {
        auto* go = make(name);
        go->transform().setPosition(at);
        go->addComponent<host::BoxCollider>()->setSize(size);
        return go;
    }
    bool reports(host::GameObject* go) {
        host::PhysicsSystem& system = host::PhysicsSystem::of(world());
        system.sync();
        bool all = true;
        for (host::Collider* c : go->getComponents<host::Collider>())
            all = all && system.physics().reportsContacts(c->body());
        return all;
    }
};

TEST_F(ContactHearing, BodiesReportWhileTheirObjectHears) {
    auto* a = walker("A", {0, 0, 0});
    a->addComponent<Quiet>();
    EXPECT_FALSE(reports(a));
    auto* heard = a->addComponent<Heard>();
    EXPECT_TRUE(reports(a));
    world().destroyImmediate(heard);
    EXPECT_FALSE(reports(a));
}

// Two walkers side by side (their capsules overlap) on a floor, with a listener on neither, one
// or both: what each listener hears in the first steps.
struct SideCase {
    const char* name;
    bool onA, onB;
    Lines heardByA, heardByB;
};
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class HearingSides : public ContactHearing, public ::testing::WithParamInterface<SideCase> {};

TEST_P(HearingSides, ListenersHearTheirPairsWhateverTheOtherSide) {
    const SideCase& c = GetParam();
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* a = walker("A", {0, 0.05f, 0});
    auto* b = walker("B", {0.5f, 0.05f, 0});
    Heard* la = c.onA ? a->addComponent<Heard>() : nullptr;
    Heard* lb = c.onB ? b->addComponent<Heard>() : nullptr;
    frames(2);
    if (la) {
        EXPECT_EQ(la->events, c.heardByA);
    }
    if (lb) {
        EXPECT_EQ(lb->events, c.heardByB);
    }
}

// Three pairs touch: the capsules, and each capsule with the other's controller (two controllers
// meet through their moves); the floor stays 5 cm below.
const Lines kHeardB{"enter:B", "enter:B", "enter:B", "stay:B", "stay:B", "stay:B"};
const Lines kHeardA{"enter:A", "enter:A", "enter:A", "stay:A", "stay:A", "stay:A"};
INSTANTIATE_TEST_SUITE_P(Cases, HearingSides,
                         ::testing::Values(SideCase{"OnA", true, false, kHeardB, {}},
                                           SideCase{"OnB", false, true, {}, kHeardA},
                                           SideCase{"OnBoth", true, true, kHeardB, kHeardA}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactHearing, ListenerJoiningATouchingObjectHearsStayThenExit) {
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    box("Wall", {0.8f, 0.5f, 0}, {1, 1, 1});  // its face touches A's capsule
    auto* a = walker("A", {0, 0.05f, 0});
    frames(3);
    auto* late = a->addComponent<Heard>();
    frames(1);
    EXPECT_EQ(late->events, (Lines{"stay:Wall"}));
    a->transform().setPosition({-3, 0.05f, 0});
    frames(1);
    EXPECT_EQ(late->events, (Lines{"stay:Wall", "exit:Wall"}));
}

TEST_F(ContactHearing, WalkerThatHearsNothingStillEntersTriggersAndMeetsDynamicBodies) {
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* zone = box("Zone", {0, 0.5f, 0}, {2, 2, 2});
    zone->getComponent<host::BoxCollider>()->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<TriggerOnly>();
    auto* cube = box("Cube", {0.49f, 0.2f, 0}, {0.4f, 0.4f, 0.4f});  // 1 cm into A's capsule
    cube->addComponent<host::Rigidbody>()->setFreezeRotation(true);
    auto* cubeLog = cube->addComponent<Heard>();
    auto* a = walker("A", {0, 0.05f, 0});
    auto* own = a->addComponent<TriggerOnly>();
    frames(1);
    EXPECT_FALSE(reports(a));
    EXPECT_FALSE(reports(zone));
    auto times = [](const Lines& lines, const char* line) { return std::count(lines.begin(), lines.end(), line); };
    // The capsule and the controller each enter the zone and touch the cube.
    EXPECT_EQ(own->events, (Lines{"triggerEnter:Zone", "triggerEnter:Zone"}));
    EXPECT_EQ(times(zoneLog->events, "triggerEnter:A"), 2);
    EXPECT_EQ(times(zoneLog->events, "triggerEnter:Cube"), 1);
    EXPECT_EQ(times(cubeLog->events, "enter:A"), 2);
}

}  // namespace

/*
 * Each test changes the world through PhysicsWorld calls, runs a step, and then reads the events
 * of that step from contacts(). The list describes the last step alone: a change made between
 * steps shows up only once step() runs again. A solid pair gives an enter, then a stay in each
 * further step, then an exit, while a trigger pair gives just the enter and the exit.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Contacts = PhysicsFixture;

// The cube's bottom starts 1 m above the floor's top at y = 0, so the fall takes about 0.45 s, or
// 23 steps of 0.02 s: past the lower bound of 10 and well inside the limit of 50.
TEST_F(Contacts, BoxFallingOntoTheFloorEntersStaysAndExits) {
    BodyId cube = box({0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic, 0, 9);
    int enteredAfter = -1;
    // The loop ends at the first enter, so contacts() still holds that step's events for the
    // checks below.
    for (int i = 1; i <= 50 && enteredAfter < 0; ++i) {
        physics.step(kStep);
        EXPECT_EQ(count(ContactType::CollisionStay, cube, floor), 0) << "stay before enter";
        if (count(ContactType::CollisionEnter, cube, floor) == 1) enteredAfter = i;
    }
    ASSERT_GT(enteredAfter, 10);  // about 0.45 s of fall
    const ContactEvent& enter = physics.contacts().front();
    ASSERT_EQ(physics.contacts().size(), 1u);
    EXPECT_EQ(enter.a, floor);  // lower slot first
    EXPECT_EQ(enter.b, cube);
    EXPECT_EQ(enter.userA, 1u);
    EXPECT_EQ(enter.userB, 9u);
    ASSERT_GT(enter.pointCount, 0);
    EXPECT_NEAR(enter.points[0].normal.y, -1.0f, 1e-3f);  // from the cube towards the floor
    EXPECT_NEAR(enter.points[0].point.y, 0.0f, 0.05f);
    // After 1 m of fall the cube moves at about -4.4 m/s, so the floor's velocity minus the cube's
    // is about +4.4.
    EXPECT_GT(enter.relativeVelocity.y, 2.0f);  // the floor's velocity minus the falling cube's
    EXPECT_LT(enter.impulse.y, 0.0f);           // the floor was pushed down, the cube up

    steps(1);
    EXPECT_EQ(count(ContactType::CollisionStay, cube, floor), 1);
    EXPECT_EQ(count(ContactType::CollisionEnter, cube, floor), 0);
    steps(100);  // resting, also once it sleeps
    EXPECT_EQ(count(ContactType::CollisionStay, cube, floor), 1);

    // The cube may be asleep by now, and the impulse has to lift it all the same. The exit must be
    // the only event of its step.
    physics.addImpulse(cube, {0, 8, 0});
    int exitAfter = stepsUntil(ContactType::CollisionExit, cube, floor, 20);
    EXPECT_GT(exitAfter, 0);
    EXPECT_EQ(physics.contacts().size(), 1u);
}

// The ways a contact can end without the bodies moving apart. `end` runs between two steps and
// gets both ids, though most cases need only the cube's.
struct EndCase {
    const char* name;
    void (*end)(PhysicsWorld&, BodyId cube, BodyId floor);
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ContactEnd : public PhysicsFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnd, ExitComesWithTheNextStep) {
    BodyId cube = box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic, 0, 5);
    steps(3);
    ASSERT_EQ(count(ContactType::CollisionStay, cube, floor), 1);
    GetParam().end(physics, cube, floor);
    EXPECT_EQ(count(ContactType::CollisionStay, cube, floor), 1) << "events of the last step stay readable";
    physics.step(kStep);
    ASSERT_EQ(physics.contacts().size(), 1u);
    const ContactEvent& e = physics.contacts().front();
    EXPECT_EQ(e.type, ContactType::CollisionExit);
    EXPECT_EQ(e.b, cube);
    // A lookup through userData() gives 0 for a destroyed body, so the event has to carry the
    // value itself.
    EXPECT_EQ(e.userB, 5u);  // still known after a destroy
    EXPECT_EQ(e.pointCount, 0);
    steps(1);
    EXPECT_TRUE(physics.contacts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactEnd,
    ::testing::Values(EndCase{"Destroyed", [](PhysicsWorld& w, BodyId c, BodyId) { w.destroyBody(c); }},
                      EndCase{"Disabled", [](PhysicsWorld& w, BodyId c, BodyId) { w.setEnabled(c, false); }},
                      EndCase{"LayerStopsColliding",
                              [](PhysicsWorld& w, BodyId c, BodyId) {
                                  // The cube starts on the floor's layer, so both calls are
                                  // needed: one parts layers 0 and 5, the other moves the cube
                                  // across.
                                  w.setLayerCollision(0, 5, false);
                                  w.setLayer(c, 5);
                              }},
                      EndCase{"Ignored",
                              [](PhysicsWorld& w, BodyId c, BodyId f) { w.setIgnoreCollision(c, f, true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The new cube has the old one's slot and place, but a different id. Pairs matched by slot alone
// would look like one unbroken contact and give a stay.
TEST_F(Contacts, DestroyedBodysSlotReusedBeforeTheStepStillGivesExitThenEnter) {
    BodyId cube = box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
    steps(3);
    physics.destroyBody(cube);
    BodyId next = box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
    ASSERT_EQ(next.index, cube.index);
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionExit, cube, floor), 1);
    EXPECT_EQ(count(ContactType::CollisionEnter, next, floor), 1);
}

// The gate spans x = 2.5 to 3.5 and the character walks up to 6 m in steps of 0.1 m, so it passes
// right through. Collecting the events of all 60 steps also proves that nothing repeats in
// between.
TEST_F(Contacts, CharacterPassingThroughATriggerEntersThenExits) {
    BodyId gate = trigger({3, 1, 0}, {0.5f, 1, 2}, 77);
    BodyId c = character({0, 0.02f, 0});
    std::vector<ContactType> seen;
    for (int i = 0; i < 60; ++i) {
        // The move comes before the step, so that the step's events reflect the new position.
        physics.moveCharacter(c, {0.1f, 0, 0});
        physics.step(kStep);
        for (const ContactEvent& e : physics.contacts()) {
            EXPECT_TRUE((e.a == gate && e.b == c) || (e.a == c && e.b == gate));
            seen.push_back(e.type);
        }
    }
    EXPECT_EQ(seen, (std::vector<ContactType>{ContactType::TriggerEnter, ContactType::TriggerExit}));
    EXPECT_GT(physics.pose(c).position.x, 4.0f);  // the trigger did not stop it
}

TEST_F(Contacts, TriggerSeesDynamicBodiesButNotStaticOnes) {
    BodyId volume = trigger({0, 1, 0}, {2, 1, 2});  // overlaps the floor and a static wall
    box({2, 1, 0}, {0.5f, 1, 2});
    BodyId cube = box({0, 4, 0}, {0.25f, 0.25f, 0.25f}, MotionType::Dynamic);
    // The cube's bottom falls 1.75 m to the volume's top at y = 2, which takes about 30 steps.
    int entered = stepsUntil(ContactType::TriggerEnter, volume, cube, 100);
    EXPECT_GT(entered, 0);
    EXPECT_EQ(physics.contacts().size(), 1u);
    // By now the cube rests on the floor inside the volume and that pair gives stays, so the list
    // is searched for the volume instead of being expected empty.
    steps(50);
    for (const ContactEvent& e : physics.contacts())
        EXPECT_FALSE(e.a == volume || e.b == volume) << "no trigger stay events";
}

TEST_F(Contacts, CarriedKinematicBoxTouchingAWallReportsTheContact) {
    BodyId wall = box({2, 1, 0}, {0.5f, 1, 2});
    BodyId carried = box({0, 1, 0}, {0.25f, 0.25f, 0.25f}, MotionType::Kinematic);
    BodyId c = character({-2, 0.02f, 0});
    steps(1);
    EXPECT_TRUE(physics.contacts().empty());  // the character's own contact with the floor is not reported
    // The box's right face comes to x = 1.55, 5 cm into the wall, whose near face is at 1.5.
    // Neither body is dynamic: the pair is reported because bodies report contacts by default.
    physics.setPose(carried, {1.3f, 1, 0}, Quat::identity());
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionEnter, carried, wall), 1);
    physics.setPose(carried, {0, 1, 0}, Quat::identity());
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionExit, carried, wall), 1);
    physics.setPose(carried, {-2, 1, 0}, Quat::identity());  // into the character's capsule
    physics.step(kStep);
    EXPECT_EQ(count(ContactType::CollisionEnter, carried, c), 1);
}

}  // namespace
}  // namespace physics_test

// Chicks: the pop-up, following the player at walking or sprinting speed, standing still close
// by, turning, falling, and being switched off for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "game/Chick.h"
#include "game/GameLayers.h"
#include "host/animation/AnimatorController.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/World.h"

namespace {

using game_test::flatDistance;
using game_test::kDt;
using host::Vec3;

// Up to kStop the chick stands, between kStop and kRun it walks, and from kRun on it sprints.
constexpr float kStop = 1.0f, kRun = 3.0f, kWalk = 2.0f, kSprint = 6.0f;

class ChickTest : public game_test::PlayerFixture {
protected:
    // A chick from the shipped template, following `target`, with known distances and speeds.
    Chick* spawnChick(Vec3 position) {
        host::GameObject* go = spawn("templates/chick.json", position);
        auto* chick = go->getComponent<Chick>();
        // Set before any frame has run, because the chick already takes its first step in the
        // frame that initialises it.
        game_test::setField(*chick, "_stopDistance", kStop);
        game_test::setField(*chick, "_runDistance", kRun);
        game_test::setField(*chick, "_walkSpeed", kWalk);
        game_test::setField(*chick, "_sprintSpeed", kSprint);
        chick->setPlayerTransform(&target->transform());
        return chick;
    }
    bool walking(Chick* c) { return c->getComponent<host::AnimatorController>()->getBool("isWalking"); }

    // A bare object takes the player's place, so a test sets the distance by moving it and nothing
    // else does.
    host::GameObject* target = make("Player stand-in");
};

// Distance to the player -> horizontal move of one frame.
TEST_F(ChickTest, StandsWalksOrSprintsByItsDistanceToThePlayer) {
    struct Case {
        float distance;
        float speed;  // 0: stands still
    };
    // Both limits are hit exactly: at 1.0 the chick still stands, at 2.99 it walks and at 3.0 it
    // already sprints.
    const Case cases[] = {{0.5f, 0}, {kStop, 0}, {1.5f, kWalk}, {kRun - 0.01f, kWalk}, {kRun, kSprint}, {6, kSprint}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        // If height counted, the 0.5 case would measure about 1.37, pass kStop and make the chick
        // walk.
        target->transform().setPosition({0, 1.3f, 0});  // the height does not count
        // The factors 0.6 and 0.8 form a unit direction, so the flat distance equals c.distance:
        // 1.5 gives the offset (0.9, 1.2), whose length is 1.5.
        Chick* chick = spawnChick({c.distance * 0.6f, 0.02f, c.distance * 0.8f});
        const Vec3 before = chick->transform().position();
        frames(1);  // initialises and takes its first step
        const Vec3 step = chick->transform().position() - before;
        // The length includes the vertical part, so sinking or hopping during the step would fail
        // here as well.
        EXPECT_NEAR(step.magnitude(), c.speed * kDt, 1e-4f);
        // A chick that stands has a step of no length, which has no direction to compare.
        if (c.speed > 0) {
            EXPECT_NEAR(Vec3::dot(step.normalized(), Vec3{-0.6f, 0, -0.8f}), 1.0f, 1e-4f);
        }
        EXPECT_EQ(walking(chick), c.speed > 0);
        // The fixture's world outlives the loop pass, so this chick must go before the next one is
        // placed near the same spot.
        world().destroyImmediate(&chick->gameObject());
    }
}

TEST_F(ChickTest, StartsWalkingOnceThePlayerMovesAwayAndSprintsWhenFarBehind) {
    Chick* chick = spawnChick({0, 0.02f, 0});
    target->transform().setPosition({0, 0, 0.5f});
    frames(20);
    EXPECT_FALSE(walking(chick));
    EXPECT_NEAR(flatDistance(chick->transform().position(), {0, 0, 0}), 0.0f, 1e-5f);
    // Keeps turning towards the player while it stands.
    EXPECT_GT(Vec3::dot(chick->transform().forward(), {0, 0, 1}), 0.99f);

    // Ten units is far beyond kRun, so the chick goes from standing to sprinting with no walk in
    // between.
    target->transform().setPosition({0, 0, 10});
    frames(1);
    EXPECT_TRUE(walking(chick));
    float z = chick->transform().position().z;
    frames(1);
    EXPECT_NEAR(chick->transform().position().z - z, kSprint * kDt, 1e-4f);
    // Catches up, walks the last stretch, and stops within the stop distance.
    std::vector<float> steps;
    for (int i = 0; i < 240; ++i) {
        z = chick->transform().position().z;
        frames(1);
        steps.push_back(chick->transform().position().z - z);
    }
    // One frame at walking pace is enough to show that the sprint ends before the stop: the chick
    // has to cross the band from 3 down to 1.
    EXPECT_NE(std::find_if(steps.begin(), steps.end(), [](float s) { return std::abs(s - kWalk * kDt) < 1e-4f; }),
              steps.end());
    EXPECT_FALSE(walking(chick));
    const float left = flatDistance(chick->transform().position(), target->transform().position());
    EXPECT_LE(left, kStop);
    // The last step began farther away than kStop and was a walking one, so the chick can end at
    // most kWalk * kDt inside the limit. The extra 1e-4 absorbs rounding.
    EXPECT_GT(left, kStop - kWalk * kDt - 1e-4f);
}

TEST_F(ChickTest, AtThePlayersPositionItNeitherMovesNorFailsAndLooksAlongTheDefault) {
    target->transform().setPosition({1, 0, 1});
    Chick* chick = spawnChick({1, 0.02f, 1});
    // Starts turned by 90 degrees, so that ending at the identity rotation proves a turn; the
    // direction to the player has no length here.
    chick->transform().setEulerAngles({0, 90, 0});
    frames(60);
    EXPECT_NEAR(flatDistance(chick->transform().position(), {1, 0, 1}), 0.0f, 1e-5f);
    EXPECT_LT(host::Quat::angle(chick->transform().rotation(), host::Quat::identity()), 1.0f);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(ChickTest, PopsUpToItsEndScaleThenSettlesAtOne) {
    Chick* chick = spawnChick({0, 0.02f, 0});
    const float end = 1.4f, half = 0.2f;
    // Replaced before the first frame, so the pop-up runs with these values.
    game_test::setField(*chick, "_animEndValue", end);
    game_test::setField(*chick, "_animDuration", half);
    float top = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // The scale is sampled once per frame, so the check below needs a frame that ends on the
        // peak itself.
        top = std::max(top, chick->transform().localScale().x);
    }
    EXPECT_NEAR(top, end, 1e-4f);
    EXPECT_EQ(chick->transform().localScale(), Vec3::one());
}

TEST_F(ChickTest, FallsOffALedgeWhileHeadingForThePlayer) {
    box("Ledge", {0, 1, 0}, {2, 2, 2})->setLayer(GameLayers::Ground);  // top at y = 2, edges at |x| = 1
    target->transform().setPosition({6, 0, 0});
    // Starts just above the ledge, 0.5 from its edge and 5.5 from the target, so it sprints off
    // the side.
    Chick* chick = spawnChick({0.5f, 2.02f, 0});
    frames(120);
    const Vec3 p = chick->transform().position();
    EXPECT_NEAR(p.y, 0.0f, 0.06f);
    // Past x = 4 the chick is well clear of the ledge and has kept following; stopping within
    // kStop of the target means x is about 5.
    EXPECT_GT(p.x, 4.0f);
    EXPECT_TRUE(chick->isGrounded());
    // Landing must clear the falling speed, not just halt the movement.
    EXPECT_EQ(chick->velocity().y, 0.0f);
}

// Sees trigger volumes entered by anything.
class TriggerLog : public host::Behaviour {
public:
    std::vector<std::string> entered;

protected:
    void onTriggerEnter(host::Collider& other) override { entered.push_back(other.gameObject().name()); }
};

TEST_F(ChickTest, ADisabledChickNoLongerMovesTurnsOrTriggers) {
    target->transform().setPosition({0, 0, 5});
    Chick* chick = spawnChick({0, 0.02f, 0});
    frames(10);
    ASSERT_TRUE(walking(chick));
    chick->_disableChick();
    EXPECT_FALSE(chick->canMove());
    // The gate on movement closes at once, while the components are looked up only after a further
    // frame.
    frames(1);
    EXPECT_EQ(chick->getComponent<host::CharacterController>(), nullptr);
    EXPECT_EQ(chick->getComponent<host::CapsuleCollider>(), nullptr);
    EXPECT_EQ(chick->getComponent<host::Rigidbody>(), nullptr);
    EXPECT_EQ(chick->tag(), "Chick");  // the gate changes the tag, not the chick
    EXPECT_TRUE(walking(chick));       // the animator keeps its last state

    const Vec3 p = chick->transform().position();
    const host::Quat r = chick->transform().rotation();
    // The target jumps to the other side, beyond kRun, so a chick that was still active would both
    // turn and sprint.
    target->transform().setPosition({-5, 0, -5});
    // The zone is put around the chick where it stands, so a collider left on it would be reported
    // without any movement.
    host::GameObject* zone = box("Zone", p + Vec3{0, 0.25f, 0}, {1, 1, 1});
    zone->getComponent<host::Collider>()->setIsTrigger(true);
    auto* seen = zone->addComponent<TriggerLog>();
    frames(30);
    EXPECT_EQ(chick->transform().position(), p);
    EXPECT_EQ(chick->transform().rotation(), r);
    EXPECT_TRUE(seen->entered.empty());
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

}  // namespace

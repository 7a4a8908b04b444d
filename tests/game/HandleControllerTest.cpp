// Picking up by aiming, the aiming timer and its indicator, carrying and dropping.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerFixture.h"
#include "game/BaseHandlableObject.h"
#include "game/FillImage.h"
#include "host/physics/components/CharacterController.h"
#include "host/ui/UIImage.h"
#include "game/GameLayers.h"
#include "game/HandableCube.h"
#include "game/HandleController.h"
#include "game/Player.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/World.h"

namespace {

using game_test::kDt;
using host::Vec3;

constexpr float kTarget = 0.6f;   // aiming seconds of the shipped player
constexpr float kMotion = 0.25f;  // pick-up seconds of the shipped player

class HandleControllerTest : public game_test::PlayerFixture {
protected:
    void SetUp() override {
        player = spawnPlayer({0, 0.02f, 0});
        ASSERT_NE(player, nullptr);
        player->transform().setForward({1, 0, 0});
        handle = player->getComponent<HandleController>();
        timer = &player->transform().find("Handle Timer")->gameObject();
        fill = timer->transform().find("Fill")->gameObject().getComponent<FillImage>();
        holdPoint = player->transform().find("Handle Point");
        cube = spawn("templates/cube.json", {1.0f, 0.4f, 0});
    }
    host::Rigidbody* body(host::GameObject* go) { return go->getComponent<host::Rigidbody>(); }
    // Aims at the cube until it is picked up and the pick-up motion has ended.
    void carry() {
        for (int i = 0; i < 120 && !handle->handledObject(); ++i) frames(1);
        ASSERT_EQ(handle->handledObject(), &cube->transform());
        frames(int(std::ceil(kMotion / kDt)) + 2);
    }

    Player* player = nullptr;
    HandleController* handle = nullptr;
    host::GameObject* timer = nullptr;
    FillImage* fill = nullptr;
    host::Transform* holdPoint = nullptr;
    host::GameObject* cube = nullptr;
};

TEST_F(HandleControllerTest, AimingCountsFromTheFrameAfterTheCandidateIsSeenPausesAndResets) {
    frames(1);
    EXPECT_EQ(handle->preHandledObject(), &cube->transform());
    EXPECT_EQ(handle->elapsedHandleTime(), 0.0f);
    EXPECT_FALSE(timer->activeSelf());

    frames(9);
    EXPECT_NEAR(handle->elapsedHandleTime(), 9 * kDt, 1e-5f);
    EXPECT_TRUE(timer->activeSelf());
    EXPECT_NEAR(fill->fillAmount(), 9 * kDt / kTarget, 1e-5f);
    // Drawn by the host's filled image by the player: a radial fill of the same amount.
    const host::UIImage* drawn = fill->getComponent<host::UIImage>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->type(), host::ImageType::Filled);
    EXPECT_EQ(drawn->fillMethod(), host::FillMethod::Radial360);
    EXPECT_NEAR(drawn->fillAmount(), fill->fillAmount(), 1e-6f);

    // Another grabbable object in front of the candidate: the count pauses, the candidate stays.
    host::GameObject* other = box("Other", {0.5f, 0.42f, 0}, {0.2f, 0.2f, 0.2f}, "HandableObject");
    other->setLayer(GameLayers::Handable);
    other->addComponent<HandableCube>();
    frames(5);
    EXPECT_EQ(handle->preHandledObject(), &cube->transform());
    EXPECT_NEAR(handle->elapsedHandleTime(), 9 * kDt, 1e-5f);
    EXPECT_TRUE(timer->activeSelf());
    EXPECT_NEAR(fill->fillAmount(), 9 * kDt / kTarget, 1e-5f);

    world().destroyImmediate(other);
    frames(3);
    EXPECT_NEAR(handle->elapsedHandleTime(), 12 * kDt, 1e-5f);

    // Looking away forgets the candidate and hides the indicator.
    player->transform().setForward({0, 0, 1});
    frames(1);
    EXPECT_EQ(handle->preHandledObject(), nullptr);
    EXPECT_EQ(handle->elapsedHandleTime(), 0.0f);
    EXPECT_FALSE(timer->activeSelf());

    // Looking back starts from zero.
    player->transform().setForward({1, 0, 0});
    frames(2);
    EXPECT_NEAR(handle->elapsedHandleTime(), kDt, 1e-5f);
    EXPECT_EQ(handle->handledObject(), nullptr);
}

TEST_F(HandleControllerTest, AimingLongEnoughPicksTheCubeUpAndCarriesItAtTheHoldPoint) {
    const int aimed = int(std::ceil(kTarget / kDt - 1e-3));
    frames(1 + aimed - 1);
    EXPECT_EQ(handle->handledObject(), nullptr);
    frames(1);
    ASSERT_EQ(handle->handledObject(), &cube->transform());
    EXPECT_EQ(handle->preHandledObject(), nullptr);
    EXPECT_EQ(handle->elapsedHandleTime(), 0.0f);
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_EQ(cube->transform().parent(), holdPoint);
    EXPECT_TRUE(body(cube)->isKinematic());
    EXPECT_FALSE(body(cube)->useGravity());
    EXPECT_EQ(cube->getComponent<BaseHandlableObject>()->connectedPlayer(), &player->transform());
    EXPECT_TRUE(player->canMove());

    frames(int(std::ceil(kMotion / kDt)) + 1);
    EXPECT_LT(Vec3::distance(cube->transform().position(), holdPoint->position()), 1e-4f);
    // Carried while the player walks on.
    stick({0, 1});
    frames(30);
    EXPECT_GT(player->transform().position().z, 1.5f);
    EXPECT_LT(Vec3::distance(cube->transform().position(), holdPoint->position()), 1e-4f);
    EXPECT_EQ(handle->handledObject(), &cube->transform());
}

TEST_F(HandleControllerTest, LiftingTheFingerDropsTheCubeAtOnceEvenDuringThePickUpMotion) {
    for (int i = 0; i < 120 && !handle->handledObject(); ++i) frames(1);
    ASSERT_EQ(handle->handledObject(), &cube->transform());
    pointerDown();
    frames(3);  // holding the finger down changes nothing
    ASSERT_EQ(handle->handledObject(), &cube->transform());
    const Vec3 midway = cube->transform().position();
    ASSERT_GT(Vec3::distance(midway, holdPoint->position()), 0.05f);

    pointerUp();
    frames(1);
    EXPECT_EQ(handle->handledObject(), nullptr);
    EXPECT_EQ(cube->transform().parent(), &level->transform());
    EXPECT_FALSE(body(cube)->isKinematic());
    EXPECT_TRUE(body(cube)->useGravity());
    EXPECT_EQ(cube->getComponent<BaseHandlableObject>()->connectedPlayer(), nullptr);
    EXPECT_LT(Vec3::distance(cube->transform().position(), midway), 1e-4f);  // the motion stopped
    player->transform().setForward({0, 0, 1});                               // else it aims at the cube again
    frames(60);
    EXPECT_NEAR(cube->transform().position().y, 0.4f, 0.03f);  // fell from where it was
    EXPECT_NEAR(cube->transform().position().x, midway.x, 0.05f);
}

TEST_F(HandleControllerTest, ACarriedCubeAtAWallBlocksThePlayerUntilItTurnsAway) {
    box("Wall", {3.3f, 1, 0}, {0.4f, 2, 6}, "Wall")->setLayer(GameLayers::Wall);
    carry();
    stick({1, 0});
    for (int i = 0; i < 120 && player->canMove(); ++i) frames(1);
    ASSERT_FALSE(player->canMove());
    const Vec3 stopped = player->transform().position();
    EXPECT_GT(stopped.x, 1.5f);
    frames(20);
    EXPECT_EQ(player->transform().position(), stopped);

    // Turning with the stick swings the cube off the wall and frees the player.
    stick({0, 1});
    frames(40);
    EXPECT_TRUE(player->canMove());
    EXPECT_GT(player->transform().position().z, stopped.z + 0.5f);
}

// The guard moves and stops its skin width short of the cube the player holds still: that
// counts as a touch, and the player is held.
TEST_F(HandleControllerTest, AGuardWalkingIntoAHeldCubeTouchesIt) {
    carry();
    host::GameObject* guard = make("Guard");
    guard->setTag("Guard");
    guard->setLayer(GameLayers::Guard);
    guard->transform().setPosition({2.6f, 1.0f, 0});
    auto* walker = guard->addComponent<host::CharacterController>();
    frames(1);
    ASSERT_TRUE(player->canMove());
    for (int i = 0; i < 90 && player->canMove(); ++i) {
        walker->move({-0.03f, 0, 0});
        frames(1);
    }
    EXPECT_FALSE(player->canMove()) << "guard at " << guard->transform().position().x << ", cube at "
                                    << cube->transform().position().x;
}

TEST_F(HandleControllerTest, ADropFreesThePlayerThatAContactHadBlocked) {
    box("Wall", {3.3f, 1, 0}, {0.4f, 2, 6}, "Wall")->setLayer(GameLayers::Wall);
    carry();
    stick({1, 0});
    for (int i = 0; i < 120 && player->canMove(); ++i) frames(1);
    ASSERT_FALSE(player->canMove());
    pointerDown();
    frames(1);
    pointerUp();
    frames(1);
    EXPECT_EQ(handle->handledObject(), nullptr);
    EXPECT_TRUE(player->canMove());
}

TEST_F(HandleControllerTest, APickUpMotionOfNoDurationPlacesTheCubeAtOnce) {
    game_test::setField(*handle, "_handleRoutineTime", 0.0f);
    for (int i = 0; i < 120 && !handle->handledObject(); ++i) frames(1);
    ASSERT_EQ(handle->handledObject(), &cube->transform());
    const Vec3 p = cube->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(Vec3::distance(p, holdPoint->position()), 1e-4f);
}

}  // namespace

// Eggs spin about the vertical from their first frame, keeping their tilt, one cycle after another.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "game/Egg.h"

namespace {

using host::Quat;
using host::Vec3;

class EggTest : public game_test::PlayerFixture {
protected:
    host::Transform* spawnEgg(float tilt, Vec3 target, float cycle) {
        host::GameObject* go = spawn("templates/egg.json", {0, 0.35f, 3});
        go->transform().setEulerAngles({0, 45, 10});  // replaced by the tilt at the first frame
        auto* egg = go->getComponent<Egg>();
        game_test::setField(*egg, "_initialXRotation", tilt);
        game_test::setField(*egg, "_targetRotation", target);
        game_test::setField(*egg, "_rotationSpeed", cycle);
        return &go->transform();
    }
};

// Yaw after some time of spinning: 120 degrees per 1 s cycle, continued cycle after cycle.
TEST_F(EggTest, SpinsByTheTargetsTurnEveryCycleAndKeepsItsTilt) {
    struct Case {
        double seconds;
        float yaw;
    };
    const Case cases[] = {{0.25, 30}, {0.5, 60}, {1.0, 120}, {1.5, 180}, {2.75, 330}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        host::Transform* egg = spawnEgg(15, {-40, 120, 0}, 1.0f);
        runFor(c.seconds);  // the spin starts and takes its first step in the first frame
        EXPECT_LT(Quat::angle(egg->rotation(), Quat::euler(15, c.yaw, 0)), 0.05f);
        world().destroyImmediate(&egg->gameObject());
    }
}

TEST_F(EggTest, ATargetEqualToTheStartDoesNotTurn) {
    host::Transform* egg = spawnEgg(20, {0, 0, 0}, 0.5f);  // x becomes the tilt: the start itself
    frames(1);
    EXPECT_LT(Quat::angle(egg->rotation(), Quat::euler(20, 0, 0)), 1e-3f);
    runFor(2.3);
    EXPECT_LT(Quat::angle(egg->rotation(), Quat::euler(20, 0, 0)), 1e-3f);
}

}  // namespace

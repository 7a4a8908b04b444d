// The axis and angle conventions levels are laid out in (docs/levels.md): the stick's y moves the
// player along +z and its x along +x; a yaw of 0 looks along +z, 90 along +x.
#include <gtest/gtest.h>

#include <cmath>

#include "GameSession.h"
#include "host/input/ScriptedInput.h"

namespace levels {
namespace {

float yawBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

TEST(Conventions, TheStickMovesAlongTheWorldAxesAndThePlayerFacesItsWay) {
    const struct {
        const char* stick;
        host::Vec2 along;  // x, z
        float yaw;
    } cases[] = {
        {"0 1", {0, 1}, 0},
        {"1 0", {1, 0}, 90},
        {"-1 0", {-1, 0}, 270},
    };
    for (const auto& c : cases) {
        GameSession game({.savedLevel = 1});
        ASSERT_TRUE(game.ok()) << game.error();
        game.step();
        const host::Vec3 start = game.player()->transform().position();
        game.input().setScript(
            *host::ScriptedInput::parse(std::string("frame 1-20 joystick ") + c.stick + "\n", "stick").script,
            game.frame());
        game.step(30);
        const host::Vec3 moved = game.player()->transform().position() - start;
        const float along = moved.x * c.along.x + moved.z * c.along.y;
        const float across = moved.x * c.along.y - moved.z * c.along.x;
        EXPECT_GT(along, 0.5f) << c.stick;
        EXPECT_LT(std::fabs(across), 0.05f) << c.stick;
        EXPECT_LT(yawBetween(game.player()->transform().rotation().eulerAngles().y, c.yaw), 3.0f) << c.stick;
    }
}

}  // namespace
}  // namespace levels

// Transform shortcuts: what each writes, where it ends, and how rotations loop.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "host/tween/TransformTweens.h"
#include "host/tween/TweenRunner.h"
#include "host/tween/Tweens.h"

using host::Ease;
using host::LoopType;
using host::Quat;
using host::Vec3;

namespace {

// Starts the transform tween shortcuts in a headless world, lets a stated time pass and reads the
// transform back. object() supplies the transform, a shortcut attaches a tween to it, and frames()
// or runFor() moves it on. Local positions and scales are compared exactly at their ends, whereas
// world positions and rotations, which go through a parent or quaternion arithmetic, are compared
// by distance or angle.
class TransformTweens : public testing_support::HeadlessWorld {
protected:
    host::Transform& object(const char* name = "Box", host::Transform* parent = nullptr) {
        return make(name, parent)->transform();
    }
    // Degrees between two rotations.
    static float apart(Quat a, Quat b) { return Quat::angle(a, b); }
};

TEST_F(TransformTweens, LocalMoveAndScaleEndExactly) {
    host::Transform& t = object();
    t.setLocalPosition({0.1f, 0.2f, 0.3f});
    // OutBack passes its target on the way, so the exact match below shows that the end value
    // itself is what stays.
    host::localMoveTo(t, {0.7f, -1.3f, 2.9f}, 0.5f).setEase(Ease::OutBack);
    host::scaleTo(t, 0.35f, 0.25f);
    runFor(0.6);
    EXPECT_EQ(t.localPosition(), (Vec3{0.7f, -1.3f, 2.9f}));
    EXPECT_EQ(t.localScale(), (Vec3{0.35f, 0.35f, 0.35f}));
}

TEST_F(TransformTweens, MoveToReachesTheWorldPositionUnderAMovedParent) {
    host::Transform& parent = object("Parent");
    parent.setPosition({10, 0, 0});
    // The parent is both shifted and turned, so writing the world target straight into the local
    // position would end somewhere else.
    parent.setLocalEulerAngles({0, 90, 0});
    host::Transform& t = object("Child", &parent);
    host::moveTo(t, {3, 4, 5}, 0.5f);
    runFor(0.25);
    EXPECT_GT(Vec3::distance(t.position(), {3, 4, 5}), 0.5f);
    runFor(0.3);
    EXPECT_LT(Vec3::distance(t.position(), {3, 4, 5}), 1e-4f);
}

TEST_F(TransformTweens, SingleAxisMovesLeaveTheOtherAxesFree) {
    host::Transform& t = object();
    t.setLocalPosition({5, 5, 5});
    // Two tweens share one position and overlap in time, so each may write only its own axis.
    host::localMoveX(t, 0.0f, 0.5f).setEase(Ease::OutExpo);
    host::localMoveY(t, 8.0f, 0.25f).setEase(Ease::InBack);
    frames(10);
    Vec3 p = t.localPosition();
    // Only z changes here. A tween that wrote back the whole vector it had seen at its start would
    // return z to 5.
    t.setLocalPosition({p.x, p.y, -2.0f});  // z is someone else's
    runFor(0.6);
    EXPECT_EQ(t.localPosition(), (Vec3{0.0f, 8.0f, -2.0f}));
}

TEST_F(TransformTweens, EndlessIncrementalSpinKeepsTheTilt) {
    // A tilted egg spinning a quarter turn per second about the vertical, for good.
    host::Transform& egg = object("Egg");
    egg.setEulerAngles({20, 0, 0});
    // Each incremental cycle goes on from where the last one ended, so 2.5 cycles of 90 degrees
    // make 225.
    host::rotateTo(egg, Vec3{20, 90, 0}, 1.0f).setEase(Ease::Linear).setLoops(-1, LoopType::Incremental);
    const struct {
        double seconds;
        float yaw;
    } samples[] = {{0.5, 45}, {1.0, 90}, {2.5, 225}, {4.0, 360}, {5.25, 472.5f}};
    double done = 0;
    for (auto s : samples) {
        // Sample times are absolute, so only the difference is run: the second sample adds 0.5 s
        // to the first.
        runFor(s.seconds - done);
        done = s.seconds;
        // Full turns drop out of the angle between rotations, so a yaw of 472.5 counts as 112.5.
        EXPECT_LT(apart(egg.rotation(), Quat::euler(20, s.yaw, 0)), 0.05f) << s.seconds;
    }
}

TEST_F(TransformTweens, RotateToTakesTheShortestPath) {
    host::Transform& t = object();
    host::localRotateTo(t, Vec3{0, 270, 0}, 1.0f).setEase(Ease::Linear);
    runFor(0.5);
    // A yaw of 270 is the same rotation as -90, and halfway along the short side is -45; the long
    // way round would be at 135.
    EXPECT_LT(apart(t.localRotation(), Quat::euler(0, -45, 0)), 0.05f);
    runFor(0.5);
    EXPECT_LT(apart(t.localRotation(), Quat::euler(0, 270, 0)), 0.01f);
}

TEST_F(TransformTweens, RotateByTurnsAllTheWayRound) {
    struct Case {
        host::Space space;
        LoopType loop;
        double seconds;
        float yaw;  // about the vertical of a tilted object's parent, or its own axis
    };
    // In the incremental case 2.75 cycles are two full turns and 270 degrees.
    const Case cases[] = {
        {host::Space::World, LoopType::Restart, 0.25, 90},
        {host::Space::World, LoopType::Restart, 0.5, 180},
        {host::Space::World, LoopType::Incremental, 2.75, 270},
        {host::Space::Self, LoopType::Restart, 0.5, 180},
    };
    for (const Case& c : cases) {
        host::Transform& t = object();
        Quat tilt = Quat::euler(30, 0, 0);
        t.setLocalRotation(tilt);
        // A full turn ends in the rotation it began with, so a tween between the two end rotations
        // alone would not move; the samples inside the cycle show that it does.
        host::rotateBy(t, {0, 360, 0}, 1.0f, c.space).setEase(Ease::Linear).setLoops(-1, c.loop);
        runFor(c.seconds);
        Quat turn = Quat::euler(0, c.yaw, 0);
        // Multiplying from the left turns the tilted object about its parent's vertical, from the
        // right about its own tilted axis.
        Quat expected = c.space == host::Space::World ? turn * tilt : tilt * turn;
        EXPECT_LT(apart(t.localRotation(), expected), 0.05f) << c.seconds;
        // The spin has no end of its own, so it is ended before the next case begins.
        host::killTweensOf(&t);
    }
}

TEST_F(TransformTweens, ShortcutsTargetTheirTransform) {
    host::Transform& t = object();
    host::Transform& other = object("Other");
    host::localMoveX(t, 4.0f, 1.0f);
    host::scaleTo(t, 2.0f, 1.0f);
    host::localMoveX(other, 4.0f, 1.0f);
    frames(10);
    // No setTarget call was made: the shortcut itself ties the tween to its transform. The count
    // covers the move and the scale of t, not the tween of the other object.
    EXPECT_EQ(host::killTweensOf(&t), 2);
    Vec3 p = t.localPosition(), s = t.localScale();
    runFor(1.0);
    EXPECT_EQ(t.localPosition(), p);
    EXPECT_EQ(t.localScale(), s);
    EXPECT_EQ(other.localPosition().x, 4.0f);
}

TEST_F(TransformTweens, DestroyedObjectEndsItsTweensQuietly) {
    host::GameObject* go = make("Popup");
    int completions = 0;
    host::Tween t = host::scaleTo(go->transform(), 0.1f, 0.5f).onComplete([&] { ++completions; });
    frames(5);
    world().destroy(go);
    // The tween would have finished after 30 frames in all, so a completion that still fired would
    // be counted here.
    frames(60);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(world().tweens().activeCount(), 0);
}

}  // namespace

// A physics world with a 20 x 20 m static floor whose top is at y = 0, stepped at 50 Hz, with its
// log captured, and a few builders for the bodies the tests place on it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "LogCapture.h"
#include "host/physics/PhysicsWorld.h"

namespace physics_test {

using namespace host;

inline constexpr float kStep = 0.02f;

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        BodyDesc d;
        d.shape = ShapeDesc::box({10, 0.5f, 10});
        d.position = {0, -0.5f, 0};
        d.userData = 1;
        floor = physics.createBody(d);
    }

    BodyId box(Vec3 position, Vec3 half, MotionType motion = MotionType::Static, int layer = 0,
               std::uint64_t user = 0) {
        BodyDesc d;
        d.shape = ShapeDesc::box(half);
        d.position = position;
        d.motion = motion;
        d.layer = layer;
        d.userData = user;
        return physics.createBody(d);
    }
    BodyId trigger(Vec3 position, Vec3 half, std::uint64_t user = 0) {
        BodyDesc d;
        d.shape = ShapeDesc::box(half);
        d.position = position;
        d.isTrigger = true;
        d.userData = user;
        return physics.createBody(d);
    }
    // A 0.5 m radius, 2 m tall capsule standing with its feet at `feet`.
    BodyId character(Vec3 feet, int layer = 0) {
        CharacterDesc d;
        d.position = feet;
        d.centre = {0, 1, 0};
        d.layer = layer;
        return physics.createCharacter(d);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) physics.step(kStep);
    }
    // Steps until an event of `type` for the pair comes; returns the number of steps, or -1.
    int stepsUntil(ContactType type, BodyId a, BodyId b, int limit) {
        for (int i = 1; i <= limit; ++i) {
            physics.step(kStep);
            if (count(type, a, b) > 0) return i;
        }
        return -1;
    }
    // Events of the last step between a and b, in either order, of one type.
    int count(ContactType type, BodyId a, BodyId b) const {
        const auto& events = physics.contacts();
        return int(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
            return e.type == type && ((e.a == a && e.b == b) || (e.a == b && e.b == a));
        }));
    }

    testing_support::LogCapture log;
    PhysicsWorld physics;
    BodyId floor;
};

}  // namespace physics_test

// The actors' skinned bodies: each template's body stands on the ground as tall as its collider,
// its legs swing in turn while it walks (through the AnimatorComponent) and it comes back to its
// rest shape when it stops; guards and chicks step out of unison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PlayerFixture.h"
#include "game/BaseHuman.h"
#include "host/animation/AnimatorController.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/physics/components/CharacterController.h"
#include "host/scene/World.h"
#include "util/AnimatorComponent.h"

namespace {

using host::Vec3;

struct BodyCase {
    const char* path;
    const char* actor;  // the object carrying the controller, below the template's root
    const char* legL;
    const char* legR;
};

const BodyCase kBodies[] = {
    {"templates/player.json", "", "Body/Leg L", "Body/Leg R"},
    {"templates/guard.json", "Guard", "Body/Leg L", "Body/Leg R"},
    {"templates/chick.json", "", "Body/Leg L", "Body/Leg R"},
};

class ActorBodies : public game_test::PlayerFixture {
protected:
    // Lowest and highest point of every skinned renderer of `actor`, in world space.
    static std::pair<float, float> heightRange(host::GameObject& actor) {
        float low = 1e9f, high = -1e9f;
        for (host::SkinnedMeshRenderer* r : actor.getComponentsInChildren<host::SkinnedMeshRenderer>()) {
            r->updateSkin();
            const host::Mat4 model = r->transform().localToWorldMatrix();
            for (const Vec3& p : r->skinnedMesh().positions) {
                const float y = model.multiplyPoint(p).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        return {low, high};
    }
    // Signed swing of a leg about its hip, degrees.
    static float legAngle(host::Transform& leg) {
        Vec3 foot = leg.localRotation() * Vec3::down();
        return std::atan2(foot.z, -foot.y) * host::kRad2Deg;
    }
};

TEST_F(ActorBodies, EachBodyStandsAsTallAsItsColliderAndWalksOnSwingingLegs) {
    for (const BodyCase& c : kBodies) {
        SCOPED_TRACE(c.path);
        host::GameObject* root = spawn(c.path, {0, 0, 0});
        ASSERT_NE(root, nullptr);
        host::GameObject* actor = *c.actor ? &root->transform().find(c.actor)->gameObject() : root;
        frames(2);
        EXPECT_EQ(log().errors(), 0) << log().dump();
        EXPECT_EQ(log().countContaining("left out"), 0) << log().dump();

        auto* controller = actor->getComponent<host::CharacterController>();
        ASSERT_NE(controller, nullptr);
        auto* wrapper = actor->getComponent<Vantor::AnimatorComponent>();
        ASSERT_NE(wrapper, nullptr);
        ASSERT_NE(wrapper->animator(), nullptr);
        // The actor's own logic switched off: the test walks the body (guards walk from the start).
        actor->getComponent<BaseHuman>()->setEnabled(false);
        wrapper->setBool("isWalking", false);
        frames(30);
        const float feet = actor->transform().position().y + controller->center().y - controller->height() * 0.5f;
        auto [low, high] = heightRange(*actor);
        EXPECT_NEAR(low, feet, 0.04f) << "the feet are on the ground";
        EXPECT_NEAR(high - low, controller->height(), 0.08f * controller->height()) << "as tall as the collider";

        host::Transform* left = actor->transform().find(c.legL);
        host::Transform* right = actor->transform().find(c.legR);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        const host::Quat leftRest = left->localRotation();
        wrapper->setBool("isWalking", true);
        float widest = 0;
        bool opposite = true;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            const float a = legAngle(*left), b = legAngle(*right);
            widest = std::max(widest, std::fabs(a));
            if (std::fabs(a) > 2 && std::fabs(b) > 2 && (a > 0) == (b > 0)) opposite = false;
        }
        EXPECT_GT(widest, 15.0f) << "the legs swing";
        EXPECT_TRUE(opposite) << "one leg goes forward while the other goes back";

        wrapper->setBool("isWalking", false);
        frames(30);
        EXPECT_LT(host::Quat::angle(left->localRotation(), leftRest), 0.01f) << "back at rest";
        world().destroyImmediate(root);
    }
}

TEST_F(ActorBodies, GuardsSideBySideStepApart) {
    host::GameObject* a = spawn("templates/guard.json", {-3, 0, 0});
    host::GameObject* b = spawn("templates/guard.json", {3, 0, 0});
    frames(20);
    host::Transform* legA = a->transform().find("Guard/Body/Leg L");
    host::Transform* legB = b->transform().find("Guard/Body/Leg L");
    EXPECT_GT(std::fabs(legAngle(*legA) - legAngle(*legB)), 1.0f);
    auto* wa = a->transform().find("Guard")->gameObject().getComponent<Vantor::AnimatorComponent>();
    auto* wb = b->transform().find("Guard")->gameObject().getComponent<Vantor::AnimatorComponent>();
    EXPECT_NE(wa->cycleOffset(), wb->cycleOffset());
    EXPECT_FLOAT_EQ(wa->animator()->getFloat("cycleOffset"), wa->cycleOffset());
}

}  // namespace

// Skinning on the CPU: a two-bone limb in known poses (the arm's vertices where the bones put
// them, the elbow blended half and half), the skin kept when nothing moved, and bodies built from
// parts that ride their bones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/graphics/SkinnedMeshRenderer.h"

namespace {

using namespace host;

void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// An arm hanging down -y from a shoulder at the renderer's origin: the upper bone at the
// shoulder, the lower bone at the elbow one unit down. Vertices 0, 1 follow the upper bone,
// 3, 4 the lower one, and the elbow's vertices 2 and 5 both half and half.
class TwoBoneLimb : public testing_support::HeadlessWorld {
protected:
    TwoBoneLimb() {
        character = make("Character");
        character->transform().setPosition({3, 0, 5});
        character->transform().setEulerAngles({0, 30, 0});
        renderer = character->addComponent<SkinnedMeshRenderer>();
        upper = &make("Upper", &character->transform())->transform();
        lower = &make("Lower", upper)->transform();
        lower->setLocalPosition({0, -1, 0});

        auto mesh = std::make_shared<MeshData>();
        mesh->positions = {{0, 0, 0}, {0.2f, -0.5f, 0}, {0, -1, 0}, {0.2f, -1.5f, 0}, {0, -2, 0}, {0, -1, 0.2f}};
        mesh->normals.assign(6, {1, 0, 0});
        mesh->indices = {0, 1, 2, 2, 3, 4, 1, 5, 3};
        renderer->setSharedMesh(mesh);
        renderer->bones() = {upper, lower};
        BoneWeight onUpper, onLower, elbow;
        onLower.bones = {1, 0, 0, 0};
        elbow.bones = {0, 1, 0, 0};
        elbow.weights = {0.5f, 0.5f, 0, 0};
        renderer->boneWeights() = {onUpper, onUpper, elbow, onLower, onLower, elbow};
        renderer->bindCurrentPose();
    }

    // A second renderer on its own object beside the bones (a second material over the same
    // skeleton), bound in the current pose.
    SkinnedMeshRenderer* addRendererBesideTheBones() {
        GameObject* trim = make("Trim", &character->transform());
        auto* second = trim->addComponent<SkinnedMeshRenderer>();
        second->setSharedMesh(renderer->sharedMesh());
        second->bones() = {upper, lower};
        second->boneWeights() = renderer->boneWeights();
        second->bindCurrentPose();
        return second;
    }

    GameObject* character = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    Transform* upper = nullptr;
    Transform* lower = nullptr;
};

struct LimbPose {
    const char* name;
    Vec3 shoulder;  // Euler degrees of the upper bone
    Vec3 elbow;     // of the lower bone
    Vec3 expected[6];
};

// Worked by hand: a quarter turn about x takes (0, -1, 0) to (0, 0, -1); about z, to (1, 0, 0).
const LimbPose kPoses[] = {
    {"AtRest",
     {0, 0, 0},
     {0, 0, 0},
     {{0, 0, 0}, {0.2f, -0.5f, 0}, {0, -1, 0}, {0.2f, -1.5f, 0}, {0, -2, 0}, {0, -1, 0.2f}}},
    // The forearm folds back; the elbow vertex off the joint blends (0, -1, 0.2) and (0, -1.2, 0).
    {"ElbowBentAQuarterTurn",
     {0, 0, 0},
     {90, 0, 0},
     {{0, 0, 0}, {0.2f, -0.5f, 0}, {0, -1, 0}, {0.2f, -1, -0.5f}, {0, -1, -1}, {0, -1.1f, 0.1f}}},
    // The whole arm raised sideways to +x, straight.
    {"ShoulderRaisedAQuarterTurn",
     {0, 0, 90},
     {0, 0, 0},
     {{0, 0, 0}, {0.5f, 0.2f, 0}, {1, 0, 0}, {1.5f, 0.2f, 0}, {2, 0, 0}, {1, 0, 0.2f}}},
};

TEST_F(TwoBoneLimb, KnownPosesPutTheVerticesWhereTheBonesAre) {
    for (const LimbPose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        upper->setLocalEulerAngles(pose.shoulder);
        lower->setLocalEulerAngles(pose.elbow);
        MeshData baked;
        renderer->bakeMesh(baked);
        renderer->updateSkin();
        const MeshData& drawn = renderer->skinnedMesh();
        ASSERT_EQ(baked.positions.size(), 6u);
        ASSERT_EQ(drawn.positions.size(), 6u);
        for (std::size_t v = 0; v < 6; ++v) {
            expectNear(baked.positions[v], pose.expected[v], "baked vertex " + std::to_string(v));
            expectNear(drawn.positions[v], pose.expected[v], "drawn vertex " + std::to_string(v));
            EXPECT_NEAR(drawn.normals[v].magnitude(), 1.0f, 1e-4f);
        }
        EXPECT_EQ(drawn.indices, renderer->sharedMesh()->indices);
    }
}

TEST_F(TwoBoneLimb, AnUnchangedPoseIsNotSkinnedAgain) {
    EXPECT_TRUE(renderer->updateSkin()) << "the first pose is always skinned";
    const auto version = renderer->skinVersion();
    EXPECT_FALSE(renderer->updateSkin());
    // The whole character walking and turning leaves its pose as it was, to the bit.
    character->transform().setPosition({-40, 2, 17.3f});
    character->transform().setEulerAngles({0, 211, 0});
    EXPECT_FALSE(renderer->updateSkin());
    EXPECT_EQ(renderer->skinVersion(), version);

    lower->setLocalEulerAngles({90, 0, 0});
    EXPECT_TRUE(renderer->updateSkin());
    EXPECT_GT(renderer->skinVersion(), version);
    expectNear(renderer->skinnedMesh().positions[4], {0, -1, -1}, "forearm tip");
    expectNear(renderer->skinnedMesh().positions[1], {0.2f, -0.5f, 0}, "upper arm");
}

TEST_F(TwoBoneLimb, ADestroyedBoneHoldsItsBindPose) {
    lower->setLocalEulerAngles({90, 0, 0});
    world().destroyImmediate(&lower->gameObject());
    renderer->updateSkin();
    expectNear(renderer->skinnedMesh().positions[4], {0, -2, 0}, "forearm tip");
}

// Destroyed after it was skinned, the bone's vertices go back to where its bind pose has them.
TEST_F(TwoBoneLimb, ABoneDestroyedAfterASkinLeavesItsBindPose) {
    lower->setLocalEulerAngles({90, 0, 0});
    ASSERT_TRUE(renderer->updateSkin());
    expectNear(renderer->skinnedMesh().positions[4], {0, -1, -1}, "forearm tip bent");
    world().destroyImmediate(&lower->gameObject());
    EXPECT_TRUE(renderer->updateSkin());
    expectNear(renderer->skinnedMesh().positions[4], {0, -2, 0}, "forearm tip at rest");
    expectNear(renderer->skinnedMesh().positions[1], {0.2f, -0.5f, 0}, "upper arm");
}

// A renderer on its own object beside the bones (a second material over the same skeleton) sees
// the same pose as one on the bones' parent.
TEST_F(TwoBoneLimb, ARendererBesideTheBonesSeesTheSamePose) {
    SkinnedMeshRenderer* second = addRendererBesideTheBones();
    lower->setLocalEulerAngles({90, 0, 0});
    renderer->updateSkin();
    second->updateSkin();
    for (std::size_t v = 0; v < 6; ++v)
        expectNear(second->skinnedMesh().positions[v], renderer->skinnedMesh().positions[v],
                   "vertex " + std::to_string(v));
    character->transform().setPosition({9, 0, 9});
    EXPECT_FALSE(second->updateSkin()) << "moving the character does not skin a sibling renderer again";
}

// A skinned pose is kept while nothing it is worked out from changed; each case changes one such
// thing after the first skin (of the limb's renderer, or of a second renderer beside the bones)
// and expects the drawn pose to follow, as the baked one does, or to be kept when the change left
// every bone where it was.
struct PoseChange {
    const char* name;
    bool besideRenderer;  // the second renderer, on its own object beside the bones
    bool skinnedAgain;
    void (*change)(Transform& character, Transform& trim, Transform& upper, Transform& lower);
};

const PoseChange kPoseChanges[] = {
    // The lower bone's own values are untouched: it follows its parent.
    {"ParentOfADeeperBoneTurns", false, true,
     [](Transform&, Transform&, Transform& upper, Transform&) {
         upper.setLocalEulerAngles({0, 0, 90});
     }},
    {"BoneSetToTheValuesItHas", false, false,
     [](Transform&, Transform&, Transform& upper, Transform&) {
         upper.setLocalRotation(upper.localRotation());
         upper.setLocalPosition(upper.localPosition());
     }},
    // Its local values kept, the lower bone now hangs from the character, not the turned arm.
    {"BoneMovedToAnotherParent", false, true,
     [](Transform& character, Transform&, Transform&, Transform& lower) { lower.setParent(&character, false); }},
    {"CharacterWalksAway", true, false,
     [](Transform& character, Transform&, Transform&, Transform&) {
         character.setPosition({7, 0, -3});
     }},
    // The bones stay, but the renderer they were posed beside moves off their parent.
    {"RendererBesideTheBonesMoves", true, true,
     [](Transform&, Transform& trim, Transform&, Transform&) {
         trim.setLocalPosition({0, 0.5f, 0});
     }},
    {"RendererBesideTheBonesTurns", true, true,
     [](Transform&, Transform& trim, Transform&, Transform&) {
         trim.setLocalEulerAngles({0, 90, 0});
     }},
    {"UpperBoneBesideTheRendererTurns", true, true,
     [](Transform&, Transform&, Transform& upper, Transform&) {
         upper.setLocalEulerAngles({90, 0, 0});
     }},
};

TEST_F(TwoBoneLimb, ThePoseFollowsEveryChangeItDependsOn) {
    for (const PoseChange& c : kPoseChanges) {
        SCOPED_TRACE(c.name);
        upper->setLocalEulerAngles({0, 0, 45});
        lower->setParent(upper, false);
        lower->setLocalPosition({0, -1, 0});
        lower->setLocalRotation(Quat::identity());
        SkinnedMeshRenderer* second = addRendererBesideTheBones();
        GameObject* trim = &second->gameObject();
        renderer->bindCurrentPose();  // bound afresh, so its first skin comes next
        SkinnedMeshRenderer* r = c.besideRenderer ? second : renderer;
        ASSERT_TRUE(r->updateSkin());
        const MeshData before = r->skinnedMesh();

        c.change(character->transform(), trim->transform(), *upper, *lower);
        EXPECT_EQ(r->updateSkin(), c.skinnedAgain);
        MeshData baked;
        r->bakeMesh(baked);
        bool moved = false;
        for (std::size_t v = 0; v < 6; ++v) {
            expectNear(r->skinnedMesh().positions[v], baked.positions[v], "vertex " + std::to_string(v));
            expectNear(r->skinnedMesh().normals[v], baked.normals[v], "normal " + std::to_string(v));
            moved = moved || (r->skinnedMesh().positions[v] - before.positions[v]).magnitude() > 1e-3f;
        }
        EXPECT_EQ(moved, c.skinnedAgain);
        EXPECT_FALSE(r->updateSkin()) << "nothing changed since";
        world().destroyImmediate(trim);
    }
}

class PartsBody : public testing_support::HeadlessWorld {};

TEST_F(PartsBody, PartsRideTheirBonesAndUnknownShapesAreLeftOut) {
    GameObject* body = make("Body");
    Transform* leg = &make("Leg", &body->transform())->transform();
    leg->setLocalPosition({0.2f, -0.5f, 0});
    auto* r = body->addComponent<SkinnedMeshRenderer>();
    r->bones() = {&body->transform(), leg};
    // A unit cube on the body, a leg one unit long hanging from the hip, and a shape nobody knows.
    r->_parts = {{0, "Cube", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 12},
                 {1, "Cube", {0, -0.5f, 0}, {0, 0, 0}, {0.2f, 1, 0.2f}, 12},
                 {1, "Teapot", {}, {}, {1, 1, 1}, 12},
                 {7, "Cube", {}, {}, {1, 1, 1}, 12}};
    r->buildFromParts();
    const std::string leftOut = "[SkinnedMeshRenderer::buildFromParts] 'Body': a part was left out ";
    EXPECT_EQ(log().count(LogLevel::Warning, leftOut + "(shape 'Teapot')"), 1) << log().dump();
    EXPECT_EQ(log().count(LogLevel::Warning, leftOut + "(bone 7 of 2)"), 1) << log().dump();
    ASSERT_NE(r->sharedMesh(), nullptr);
    ASSERT_EQ(r->sharedMesh()->positions.size(), 48u);
    Bounds legBox{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (std::size_t v = 24; v < 48; ++v) {
        legBox.min = Vec3::min(legBox.min, r->sharedMesh()->positions[v]);
        legBox.max = Vec3::max(legBox.max, r->sharedMesh()->positions[v]);
    }
    expectNear(legBox.min, {0.1f, -1.5f, -0.1f}, "leg box min");
    expectNear(legBox.max, {0.3f, -0.5f, 0.1f}, "leg box max");

    // Swung forward a quarter turn about the hip: the foot ends one unit in front of the hip,
    // while the body's cube stays where it was.
    leg->setLocalEulerAngles({-90, 0, 0});
    r->updateSkin();
    const MeshData& posed = r->skinnedMesh();
    float front = -1e9f;
    for (std::size_t v = 24; v < 48; ++v) front = std::max(front, posed.positions[v].z);
    EXPECT_NEAR(front, 1.0f, 1e-4f);
    for (std::size_t v = 0; v < 24; ++v) expectNear(posed.positions[v], r->sharedMesh()->positions[v], "body");
}

// Bodies built from the same parts over the same rest poses skin from one rest mesh; each still
// poses its own vertices and reports its own left-out parts.
TEST_F(PartsBody, BodiesOfOneKindShareOneRestMesh) {
    auto makeBody = [&](const char* name, float legX) {
        GameObject* body = make(name);
        Transform* leg = &make("Leg", &body->transform())->transform();
        leg->setLocalPosition({legX, -0.5f, 0});
        auto* r = body->addComponent<SkinnedMeshRenderer>();
        r->bones() = {&body->transform(), leg};
        r->_parts = {{0, "Cube", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 12},
                     {1, "Cube", {0, -0.5f, 0}, {0, 0, 0}, {0.2f, 1, 0.2f}, 12},
                     {1, "Teapot", {}, {}, {1, 1, 1}, 12}};
        r->buildFromParts();
        return std::pair{r, leg};
    };
    auto [first, firstLeg] = makeBody("First", 0.2f);
    auto [second, secondLeg] = makeBody("Second", 0.2f);
    auto [other, otherLeg] = makeBody("Other", 0.25f);  // the leg hangs elsewhere at rest
    ASSERT_NE(first->sharedMesh(), nullptr);
    EXPECT_EQ(first->sharedMesh(), second->sharedMesh());
    EXPECT_NE(first->sharedMesh(), other->sharedMesh());
    EXPECT_EQ(second->boneWeights().size(), first->sharedMesh()->positions.size());
    EXPECT_NEAR(other->sharedMesh()->positions[24].x - first->sharedMesh()->positions[24].x, 0.05f, 1e-6f);
    const std::string leftOut = "a part was left out (shape 'Teapot')";
    EXPECT_EQ(log().count(LogLevel::Warning, "[SkinnedMeshRenderer::buildFromParts] 'Second': " + leftOut), 1)
        << log().dump();

    // One body bends its leg; the other stays at rest, and so does the mesh they share.
    const MeshData rest = *first->sharedMesh();
    firstLeg->setLocalEulerAngles({-90, 0, 0});
    first->updateSkin();
    second->updateSkin();
    for (std::size_t v = 24; v < 48; ++v) {
        expectNear(second->skinnedMesh().positions[v], rest.positions[v], "second at rest");
        expectNear(first->sharedMesh()->positions[v], rest.positions[v], "shared mesh unchanged");
    }
    float front = -1e9f;
    for (std::size_t v = 24; v < 48; ++v) front = std::max(front, first->skinnedMesh().positions[v].z);
    EXPECT_NEAR(front, 1.0f, 1e-4f);
}

}  // namespace

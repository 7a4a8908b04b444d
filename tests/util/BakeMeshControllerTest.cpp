// Linear-blend skinning of a known pose, and the baker that keeps a mesh collider on the pose
// while the renderer's shared mesh keeps its rest shape.
#include <gtest/gtest.h>

#include <memory>

#include "HeadlessWorld.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "util/BakeMeshController.h"

namespace util_tests {
namespace {

using host::Vec3;

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A 2 x 2 floor quad around the origin, its -x edge on bone 0 and its +x edge on bone 1, and a
// vertex in the middle shared half and half.
class SkinnedFixture : public testing_support::HeadlessWorld {
protected:
    SkinnedFixture() {
        _root = make("Character");
        _root->transform().setPosition({0, 0, 5});
        _model = make("Model", &_root->transform());
        for (int i = 0; i < 2; ++i) {
            _bones[i] = &make(i == 0 ? "Left" : "Right", &_root->transform())->transform();
            _bones[i]->setLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
        }
        auto mesh = std::make_shared<host::MeshData>();
        mesh->positions = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}, {0, 0, 0}};
        mesh->normals.assign(5, {0, 1, 0});
        mesh->indices = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
        _shared = mesh;
        _renderer = _model->addComponent<host::SkinnedMeshRenderer>();
        _renderer->setSharedMesh(mesh);
        _renderer->bones() = {_bones[0], _bones[1]};
        host::BoneWeight left, right, half;
        right.bones = {1, 0, 0, 0};
        half.bones = {0, 1, 0, 0};
        half.weights = {0.5f, 0.5f, 0, 0};
        _renderer->boneWeights() = {left, left, right, right, half};
        _renderer->bindCurrentPose();
    }

    host::GameObject* _root = nullptr;
    host::GameObject* _model = nullptr;
    host::Transform* _bones[2] = {};
    std::shared_ptr<const host::MeshData> _shared;
    host::SkinnedMeshRenderer* _renderer = nullptr;
};

using SkinningTest = SkinnedFixture;

TEST_F(SkinningTest, TheRestPoseGivesTheMeshBack) {
    host::MeshData baked;
    _renderer->bakeMesh(baked);
    ASSERT_EQ(baked.positions.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) expectNear(baked.positions[i], _shared->positions[i]);
    EXPECT_EQ(baked.indices, _shared->indices);
}

TEST_F(SkinningTest, AKnownPoseBlendsByWeight) {
    _bones[1]->setLocalPosition({1, 2, 0});      // lift the right bone by 2
    _bones[0]->setLocalEulerAngles({0, 0, 90});  // roll the left bone a quarter turn about z
    host::MeshData baked;
    _renderer->bakeMesh(baked);
    expectNear(baked.positions[2], {1, 2, -1});
    expectNear(baked.positions[3], {1, 2, 1});
    // Left bone at (-1, 0, 0): the offset (0, 0, +-1) along z is on the axis and stays.
    expectNear(baked.positions[0], {-1, 0, -1});
    // The middle vertex: offset (1, 0, 0) from the left bone rolls to (0, 1, 0) -> (-1, 1, 0);
    // from the right bone it rides up to (0, 2, 0). Half and half: (-0.5, 1.5, 0).
    expectNear(baked.positions[4], {-0.5f, 1.5f, 0});
    expectNear(baked.normals[2], {0, 1, 0});
    expectNear(baked.normals[0], {-1, 0, 0});
    // The whole character moving moves nothing in its own space.
    _root->transform().setPosition({7, 7, 7});
    host::MeshData again;
    _renderer->bakeMesh(again);
    expectNear(again.positions[4], baked.positions[4]);
}

TEST_F(SkinningTest, ADestroyedBoneLeavesItsVerticesAtRest) {
    world().destroyImmediate(&_bones[1]->gameObject());
    host::MeshData baked;
    _renderer->bakeMesh(baked);
    expectNear(baked.positions[3], {1, 0, 1});
}

using BakeMeshControllerTest = SkinnedFixture;

TEST_F(BakeMeshControllerTest, TheColliderFollowsThePoseAndTheSharedMeshStaysAtRest) {
    auto* collider = _root->addComponent<host::MeshCollider>();
    auto* baker = _root->addComponent<Vantor::BakeMeshController>();
    frames(1);
    ASSERT_NE(baker->skinnedMeshBaker(), nullptr);
    EXPECT_EQ(baker->skinnedMeshBaker()->name(), "_MeshBaker");
    EXPECT_EQ(baker->skinnedMeshBaker()->transform().parent(), &_root->transform());
    EXPECT_EQ(baker->meshCollider(), collider);
    EXPECT_EQ(baker->skinnedRenderer(), _renderer);

    _bones[1]->setLocalPosition({1, 2, 0});
    frames(4);  // a bake, then a physics step that rebuilds the body
    // The right edge is up at y 2 (the character stands at z 5): a ray down there meets it.
    auto hit = host::Physics::raycast({0.95f, 10, 5}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, collider);
    EXPECT_NEAR(hit->point.y, 1.95f, 1e-3f);  // between the edge at 2 and the middle at 1
    // Baked into the baker's copy; the renderer's mesh is untouched.
    expectNear(_shared->positions[3], {1, 0, 1});
    expectNear(baker->meshFilter()->customMesh()->positions[3], {1, 2, 1});
}

TEST_F(BakeMeshControllerTest, WithoutARendererNothingIsMade) {
    host::GameObject* lone = make("Lone");
    auto* baker = lone->addComponent<Vantor::BakeMeshController>();
    lone->addComponent<host::MeshCollider>();
    frames(3);
    EXPECT_EQ(baker->skinnedMeshBaker(), nullptr);
    EXPECT_EQ(lone->transform().childCount(), 0);
}

}  // namespace
}  // namespace util_tests

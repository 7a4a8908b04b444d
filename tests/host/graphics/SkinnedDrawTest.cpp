// How the RenderSystem draws skinned renderers: one draw with the renderer's material where the
// renderer stands, the pose uploaded only when it changed, nothing skinned or drawn out of view,
// and the mesh freed with the renderer.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "host/graphics/Camera.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/graphics/SkinnedMeshes.h"

namespace {

using namespace host;
using graphics_test::RenderFixture;

// A camera at the origin looking along +z, and a body with one swinging leg five units ahead.
class SkinnedDraws : public RenderFixture {
protected:
    SkinnedDraws() {
        make("Camera")->addComponent<Camera>();
        body = make("Body");
        body->transform().setPosition({0, 0, 5});
        leg = &make("Leg", &body->transform())->transform();
        leg->setLocalPosition({0.2f, -0.5f, 0});
        skinned = body->addComponent<SkinnedMeshRenderer>();
        skinned->setSharedMaterial(material({0.9f, 0.4f, 0.2f}));
        skinned->bones() = {&body->transform(), leg};
        skinned->_parts = {{0, "Sphere", {}, {}, {1, 1, 1}, 8},
                           {1, "Capsule", {0, -0.5f, 0}, {}, {0.2f, 0.5f, 0.2f}, 6}};
        skinned->buildFromParts();
    }
    const MeshDraw* skinnedDraw(const RenderFrame& f) const {
        for (const MeshDraw& d : f.meshes)
            if (d.color.r == 0.9f) return &d;
        return nullptr;
    }

    GameObject* body = nullptr;
    Transform* leg = nullptr;
    SkinnedMeshRenderer* skinned = nullptr;
};

TEST_F(SkinnedDraws, ABodyIsDrawnOnceWithItsMaterialWhereItStands) {
    const RenderFrame& f = frame();
    ASSERT_EQ(f.meshes.size(), 1u);
    const MeshDraw* d = skinnedDraw(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->model.m[3][2], 5.0f);
    ASSERT_TRUE(d->mesh);
    EXPECT_EQ(renderer.meshes.at(d->mesh.value).positions, skinned->skinnedMesh().positions);
    EXPECT_TRUE(log().lines().empty()) << log().dump();
}

TEST_F(SkinnedDraws, APoseIsUploadedOnlyWhenItChanges) {
    frames(1);
    EXPECT_EQ(renderer.creates, 1);
    // Walking the whole body about changes nothing in its own space.
    for (int i = 0; i < 5; ++i) {
        body->transform().setPosition({0.1f * float(i), 0, 5});
        frames(1);
    }
    EXPECT_EQ(renderer.updates, 0);

    leg->setLocalEulerAngles({-90, 0, 0});
    const RenderFrame& f = frame();
    EXPECT_EQ(renderer.updates, 1);
    const MeshData& uploaded = renderer.meshes.at(skinnedDraw(f)->mesh.value);
    float front = -1e9f;
    for (const Vec3& p : uploaded.positions) front = std::max(front, p.z);
    EXPECT_NEAR(front, 1.0f, 1e-3f) << "the foot swung one unit ahead of the hip";
    frames(2);
    EXPECT_EQ(renderer.updates, 1);
}

TEST_F(SkinnedDraws, ABodyOutOfViewIsNeitherSkinnedNorDrawn) {
    frames(1);
    const auto version = skinned->skinVersion();
    body->transform().setPosition({0, 0, -5});  // behind the camera
    leg->setLocalEulerAngles({-90, 0, 0});
    const RenderFrame& f = frame();
    EXPECT_EQ(skinnedDraw(f), nullptr);
    EXPECT_EQ(skinned->skinVersion(), version);
    EXPECT_TRUE(system.skinnedMeshes().visible().empty());

    // The view's right edge is 5.77 units out at this distance: the body's centre lies beyond it,
    // its side does not.
    body->transform().setPosition({6.1f, 0, 5});
    EXPECT_NE(skinnedDraw(frame()), nullptr);
    EXPECT_GT(skinned->skinVersion(), version);
}

TEST_F(SkinnedDraws, DisabledOrDestroyedRenderersLeaveTheFrameAndFreeTheirMesh) {
    frames(1);
    skinned->setEnabled(false);
    EXPECT_EQ(skinnedDraw(frame()), nullptr);
    skinned->setEnabled(true);
    EXPECT_NE(skinnedDraw(frame()), nullptr);
    world().destroy(body);
    frames(2);
    EXPECT_EQ(renderer.destroys, 1);
    EXPECT_TRUE(renderer.meshes.empty());
}

}  // namespace

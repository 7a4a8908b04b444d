// What the RenderSystem collects into a frame: draws of enabled renderers on active objects with
// their material, the scene's look, texts, particles and blob shadows; and when it uploads meshes.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "host/graphics/BlobShadowCaster.h"
#include "host/graphics/Camera.h"
#include "host/graphics/Light.h"
#include "host/graphics/ParticleSystem.h"
#include "host/graphics/RenderSettings.h"
#include "host/graphics/TextMesh.h"
#include "host/physics/components/Collider.h"
#include "host/render/NullRenderer.h"

namespace {

using namespace host;
using graphics_test::RenderFixture;

// Builds small scenes, advances the world and checks what the render system handed to the
// recording renderer. Contents are read from the recorder's last frame, while its counts of
// creates, updates and destroys show when mesh data is uploaded or freed. The frame helper returns
// a reference to that one frame, so checks on a result belong before the next frame is run.
// Besides general drawing, separate groups cover blob shadows, with and without colliders, and
// mesh uploads. Several checks index draws in the order the objects were created.
class RenderSystemFrames : public RenderFixture {};

TEST_F(RenderSystemFrames, DrawsOnlyEnabledRenderersOfActiveObjects) {
    GameObject* shown = drawn("Shown");
    GameObject* disabled = drawn("Disabled");
    disabled->getComponent<MeshRenderer>()->setEnabled(false);
    GameObject* hidden = drawn("Hidden");
    hidden->setActive(false);
    GameObject* parent = make("Parent");
    GameObject* child = drawn("Child");
    child->transform().setParent(&parent->transform());
    parent->setActive(false);
    // A mesh renderer without a filter has no shape to draw, and one whose filter names an unknown
    // mesh is skipped in the same way.
    GameObject* noFilter = make("NoFilter");
    noFilter->addComponent<MeshRenderer>();
    GameObject* unknownMesh = drawn("Unknown", "Teapot");

    shown->transform().setPosition({1, 2, 3});
    const RenderFrame& f = frame();
    ASSERT_EQ(f.meshes.size(), 1u);
    // Row 3 of the model matrix holds the translation, so its x and z entries show that the single
    // draw is the shown object at (1, 2, 3).
    EXPECT_EQ(f.meshes[0].model.m[3][0], 1.0f);
    EXPECT_EQ(f.meshes[0].model.m[3][2], 3.0f);

    disabled->getComponent<MeshRenderer>()->setEnabled(true);
    parent->setActive(true);
    // Three draws now: the shown object, the re-enabled one and the child whose parent is active
    // again. The hidden object, the one without a filter and the unknown mesh still stay out.
    EXPECT_EQ(frame().meshes.size(), 3u);
    (void)unknownMesh;
}

TEST_F(RenderSystemFrames, BuiltinMeshesAreUploadedOnceAndShared) {
    drawn("A", "Cube");
    drawn("B", "Cube");
    drawn("C", "Sphere");
    const RenderFrame& f = frame();
    ASSERT_EQ(f.meshes.size(), 3u);
    EXPECT_EQ(f.meshes[0].mesh, f.meshes[1].mesh);
    EXPECT_NE(f.meshes[0].mesh, f.meshes[2].mesh);
    frames(3);
    // Four frames with three objects need just two uploads, one for the cube and one for the
    // sphere.
    EXPECT_EQ(renderer.creates, 2);
}

struct MaterialCase {
    const char* name;
    Color color;
    bool transparentFlag;
    // Blending is expected when the flag is set or when alpha is below one; either is enough, so
    // an opaque draw needs both a clear flag and full alpha.
    bool expectTransparent;
};

const MaterialCase kMaterials[] = {
    {"Opaque", {1, 0.5f, 0.25f, 1}, false, false},
    {"AlphaBelowOneBlends", {1, 1, 1, 0.4f}, false, true},
    {"FlaggedTransparentAtFullAlpha", {1, 1, 1, 1}, true, true},
    {"FullyClear", {1, 1, 1, 0}, false, true},
};

TEST_F(RenderSystemFrames, MaterialFieldsReachTheDraw) {
    for (const MaterialCase& c : kMaterials) {
        SCOPED_TRACE(c.name);
        Material* m = material(c.color);
        m->setTransparent(c.transparentFlag);
        m->setMainTextureOffset({0, -0.5f});
        m->setMainTextureScale({2, 3});
        m->setUnlit(true);
        m->setEmission({0.1f, 0.2f, 0.3f, 0.5f});
        m->setRim(0.7f);
        m->setDoubleSided(true);
        GameObject* go = drawn(c.name, "Quad", m);
        const RenderFrame& f = frame();
        ASSERT_EQ(f.meshes.size(), 1u);
        const MeshDraw& d = f.meshes[0];
        EXPECT_EQ(d.color, c.color);
        EXPECT_EQ(d.transparent, c.expectTransparent);
        EXPECT_EQ(d.uvOffset, (Vec2{0, -0.5f}));
        EXPECT_EQ(d.uvTiling, (Vec2{2, 3}));
        EXPECT_TRUE(d.unlit);
        EXPECT_TRUE(d.doubleSided);
        EXPECT_EQ(d.emission, (Color{0.1f, 0.2f, 0.3f, 0.5f}));
        EXPECT_FLOAT_EQ(d.rim, 0.7f);
        // Removed at once so that the next case again finds exactly one draw, at index 0. The
        // material stays in the fixture's list until the test ends.
        world().destroyImmediate(go);
    }
}

TEST_F(RenderSystemFrames, OwnMaterialChangesShowOnThatObjectOnly) {
    Material* shared = material(Color::white());
    GameObject* a = drawn("A", "Cube", shared);
    drawn("B", "Cube", shared);
    // An occluder made see-through, and a scrolling marker.
    a->getComponent<MeshRenderer>()->material().setColor({1, 1, 1, 0.3f});
    // The second call must reach the same per-object material as the first, or the alpha set just
    // before would be lost. The shared material stays white with a zero offset, as the second draw
    // shows.
    a->getComponent<MeshRenderer>()->material().setMainTextureOffset({0, -0.75f});
    const RenderFrame& f = frame();
    ASSERT_EQ(f.meshes.size(), 2u);
    EXPECT_TRUE(f.meshes[0].transparent);
    EXPECT_FLOAT_EQ(f.meshes[0].color.a, 0.3f);
    EXPECT_EQ(f.meshes[0].uvOffset, (Vec2{0, -0.75f}));
    EXPECT_FALSE(f.meshes[1].transparent);
    EXPECT_EQ(f.meshes[1].uvOffset, (Vec2{0, 0}));
}

TEST_F(RenderSystemFrames, TexturesLoadOncePerPathAndAMissingOneDrawsPlain) {
    Material* m = material(Color::white());
    m->setMainTexture("no/such/texture.png");
    drawn("A", "Quad", m);
    drawn("B", "Quad", m);
    frames(3);
    EXPECT_FALSE(renderer.last.meshes[0].texture);
    // The failed load is remembered: two objects over three frames leave a single log line, and
    // the draw goes on without a texture.
    EXPECT_EQ(log().countContaining("no/such/texture.png"), 1);
}

TEST_F(RenderSystemFrames, DrawingCameraAndLookGoIntoTheFrame) {
    GameObject* camObject = make("Cam");
    camObject->transform().setPosition({0, 5, -5});
    camObject->transform().setEulerAngles({30, 0, 0});
    Camera* cam = camObject->addComponent<Camera>();
    cam->setFieldOfView(42);
    const RenderFrame& f = frame();
    EXPECT_EQ(f.camera.position, (Vec3{0, 5, -5}));
    EXPECT_FLOAT_EQ(f.camera.fovDegrees, 42.0f);
    // With no settings component in the world, the sky and fog come from the default look.
    EXPECT_EQ(f.sky.top, RenderSettings::defaultLook().sky.top);
    EXPECT_TRUE(f.fog.enabled);

    RenderSettings* settings = make("Look")->addComponent<RenderSettings>();
    settings->_skyTop = Color::red();
    settings->_fog = false;
    settings->_ambientColor = Color::green();
    GameObject* sun = make("Sun");
    sun->transform().setEulerAngles({90, 0, 0});
    Light* light = sun->addComponent<Light>();
    light->setIntensity(2);
    light->setColor(Color::blue());
    // This refers to the same recorded frame as the earlier result, which from here on shows the
    // new look too.
    const RenderFrame& g = frame();
    EXPECT_EQ(g.sky.top, Color::red());
    EXPECT_FALSE(g.fog.enabled);
    EXPECT_EQ(g.ambient, Color::green());
    // A pitch of 90 degrees turns the forward axis from +z to -y, so the light shines straight
    // down.
    EXPECT_NEAR(g.light.direction.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(g.light.intensity, 2.0f);
    EXPECT_EQ(g.light.color, Color::blue());

    light->setType(LightType::Point);
    // A point light does not serve as the frame's light, so the default intensity returns although
    // the component is still there.
    EXPECT_EQ(frame().light.intensity, RenderSettings::defaultLook().light.intensity);
}

TEST_F(RenderSystemFrames, TextMeshesBecomeWorldTexts) {
    GameObject* camObject = make("Cam");
    camObject->transform().setEulerAngles({40, 10, 0});
    camObject->addComponent<Camera>();
    GameObject* label = make("Label");
    label->transform().setPosition({0, 2, 9});
    TextMesh* text = label->addComponent<TextMesh>();
    text->setText("3/5");
    text->setHeight(1.5f);
    text->setColor(Color::red());
    // A text mesh without text adds no entry, which is why one text is expected from two
    // components.
    make("Empty")->addComponent<TextMesh>();

    const RenderFrame& f = frame();
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.texts[0].text, "3/5");
    EXPECT_FLOAT_EQ(f.texts[0].height, 1.5f);
    EXPECT_EQ(f.texts[0].color, Color::red());
    EXPECT_TRUE(f.texts[0].centred);
    EXPECT_EQ(f.texts[0].model.multiplyPoint({0, 0, 0}), (Vec3{0, 2, 9}));

    text->setText("4/5");
    text->_faceCamera = true;
    const RenderFrame& g = frame();
    ASSERT_EQ(g.texts.size(), 1u);
    EXPECT_EQ(g.texts[0].text, "4/5");
    // Facing the camera means sharing its forward direction rather than pointing back at it: the
    // dot product of the two forward vectors is 1, not -1.
    Vec3 facing = g.texts[0].model.multiplyVector(Vec3::forward());
    Vec3 camForward = camObject->transform().forward();
    EXPECT_NEAR(Vec3::dot(facing, camForward), 1.0f, 1e-4f);
}

TEST_F(RenderSystemFrames, ParticlesAreDrawnAfterPlayUntilTheyDie) {
    GameObject* go = make("Confetti");
    go->transform().setPosition({0, 3, 0});
    ParticleSystem* ps = go->addComponent<ParticleSystem>();
    ps->_burstCount = 12;
    ps->_lifetime = 0.5f;
    // Without variation the particles share one lifetime, so a single wait of half a second is
    // enough for the whole burst to be gone.
    ps->_lifetimeVariation = 0;
    EXPECT_TRUE(frame().particles.empty());
    ps->play();
    const RenderFrame& f = frame();
    ASSERT_EQ(f.particles.size(), 12u);
    EXPECT_NEAR(f.particles[0].position.y, 3.0f, 0.5f);
    runFor(0.5);
    EXPECT_TRUE(frame().particles.empty());
}

class BlobShadows : public RenderFixture {
protected:
    // Opacity is fixed at 0.5 here, so expected shadow opacities are 0.5 times the fade left at
    // the caster's height.
    BlobShadowCaster* caster(Vec3 at, float radius = 0.4f) {
        GameObject* go = make("Chick");
        go->transform().setPosition(at);
        BlobShadowCaster* s = go->addComponent<BlobShadowCaster>();
        s->setRadius(radius);
        s->setOpacity(0.5f);
        return s;
    }
    // The top surface lies at the centre's y plus half the height: centre 1.5 with height 1 gives
    // a top at 2.
    void box(Vec3 centre, Vec3 size) {
        GameObject* go = make("Box");
        go->transform().setPosition(centre);
        go->addComponent<BoxCollider>()->setSize(size);
    }
};

// With no collider in the world, the plane y = 0 stands in as the ground, and the disc keeps the
// caster's x and z.
TEST_F(BlobShadows, WithoutPhysicsTheDiscLiesOnTheGroundPlane) {
    caster({2, 0.5f, -1}, 0.3f);
    const RenderFrame& f = frame();
    ASSERT_EQ(f.shadows.size(), 1u);
    EXPECT_EQ(f.shadows[0].position, (Vec3{2, 0, -1}));
    EXPECT_FLOAT_EQ(f.shadows[0].radius, 0.3f);
    // Half a unit up with a fade over 4 units: 7/8 of the opacity.
    EXPECT_NEAR(f.shadows[0].opacity, 0.5f * 0.875f, 1e-5f);
}

TEST_F(BlobShadows, TheDiscLiesOnTheColliderBelowAndSkipsTheObjectsOwn) {
    box({0, 0.5f, 0}, {20, 1, 20});  // ground, top at y = 1
    box({3, 1.5f, 0}, {2, 1, 2});    // a crate on it, top at y = 2
    BlobShadowCaster* onGround = caster({0, 1, 0});
    onGround->gameObject().addComponent<SphereCollider>()->setRadius(0.3f);
    BlobShadowCaster* onCrate = caster({3, 2.8f, 0});
    // A collider on a child is the object's own too; this one lies wholly below the ray's start.
    GameObject* body = make("Body");
    body->transform().setParent(&onCrate->transform(), false);
    // The child's centre ends up at y = 2.8 - 0.4 = 2.4, so its sphere spans 2.2 to 2.6, between
    // the caster and the crate. Were it counted as ground, the disc would lie near 2.6 instead of
    // 2.
    body->transform().setLocalPosition({0, -0.4f, 0});
    body->addComponent<SphereCollider>()->setRadius(0.2f);
    // The ground reaches only to x = 10. Once colliders exist, finding none below means no shadow
    // at all, not a fall back to the plane y = 0.
    caster({30, 2, 0});  // off the edge: nothing below

    const RenderFrame& f = frame();
    ASSERT_EQ(f.shadows.size(), 2u);
    EXPECT_NEAR(f.shadows[0].position.y, 1.0f, 1e-3f);
    // This caster stands at the surface height, so nothing is faded and the full 0.5 remains.
    EXPECT_NEAR(f.shadows[0].opacity, 0.5f, 1e-3f);
    EXPECT_NEAR(f.shadows[1].position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(f.shadows[1].position.y, 2.0f, 1e-3f);
}

TEST_F(BlobShadows, HighAboveTheGroundTheDiscFadesOut) {
    BlobShadowCaster* s = caster({0, 5, 0});
    // Five units up is beyond the fade distance of 4, and a fully faded disc is left out of the
    // frame rather than sent with zero opacity.
    EXPECT_TRUE(frame().shadows.empty());
    // A fade height of zero switches fading off, so the disc returns at full opacity from the same
    // height.
    s->_fadeHeight = 0;
    ASSERT_EQ(frame().shadows.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.last.shadows[0].opacity, 0.5f);
}

class MeshUploads : public RenderFixture {};

// Makes a fan from the origin to three rim points at z = reach. Equal reaches give equal data,
// which lets the tests tell a repeated set from a real change.
MeshData fanOf(float reach) {
    Vec3 rim[] = {{-1, 0, reach}, {0, 0, reach}, {1, 0, reach}};
    MeshData m;
    Primitives::fan({}, rim, m);
    return m;
}

TEST_F(MeshUploads, AFanSetEveryFrameIsUploadedOnlyWhenItChanges) {
    GameObject* go = drawn("Fan", "");
    MeshFilter* filter = go->getComponent<MeshFilter>();
    filter->setMesh(fanOf(4));
    frames(1);
    EXPECT_EQ(renderer.creates, 1);
    for (int i = 0; i < 3; ++i) {
        // Newly built but identical data must not count as a change, so the update count stays at
        // zero over these frames.
        filter->setMesh(fanOf(4));
        frames(1);
    }
    EXPECT_EQ(renderer.updates, 0);
    filter->setMesh(fanOf(3));
    frames(1);
    EXPECT_EQ(renderer.updates, 1);
    // Position 1 is a rim point, so its z equals the new reach of 3 and proves that the changed
    // data arrived, not just that an update was counted.
    EXPECT_EQ(renderer.meshes.at(renderer.last.meshes[0].mesh.value).positions[1].z, 3.0f);

    // Editing in place must be noticed as well as setting a new mesh. The rim shrinks from three
    // points to two, yet the existing mesh is updated rather than a second one created.
    Primitives::fan({}, std::vector<Vec3>{{0, 0, 2}, {1, 0, 2}}, filter->editMesh());
    frames(1);
    EXPECT_EQ(renderer.updates, 2);
    EXPECT_EQ(renderer.creates, 1);

    world().destroyImmediate(go);
    // No frame is run in between: destroying the object frees its uploaded mesh by itself.
    EXPECT_EQ(renderer.destroys, 1);
}

TEST_F(MeshUploads, ClearingTheDataGoesBackToTheBuiltinMesh) {
    GameObject* go = drawn("Marker", "Cylinder");
    MeshFilter* filter = go->getComponent<MeshFilter>();
    // Copied by value, because the recorded frame it comes from is replaced by the next call.
    MeshId builtin = frame().meshes.at(0).mesh;
    filter->setMesh(fanOf(2));
    EXPECT_NE(frame().meshes.at(0).mesh, builtin);
    filter->clearMesh();
    EXPECT_EQ(frame().meshes.at(0).mesh, builtin);
    // Setting custom data leaves the builtin name in place, and that name is what clearing falls
    // back to.
    EXPECT_EQ(filter->meshName(), "Cylinder");
}

TEST_F(MeshUploads, RoundBuiltinsOfferSharedCoarserMeshesToARendererThatDrawsThem) {
    renderer.coarser = true;
    struct Case {
        const char* mesh;
        bool coarser;
    };
    const Case cases[] = {{"Sphere", true}, {"Capsule", true}, {"Cylinder", true}, {"Cube", false}, {"Plane", false}};
    for (const Case& c : cases) {
        GameObject* a = drawn("A", c.mesh);
        GameObject* b = drawn("B", c.mesh);
        const RenderFrame& f = frame();
        ASSERT_EQ(f.meshes.size(), 2u) << c.mesh;
        for (int level = 0; level < 2; ++level) {
            const MeshId id = f.meshes[0].coarser[level];
            EXPECT_EQ(bool(id), c.coarser) << c.mesh << " level " << level + 1;
            EXPECT_EQ(f.meshes[1].coarser[level], id) << c.mesh << ": built once per renderer";
            // Cubes and planes have no coarser mesh, so there is no id to look up in the recorder.
            if (!id) continue;
            // Each level is compared with the one before it: level 1 with the full mesh, level 2
            // with level 1, so triangle counts must fall at both steps.
            const MeshId finer = level == 0 ? f.meshes[0].mesh : f.meshes[0].coarser[level - 1];
            EXPECT_LT(renderer.meshes.at(id.value).triangleCount(), renderer.meshes.at(finer.value).triangleCount())
                << c.mesh << " level " << level + 1;
        }
        world().destroyImmediate(a);
        world().destroyImmediate(b);
    }

    // A filter with its own data has none, and a renderer that does not draw them gets none.
    GameObject* own = drawn("Own", "Sphere");
    // The shape is still a sphere, but as the filter's own data it gets no coarser meshes.
    own->getComponent<MeshFilter>()->setMesh(Primitives::sphere(8, 4));
    EXPECT_FALSE(frame().meshes.at(0).coarser[0]);
    world().destroyImmediate(own);
    renderer.coarser = false;
    drawn("Plain", "Sphere");
    // Coarser spheres were already built for this renderer in the loop above, yet they must not be
    // offered once it stops asking for them.
    EXPECT_FALSE(frame().meshes.at(0).coarser[0]);
}

TEST_F(RenderSystemFrames, NothingIsCollectedForANullRendererOrWithDrawingOff) {
    drawn("A");
    system.setDrawing(false);
    frames(2);
    EXPECT_EQ(renderer.frames, 0);
    system.setDrawing(true);
    frames(1);
    EXPECT_EQ(renderer.frames, 1);

    NullRenderer null;
    system.setRenderer(&null);
    frames(2);
    // The world still runs its frames, but none reaches the null renderer.
    EXPECT_EQ(null.stats().frames, 0u);
    EXPECT_EQ(system.buildFrame(world()).meshes.size(), 1u);  // still available on request
    // The null renderer is local to this test, so the system has to be pointed elsewhere before it
    // goes out of scope.
    system.setRenderer(&renderer);
}

TEST_F(RenderSystemFrames, FrameHooksAddToTheFrameBeforeItIsDrawn) {
    int id = system.addFrameHook([](World&, RenderFrame& f) {
        OverlayQuad q;
        q.rect = {1, 2, 3, 4};
        f.overlay.push_back(q);
    });
    EXPECT_EQ(frame().overlay.size(), 1u);
    // The hook runs again for this frame, so a list that was not emptied would hold two quads.
    EXPECT_EQ(frame().overlay.size(), 1u);  // the list is emptied between frames
    system.removeFrameHook(id);
    EXPECT_TRUE(frame().overlay.empty());
}

}  // namespace

// Renders a small scene with every kind of draw and writes it to /tmp/render_demo.png, so the
// look can be judged by eye; the assertions only guard against an empty or broken frame.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "host/render/Font.h"
#include "host/render/Primitives.h"

using namespace host;

using RenderDemo = GLRenderTest;

namespace {
// Takes the scale before the rotation, the reverse of Mat4::trs, because most draws below are
// scaled and few are turned.
Mat4 trs(Vec3 p, Vec3 s = Vec3::one(), Quat r = Quat::identity()) { return Mat4::trs(p, r, s); }

// Fields not set here keep the MeshDraw defaults; the exit marker takes this result and then adds
// its own emission.
MeshDraw lit(MeshId mesh, Mat4 model, Color color) {
    MeshDraw d;
    d.mesh = mesh;
    d.model = model;
    d.color = color;
    d.rim = 0.25f;
    return d;
}
// With the last two arguments left out, the outline width is 0, as for the egg counter.
OverlayText label(const char* text, Vec2 at, float size, Color color, TextAlign align, Color outline = {},
                  float outlineWidth = 0) {
    OverlayText t;
    t.text = text;
    t.position = at;
    t.pixelSize = size;
    t.color = color;
    t.align = align;
    t.bold = true;
    t.outlineColor = outline;
    t.outlineWidth = outlineWidth;
    return t;
}
}  // namespace

TEST_F(RenderDemo, WritesAPictureOfEveryKindOfDraw) {
    const int w = 540, h = 960;
    Renderer& r = renderer();
    // The ids made here, and the fan's below, are handed back with destroyMesh at the end of the
    // test.
    MeshId cube = r.createMesh(Primitives::cube());
    MeshId sphere = r.createMesh(Primitives::sphere());
    MeshId capsule = r.createMesh(Primitives::capsule());
    MeshId cylinder = r.createMesh(Primitives::cylinder());
    MeshId plane = r.createMesh(Primitives::plane());

    // A guard's vision cone: 70 degrees, radius 4, facing the player.
    std::vector<Vec3> rim;
    // The bound is inclusive: 28 steps of 2.5 degrees give 29 points, from -35 to exactly +35.
    for (int i = 0; i <= 28; ++i) {
        float a = (-35.0f + 2.5f * static_cast<float>(i)) * kDeg2Rad;
        // The angle is measured from +z, so sine goes to x and cosine to z: 0 degrees gives (0, 0,
        // 4) and +35 gives about (2.29, 0, 3.28). The fan is built around the origin and placed
        // later by its draw's model matrix.
        rim.push_back({std::sin(a) * 4.0f, 0, std::cos(a) * 4.0f});
    }
    MeshData fanData;
    Primitives::fan({}, rim, fanData);
    MeshId fan = r.createMesh(fanData);

    RenderFrame f;
    f.viewportWidth = w;
    f.viewportHeight = h;
    Vec3 eye{0, 8.5f, -11.5f};
    f.camera.position = eye;
    // The direction is target minus eye, (0, -8.5, 14), which looks forward and about 31 degrees
    // down.
    f.camera.rotation = Quat::lookRotation(Vec3{0, 0, 2.5f} - eye);
    f.camera.fovDegrees = 50;
    f.sky = {{0.47f, 0.70f, 0.98f}, {0.99f, 0.88f, 0.93f}, {0.86f, 0.80f, 0.96f}};
    f.light = {{-0.45f, -1.0f, 0.55f}, {1.0f, 0.96f, 0.90f}, 1.15f};
    f.ambient = {0.52f, 0.50f, 0.64f};
    f.fog = {true, 16, 40};

    f.meshes.push_back(lit(plane, trs({0, 0, 10}, {4, 1, 6}), {0.62f, 0.88f, 0.66f}));
    // Walls of the diorama.
    f.meshes.push_back(lit(cube, trs({-5.5f, 0.4f, 4}, {0.6f, 0.8f, 16}), {0.98f, 0.82f, 0.62f}));
    // Each box centre is at half its height, 0.4 for 0.8 here and 0.6 for the 1.2 cubes, so a unit
    // cube mesh rests on y = 0.
    f.meshes.push_back(lit(cube, trs({5.5f, 0.4f, 4}, {0.6f, 0.8f, 16}), {0.98f, 0.82f, 0.62f}));
    // Pushable cubes, the player, a guard, an egg.
    f.meshes.push_back(
        lit(cube, trs({-2.2f, 0.6f, 1.5f}, Vec3::one() * 1.2f, Quat::euler(0, 20, 0)), {1.0f, 0.62f, 0.45f}));
    f.meshes.push_back(lit(cube, trs({2.6f, 0.6f, -1}, Vec3::one() * 1.2f), {0.70f, 0.62f, 1.0f}));
    // For the capsules and the gate posts the centre height equals the y scale, which suits meshes
    // reaching 1 unit below their origin.
    f.meshes.push_back(lit(capsule, trs({0, 0.75f, -2.5f}, Vec3::one() * 0.75f), {0.40f, 0.68f, 1.0f}));
    f.meshes.push_back(lit(sphere, trs({0.45f, 1.25f, -2.35f}, Vec3::one() * 0.25f), {1.0f, 1.0f, 1.0f}));
    f.meshes.push_back(lit(capsule, trs({1.5f, 0.8f, 4.5f}, Vec3::one() * 0.8f), {1.0f, 0.45f, 0.55f}));
    // Stretching y to 0.7 against 0.55 across turns the sphere into an egg; its centre is at half
    // of 0.7.
    f.meshes.push_back(lit(sphere, trs({-1.2f, 0.35f, -0.2f}, {0.55f, 0.7f, 0.55f}), {1.0f, 0.93f, 0.70f}));
    // The exit gate: two posts and a scrolling marker.
    f.meshes.push_back(lit(cylinder, trs({-1.4f, 0.9f, 8}, {0.4f, 0.9f, 0.4f}), {1.0f, 0.80f, 0.35f}));
    f.meshes.push_back(lit(cylinder, trs({1.4f, 0.9f, 8}, {0.4f, 0.9f, 0.4f}), {1.0f, 0.80f, 0.35f}));
    // The alpha of 0.55 makes the disc see-through, and the 0.02 lift keeps it from sharing the
    // floor's depth.
    MeshDraw marker = lit(cylinder, trs({0, 0.02f, 8}, {2.2f, 0.01f, 2.2f}), {0.55f, 1.0f, 0.75f, 0.55f});
    marker.emission = {0.3f, 0.8f, 0.5f, 0.4f};
    f.meshes.push_back(marker);
    MeshDraw cone;
    cone.mesh = fan;
    // Shares x and z with the guard capsule and lies 0.05 above the floor to avoid depth fighting.
    // The yaw of 200 degrees turns the fan's +z axis mostly towards -z, where the player stands.
    cone.model = trs({1.5f, 0.05f, 4.5f}, Vec3::one(), Quat::euler(0, 200, 0));
    cone.color = {1.0f, 0.95f, 0.45f, 0.45f};
    cone.unlit = true;
    cone.doubleSided = true;
    f.meshes.push_back(cone);

    // Shadows are entries of their own and repeat the x and z of the meshes above at y = 0, so
    // moving an object means moving its shadow here too.
    for (Vec3 p : {Vec3{-2.2f, 0, 1.5f}, Vec3{2.6f, 0, -1}}) f.shadows.push_back({p, 1.1f, 0.6f});
    f.shadows.push_back({{0, 0, -2.5f}, 0.6f, 0.6f});
    f.shadows.push_back({{1.5f, 0, 4.5f}, 0.65f, 0.6f});
    f.shadows.push_back({{-1.2f, 0, -0.2f}, 0.45f, 0.55f});
    // The cycles of 5 radii, 7 heights and 3 colours share no factor, so no combination repeats
    // within 24 particles. For i = 7 the radius is 0.4 + 0.08 * 2 = 0.56, the height is 1.0 and
    // the colour is the second one.
    for (int i = 0; i < 24; ++i) {
        float a = static_cast<float>(i) * 0.7f, rr = 0.4f + 0.08f * static_cast<float>(i % 5);
        Color c = i % 3 == 0   ? Color{1.0f, 0.85f, 0.3f, 0.9f}
                  : i % 3 == 1 ? Color{1.0f, 0.55f, 0.7f, 0.9f}
                               : Color{0.6f, 0.9f, 1.0f, 0.9f};
        f.particles.push_back(
            {{std::cos(a) * rr * 3, 1.0f + 0.12f * static_cast<float>(i % 7), 8 + std::sin(a) * rr}, 0.25f, c});
    }
    WorldText exitText;
    exitText.text = "EXIT";
    // The 30 degree tilt is close to the camera's downward pitch of about 31 degrees.
    exitText.model = trs({0, 2.2f, 8}, Vec3::one(), Quat::euler(30, 0, 0));
    exitText.height = 0.9f;
    exitText.bold = true;
    exitText.color = {1.0f, 0.55f, 0.35f};
    f.texts.push_back(exitText);

    // HUD: level label, egg counter, radial timer, and a button.
    f.overlay.push_back(label("Level 3", {270, 70}, 44, Color::white(), TextAlign::Centre, {0.35f, 0.30f, 0.55f}, 3));
    OverlayQuad pill;
    pill.rect = {20, 120, 150, 52};
    pill.color = {1, 1, 1, 0.85f};
    // Half the height of 52, which makes the ends full half circles; the bar, the timer discs and
    // their radii follow the same rule.
    pill.cornerRadius = 26;
    f.overlay.push_back(pill);
    OverlayQuad bar;
    // Shares the pill's middle line: 138 + 8 and 120 + 26 are both 146, which is also the y of the
    // counter text.
    bar.rect = {30, 138, 100, 16};
    bar.color = {1.0f, 0.75f, 0.3f};
    bar.fill = FillMode::Horizontal;
    // Matches the 3/5 of the label beside it.
    bar.fillAmount = 0.6f;
    bar.cornerRadius = 8;
    f.overlay.push_back(bar);
    f.overlay.push_back(label("3/5", {150, 146}, 22, {0.35f, 0.30f, 0.55f}, TextAlign::Right));
    OverlayQuad timerBack;
    timerBack.rect = {76, 646, 64, 64};
    timerBack.color = {0.35f, 0.30f, 0.55f, 0.35f};
    timerBack.cornerRadius = 32;
    f.overlay.push_back(timerBack);
    // Inset by 4 on each side of timerBack, so both discs are centred on (108, 678).
    OverlayQuad timer;
    timer.rect = {80, 650, 56, 56};
    timer.color = {1.0f, 1.0f, 1.0f, 0.9f};
    timer.fill = FillMode::Radial360;
    timer.fillOrigin = FillOrigin::Top;
    timer.fillAmount = 0.65f;
    timer.cornerRadius = 28;
    f.overlay.push_back(timer);
    OverlayQuad button;
    button.rect = {140, 800, 260, 84};
    button.color = {0.45f, 0.80f, 0.45f};
    button.cornerRadius = 30;
    // Copied before the button is pushed, then shifted 8 pixels in y and pushed first, so the list
    // runs from back to front and a strip of shade shows past the button's edge.
    OverlayQuad buttonShade = button;
    buttonShade.rect.y += 8;
    buttonShade.color = {0.27f, 0.58f, 0.33f};
    f.overlay.push_back(buttonShade);
    f.overlay.push_back(button);
    f.overlay.push_back(label("PLAY", {270, 842}, 40, Color::white(), TextAlign::Centre, {0.22f, 0.45f, 0.25f}, 3));

    r.render(f);
    ASSERT_TRUE(r.saveScreenshot("/tmp/render_demo.png"));
    ASSERT_TRUE(r.readPixels(pixels, width, height));
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    // The frame holds 13 mesh draws and 9 overlay items besides shadows, particles and text, so
    // the bound leaves room for batching but fails if a large part is dropped.
    EXPECT_GT(r.stats().drawCalls, 15);
    for (MeshId id : {cube, sphere, capsule, cylinder, plane, fan}) r.destroyMesh(id);
}

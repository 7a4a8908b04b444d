/*
 * Tests three small HUD components on the shared UI fixture: a progress bar with an animated fill,
 * a panel that switches its object on and off, and a component that turns its object towards the
 * main camera. The progress fixture builds the bar by hand and wires its private references.
 * Movement and rotation are read only after frames have run, because the components work as the
 * world advances.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "host/graphics/Camera.h"
#include "ui/GamePanelBase.h"
#include "ui/UIFaceToCamera.h"
#include "ui/UILevelGameProgress.h"

namespace ui_test {

using namespace testing_support;
namespace {

class ProgressTest : public UIFixture {
protected:
    ProgressTest() {
        // The references are set before endBatch(), so they are in place when the component
        // starts.
        world().beginBatch();
        host::GameObject* barObject = rect("Bar", *canvasObject("Canvas"), {600, 40});
        fill = image("Fill", barObject->transform(), {}, {0, 0});
        fillRect = &fill->rectTransform();
        fillRect->setAnchors({0, 0}, {1, 1});
        fillRect->setSizeDelta({0, 0});
        progress = barObject->addComponent<UILevelGameProgress>();
        setField(*progress, "_progressBar", host::Ref<host::UIImage>(fill));
        setField(*progress, "_progressBarRectTransform", host::Ref<host::RectTransform>(fillRect));
        world().endBatch();
        frames(1);
    }
    // How much of the 600-unit span the fill covers, from the left.
    float covered() const { return fillRect->rect().width / 600.0f; }

    host::UIImage* fill = nullptr;
    host::RectTransform* fillRect = nullptr;
    UILevelGameProgress* progress = nullptr;
};

TEST_F(ProgressTest, TheFillGrowsTowardALargerRequestAndDropsToASmallerOneAtOnce) {
    progress->update(0.0f);
    EXPECT_FALSE(fill->enabled());
    frames(1);
    EXPECT_NEAR(covered(), 0.0f, 1e-5f);

    progress->update(0.5f);
    EXPECT_TRUE(fill->enabled());
    // The fill grows by 0.1 of the bar per second: 0.25 after 2.5 s, and the full 0.5 at 5 s,
    // which the next 2.6 s pass.
    runFor(2.5);
    EXPECT_NEAR(covered(), 0.25f, 0.01f);
    EXPECT_NEAR(fillRect->offsetMin().x, 0.0f, 1e-4f) << "the fill grows from the left";
    runFor(2.6);
    EXPECT_NEAR(progress->animatedRatio(), 0.5f, 1e-6f);
    EXPECT_NEAR(covered(), 0.5f, 1e-4f);
    runFor(1.0);
    EXPECT_NEAR(covered(), 0.5f, 1e-4f) << "it stops at the request";

    progress->update(0.2f);
    // One frame is enough for the drop from 0.5 to 0.2, while growing by the same 0.3 would take 3
    // s.
    frames(1);
    EXPECT_NEAR(covered(), 0.2f, 1e-4f);
    progress->initialize();
    EXPECT_FALSE(fill->enabled());
}

TEST_F(UIFixture, GamePanelBaseShowsAndHidesItsObject) {
    auto* panel = make("Panel")->addComponent<GamePanelBase>();
    panel->hide();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    panel->show();
    EXPECT_TRUE(panel->gameObject().activeSelf());
}

TEST_F(UIFixture, UIFaceToCameraPointsItsForwardAtTheMainCamera) {
    host::GameObject* cam = make("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<host::Camera>();
    cam->transform().setPosition({3, 5, -10});
    host::GameObject* label = make("Label");
    label->transform().setPosition({0, 1, 0});
    label->addComponent<UIFaceToCamera>();
    frames(1);
    // The difference is (3, 4, -10) with length 11.18, so the expected forward is about (0.27,
    // 0.36, -0.89).
    const host::Vec3 toCamera = (host::Vec3{3, 5, -10} - host::Vec3{0, 1, 0}).normalized();
    const host::Vec3 f = label->transform().forward();
    EXPECT_NEAR(f.x, toCamera.x, 1e-4f);
    EXPECT_NEAR(f.y, toCamera.y, 1e-4f);
    EXPECT_NEAR(f.z, toCamera.z, 1e-4f);
    cam->transform().setPosition({-4, 1, 0});
    frames(1);
    // The camera is now level with the label and straight to its left, so x alone fixes the unit
    // vector.
    EXPECT_NEAR(label->transform().forward().x, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace ui_test

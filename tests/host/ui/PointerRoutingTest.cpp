// Pointer routing: the top-most element under the pointer takes the press (canvas sorting order,
// then hierarchy order); what it takes does not reach the elements below or the game; canvas
// groups let the pointer through when faded out or not blocking; drags and clicks follow a press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/EventTrigger.h"
#include "host/ui/UIButton.h"

using namespace host;

namespace {

// Feeds touches and mouse input to overlapping elements and compares the exact sequence of events
// they report. Elements made with recordAll log each step of a press, while those made with button
// log only the finished click, so the list shows who took the pointer and how far it got. Tests
// that tap repeatedly on changing canvases clear the list between rounds. Pointer positions count
// from the bottom-left of a 1080 x 1920 screen, where one canvas unit is one pixel.
class PointerRoutingTest : public testing_support::UIFixture {
protected:
    // Records the events an element's trigger takes, as "<name> <event>".
    EventTrigger* recordAll(UIImage* image) {
        auto* t = image->gameObject().addComponent<EventTrigger>();
        // Copied into the listeners along with the type, so each entry names its source without
        // going back to the image.
        std::string name = image->name();
        for (EventTriggerType type :
             {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick,
              EventTriggerType::BeginDrag, EventTriggerType::Drag, EventTriggerType::EndDrag}) {
            t->addListener(type, [this, name, type](const PointerEventData& d) {
                events.push_back(name + " " + enumName(type));
                // Overwritten by each recorded event, so it holds the data of the latest one only.
                lastData = d;
            });
        }
        return t;
    }
    static std::string enumName(EventTriggerType t) {
        // Indexed by the enum's value, so the order must match EventTriggerType. Enter and exit
        // keep their places although recordAll does not listen for them.
        static const char* names[] = {"enter", "exit", "down", "up", "click", "begin", "drag", "end"};
        return names[int(t)];
    }
    // Carries no EventTrigger: a full tap on it adds one entry, against three for an element with
    // recordAll.
    UIButton* button(const std::string& name, Component& parent, Vec2 at, Vec2 size) {
        UIImage* img = image(name, parent, at, size);
        auto* b = img->gameObject().addComponent<UIButton>();
        b->onClick().addListener([this, name] { events.push_back(name + " clicked"); });
        return b;
    }

    std::vector<std::string> events;
    PointerEventData lastData;
};

TEST_F(PointerRoutingTest, TheTopMostElementTakesThePress) {
    // The same spot is covered in four ways; the winner is what draws last.
    struct Case {
        const char* what;
        int firstOrder, secondOrder;  // sorting orders of the two canvases
        bool sameCanvas;
        const char* winner;
    };
    const Case cases[] = {
        {"later sibling in one canvas", 0, 0, true, "B"},
        {"higher sorting order, created first", 5, 1, false, "A"},
        {"higher sorting order, created last", 1, 5, false, "B"},
        {"equal orders: hierarchy order", 2, 2, false, "B"},
    };
    for (const Case& c : cases) {
        Canvas* first = canvas(std::string("First ") + c.what, c.firstOrder);
        // With sameCanvas both names point to one canvas, which is why the clean-up below destroys
        // the second only when it is a separate object.
        Canvas* second = c.sameCanvas ? first : canvas(std::string("Second ") + c.what, c.secondOrder);
        UIImage* a = image("A", *first, {0, 0}, {400, 400});
        UIImage* b = image("B", *second, {100, 0}, {400, 400});
        recordAll(a);
        recordAll(b);
        events.clear();
        // A covers x 340 to 740 and B 440 to 840, so x 590 lies in both.
        tap({540 + 50, 960});
        EXPECT_EQ(events, (std::vector<std::string>{std::string(c.winner) + " down", std::string(c.winner) + " up",
                                                    std::string(c.winner) + " click"}))
            << c.what;
        // Canvases left standing would cover the same spot in the next round and could take its
        // press.
        world().destroyImmediate(&first->gameObject());
        if (!c.sameCanvas) world().destroyImmediate(&second->gameObject());
    }
}

TEST_F(PointerRoutingTest, APressOnAButtonDoesNotReachTheGameBelowIt) {
    Canvas* game = canvas("Game", 0);
    Canvas* hud = canvas("HUD", 1);
    UIImage* area = image("Area", *game, {0, 0}, {1080, 1920});
    area->setColor(Color::clear());  // an invisible touch area still takes the pointer
    recordAll(area);
    // 600 below the centre is y 360, so the button covers y 280 to 440 in front of the full-screen
    // area.
    button("Retry", *hud, {0, -600}, {400, 160});

    feed().touchDown(0, {540, 360});
    frames(1);
    EXPECT_TRUE(ui().consumedPointer(0));
    EXPECT_TRUE(ui().pointerOverUI(0));
    feed().touchUp(0, {540, 360});
    frames(1);
    EXPECT_TRUE(ui().consumedPointer(0)) << "the release frame still belongs to the UI";
    EXPECT_EQ(events, (std::vector<std::string>{"Retry clicked"}));
    // One frame after the release the pointer is free again, so the game sees the next press on
    // nothing as its own.
    frames(1);
    EXPECT_FALSE(ui().consumedPointer(0));

    events.clear();
    // Beside the button, so the same area that heard nothing before now gets the whole tap.
    tap({200, 1500});
    EXPECT_EQ(events, (std::vector<std::string>{"Area down", "Area up", "Area click"}));
}

TEST_F(PointerRoutingTest, APressOnNothingIsLeftToTheGame) {
    button("Next", *canvas("HUD"), {0, -600}, {400, 160});
    // Any finger id may be asked about, not just 0. The point lies outside the button, the
    // canvas's only element, and an empty stretch of canvas takes nothing.
    feed().touchDown(3, {100, 1800});
    frames(1);
    EXPECT_FALSE(ui().consumedPointer(3));
    EXPECT_FALSE(ui().pointerOverUI());
    // A raycast answers for a position alone and needs no press: null where nothing is hit,
    // otherwise the object on top.
    EXPECT_EQ(ui().raycast({100, 1800}), nullptr);
    EXPECT_EQ(ui().raycast({540, 360})->name(), "Next");
}

TEST_F(PointerRoutingTest, FadedOrNonBlockingGroupsLetThePointerThrough) {
    // Only an alpha of 0 opens the group to the pointer; at 0.5 it still blocks like an opaque
    // one.
    struct Case {
        const char* what;
        float alpha;
        bool blocks;
        bool overlayTakesIt;
    };
    const Case cases[] = {
        {"opaque blocking group", 1.0f, true, true},
        {"faded out", 0.0f, true, false},
        {"half faded", 0.5f, true, true},
        {"not blocking", 1.0f, false, false},
    };
    for (const Case& c : cases) {
        Canvas* root = canvas(c.what);
        button("Below", *root, {0, 0}, {400, 400});
        // Created after the button and larger, so it lies on top and takes the tap unless its
        // group lets it through.
        UIImage* overlay = image("Overlay", *root, {0, 0}, {800, 800});
        recordAll(overlay);
        auto* group = overlay->gameObject().addComponent<CanvasGroup>();
        group->setAlpha(c.alpha);
        group->setBlocksRaycasts(c.blocks);
        events.clear();
        tap({540, 960});
        if (c.overlayTakesIt)
            EXPECT_EQ(events, (std::vector<std::string>{"Overlay down", "Overlay up", "Overlay click"})) << c.what;
        else
            EXPECT_EQ(events, (std::vector<std::string>{"Below clicked"})) << c.what;
        world().destroyImmediate(&root->gameObject());
    }
}

TEST_F(PointerRoutingTest, ANonInteractableGroupBlocksButDoesNotClick) {
    Canvas* root = canvas("HUD");
    UIButton* b = button("Next", *root, {0, 0}, {400, 160});
    auto* group = b->gameObject().addComponent<CanvasGroup>();
    group->setInteractable(false);
    tap({540, 960});
    EXPECT_TRUE(events.empty());
    // The button is still what the pointer hits, so elements below it would not get the press
    // either; only the click is held back.
    EXPECT_EQ(ui().raycast({540, 960}), &b->gameObject());
    group->setInteractable(true);
    tap({540, 960});
    EXPECT_EQ(events, (std::vector<std::string>{"Next clicked"}));
}

TEST_F(PointerRoutingTest, AClickNeedsTheReleaseOverTheSameElement) {
    Canvas* root = canvas("HUD");
    button("Next", *root, {0, 0}, {400, 160});
    feed().touchDown(0, {540, 960});
    frames(1);
    // The button ends at y 1040, so 1300 is well off it. Each step gets its own frame so the UI
    // sees the pointer leave before it is released.
    feed().touchMoved(0, {540, 1300});  // dragged off the button
    frames(1);
    feed().touchUp(0, {540, 1300});
    frames(1);
    EXPECT_TRUE(events.empty());
    // Off and back on again still clicks.
    feed().touchDown(0, {540, 960});
    frames(1);
    feed().touchMoved(0, {540, 1300});
    frames(1);
    feed().touchMoved(0, {560, 970});
    frames(1);
    // Only where the release happens counts, not the path: (560, 970) is inside the button again.
    feed().touchUp(0, {560, 970});
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Next clicked"}));
}

TEST_F(PointerRoutingTest, DragsFollowTheirPressWithDeltasAndFingersAreApart) {
    Canvas* root = canvas("Game");
    UIImage* area = image("Area", *root, {0, 0}, {1080, 1920});
    recordAll(area);
    feed().touchDown(7, {300, 400});
    frames(1);
    feed().touchMoved(7, {330, 440});
    // The first move gives two events in one frame, begin and then drag, so lastData holds the
    // drag: 30 and 40 from the press, whose position stays at (300, 400).
    frames(1);
    EXPECT_EQ(lastData.pointerId, 7);
    EXPECT_EQ(lastData.delta, Vec2(30, 40));
    EXPECT_EQ(lastData.pressPosition, Vec2(300, 400));
    // A second finger presses and lifts while the first still drags.
    feed().touchDown(8, {900, 1500});
    // Fed after the second finger's press, yet its drag is logged before that press.
    feed().touchMoved(7, {360, 440});
    frames(1);
    feed().touchUp(8, {900, 1500});
    frames(1);
    feed().touchUp(7, {360, 440});
    frames(1);
    // The second finger never moved, so it gets no drag events. The first still clicks after
    // dragging, because it lifts over the same element, and its drag ends after the click.
    EXPECT_EQ(events, (std::vector<std::string>{"Area down", "Area begin", "Area drag", "Area drag", "Area down",
                                                "Area up", "Area click", "Area up", "Area click", "Area end"}));
}

TEST_F(PointerRoutingTest, AMouseClickWithinOneFrameClicks) {
    button("Next", *canvas("HUD"), {0, 0}, {400, 160});
    feed().mouseMoved({540, 960});
    feed().mouseButton(0, true);
    // Press and release both arrive before the frame runs, so the button is already up when the UI
    // looks; the click must come from the queued events, not from the held state.
    feed().mouseButton(0, false);
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Next clicked"}));
    EXPECT_TRUE(ui().consumedPointer(UISystem::kMousePointerId));
}

TEST_F(PointerRoutingTest, HiddenOrDisabledElementsAreNotHit) {
    Canvas* root = canvas("HUD");
    button("Below", *root, {0, 0}, {400, 400});
    UIImage* cover = image("Cover", *root, {0, 0}, {400, 400});
    recordAll(cover);
    // Three ways to take the cover out, one per tap: component disabled, raycast target off,
    // object inactive. Each is undone before the next, so every tap tests a single one, and the
    // button below must get all three.
    cover->setEnabled(false);
    tap({540, 960});
    cover->setEnabled(true);
    cover->setRaycastTarget(false);
    tap({540, 960});
    cover->setRaycastTarget(true);
    cover->gameObject().setActive(false);
    tap({540, 960});
    EXPECT_EQ(events, (std::vector<std::string>{"Below clicked", "Below clicked", "Below clicked"}));
}

}  // namespace

/*
 * Tests two independent parts: the safe area component, which fits a panel's anchors to the usable
 * part of the screen, and the popup manager, which opens and closes popups by id. The safe area
 * tests set a screen size and a simulated device, both shared by the panels of a test, and compare
 * the resulting anchors and log lines. The popup tests register two recording popups with short
 * animations and follow the manager's list of active ones, the callbacks and the scale of the
 * containers.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "ui/PopupManager.h"
#include "ui/SafeArea.h"
#include "ui/SafeAreaDemo.h"

namespace ui_test {

using namespace testing_support;
namespace {

using Vantor::SafeArea;
using Vantor::SimDevice;

class SafeAreaTest : public UIFixture {
protected:
    // The simulated device and the editor switch are static, so they outlive a test. They are set
    // here and put back in the destructor, or one test would change the result of the next.
    SafeAreaTest() {
        SafeArea::Sim = SimDevice::None;
        SafeArea::setEditor(true);
    }
    ~SafeAreaTest() override {
        SafeArea::Sim = SimDevice::None;
        SafeArea::setEditor(false);
    }
    SafeArea* build(bool conformX = true, bool conformY = true) {
        world().beginBatch();
        host::GameObject* panel = stretched("Panel", *canvasObject("Canvas"));
        auto* area = panel->addComponent<SafeArea>();
        // Both flags are set before the batch ends, because the callers read the anchors straight
        // away and the first fit must already respect them.
        area->ConformX = conformX;
        area->ConformY = conformY;
        // The tests count the component's log lines to see how often it applied the area.
        area->Logging = true;
        world().endBatch();
        // Points at the newest panel only; panels built earlier stay in the world.
        rt = &host::RectTransform::of(*panel);
        return area;
    }
    host::RectTransform* rt = nullptr;
};

TEST_F(SafeAreaTest, TheSimulatedNotchSetsThePanelAnchors) {
    struct Case {
        int width, height;
        SimDevice sim;
        bool conformX, conformY;
        host::Vec2 min, max;
    };
    // Anchors are the area divided by the screen. In the first row the area starts at 102 and is
    // 2202 high, so y runs from 102/2436 = 0.0419 to 2304/2436 = 0.9458. With an axis switched
    // off, the panel keeps the full 0 to 1 on it.
    const Case cases[] = {
        {1125, 2436, SimDevice::iPhoneX, true, true, {0, 0.0418719f}, {1, 0.9458128f}},
        {1125, 2436, SimDevice::iPhoneX, true, false, {0, 0}, {1, 1}},
        {2436, 1125, SimDevice::iPhoneX, true, true, {0.05418719f, 0.056f}, {0.9458128f, 1.0f}},
        {2436, 1125, SimDevice::iPhoneX, false, true, {0, 0.056f}, {1, 1}},
        {1440, 2960, SimDevice::Pixel3XL_LSR, true, true, {0, 0}, {1, 0.9422297f}},
        {1080, 1920, SimDevice::None, true, true, {0, 0}, {1, 1}},
    };
    for (const Case& k : cases) {
        setScreen(k.width, k.height);
        SafeArea::Sim = k.sim;
        build(k.conformX, k.conformY);
        EXPECT_NEAR(rt->anchorMin().x, k.min.x, 1e-5f) << k.width << " " << int(k.sim);
        EXPECT_NEAR(rt->anchorMin().y, k.min.y, 1e-5f) << k.width << " " << int(k.sim);
        EXPECT_NEAR(rt->anchorMax().x, k.max.x, 1e-5f) << k.width << " " << int(k.sim);
        EXPECT_NEAR(rt->anchorMax().y, k.max.y, 1e-5f) << k.width << " " << int(k.sim);
    }
    // The second case has the same screen but ignores the vertical axis, so only the first one can
    // log this area.
    EXPECT_EQ(log().countContaining(
                  "New safe area applied to Panel: x=0, y=102, w=1125, h=2202 on full extents w=1125, h=2436"),
              1)
        << log().dump();
}

TEST_F(SafeAreaTest, ItReappliesOnlyWhenTheScreenOrTheAreaChanges) {
    setScreen(1125, 2436);
    SafeArea::Sim = SimDevice::iPhoneX;
    build();
    frames(3);
    EXPECT_EQ(log().countContaining("New safe area applied"), 1);
    // Changing the device alone, with the screen size unchanged, must be noticed on the next
    // frame.
    SafeArea::Sim = SimDevice::iPhoneXsMax;
    frames(1);
    EXPECT_EQ(log().countContaining("New safe area applied"), 2);
    EXPECT_NEAR(rt->anchorMin().y, 0.03794642f, 1e-6f);
    setScreen(2436, 1125);
    frames(1);
    EXPECT_NEAR(rt->anchorMin().x, 0.04910714f, 1e-6f);
    EXPECT_EQ(log().countContaining("New safe area applied"), 3);
}

TEST_F(SafeAreaTest, APanelWithoutARectTransformIsRemoved) {
    // A Ref turns false once its object is destroyed, which makes the last check possible; a raw
    // pointer would dangle.
    host::Ref<host::GameObject> plain = make("Plain");
    plain->addComponent<SafeArea>();
    EXPECT_EQ(log().count(host::LogLevel::Error, "Cannot apply safe area - no RectTransform found on Plain"), 1);
    frames(1);
    EXPECT_FALSE(plain);
}

TEST_F(SafeAreaTest, TheDemoKeyStepsThroughEverySimulatedDevice) {
    auto* demo = make("Demo")->addComponent<Vantor::SafeAreaDemo>();
    ASSERT_EQ(demo->Sims.size(), 5u);
    std::vector<SimDevice> seen;
    for (int i = 0; i < 5; ++i) {
        feed().keyDown("A");
        frames(1);
        // The key is released for a frame so that the next press counts as a new one.
        feed().keyUp("A");
        frames(1);
        seen.push_back(SafeArea::Sim);
    }
    // The simulation starts at None, so the first press moves on to the second entry and the fifth
    // wraps round to None again.
    EXPECT_EQ(seen, (std::vector<SimDevice>{SimDevice::iPhoneX, SimDevice::iPhoneXsMax, SimDevice::Pixel3XL_LSL,
                                            SimDevice::Pixel3XL_LSR, SimDevice::None}));
    EXPECT_EQ(log().count(host::LogLevel::Info, "Switched to sim device iPhoneX with debug key 'A'"), 1)
        << log().dump();
}

// The game (no editor) uses the screen's own safe area whatever `Sim` says, and has no demo switcher
// (its default key "A" also steers the player).
TEST_F(SafeAreaTest, OutsideTheEditorTheSimulationIsOffAndTheDemoRemovesItself) {
    SafeArea::setEditor(false);
    SafeArea::Sim = SimDevice::iPhoneX;
    build();
    frames(1);
    // The simulated notch would have lifted the lower edge to about 0.042; here the panel keeps
    // the whole screen.
    EXPECT_EQ(rt->anchorMin(), (host::Vec2{0, 0}));
    EXPECT_EQ(rt->anchorMax(), (host::Vec2{1, 1}));
    host::GameObject* go = make("Demo");
    go->addComponent<Vantor::SafeAreaDemo>();
    frames(1);
    // Only the component goes. The object stays, so it can still be asked for it.
    EXPECT_FALSE(go->getComponent<Vantor::SafeAreaDemo>());
}

// A popup that reports what reaches it.
class ProbePopup : public Vantor::Popup {
public:
    // Must be set before the popup is shown or hidden, because both overrides use it without a
    // null check.
    std::vector<std::string>* journal = nullptr;

protected:
    void OnShowing(const Data& inData) override {
        journal->push_back(name() + ":showing " + std::to_string(inData.size()));
    }
    void OnHiding() override {
        journal->push_back(name() + ":hiding");
        // The base class still has to do its own part of hiding, after the entry is written.
        Popup::OnHiding();
    }
};

class PopupTest : public UIFixture {
protected:
    PopupTest() {
        world().beginBatch();
        host::GameObject* ui = canvasObject("Canvas");
        managerObject = make("Popups");
        manager = managerObject->addComponent<Vantor::PopupManager>();
        for (const char* id : {"settings", "quit"}) {
            host::GameObject* go = rect(id, *ui, {600, 400});
            auto* p = go->addComponent<ProbePopup>();
            p->journal = &journal;
            p->animDuration = 0.3f;
            p->animClosedDuration = 0.2f;
            p->animContainer = &host::RectTransform::of(*rect("Container", *go, {500, 300}));
            // The list is filled inside the batch, so the manager knows both popups by the time it
            // starts.
            manager->popupInfos.push_back({id, p});
            popups.push_back(p);
        }
        host::GameObject* last = rect("Other", *ui, {10, 10});  // a later sibling
        (void)last;
        world().endBatch();
    }
    static float scale(Vantor::Popup* p) { return p->animContainer->transform().localScale().x; }
    // Lists the popups in the order they were opened, with the top one last; a popup opened twice
    // appears twice.
    std::vector<Vantor::Popup*> active() const {
        std::vector<Vantor::Popup*> out;
        for (auto& r : manager->activePopups) out.push_back(r.get());
        return out;
    }

    host::GameObject* managerObject = nullptr;
    Vantor::PopupManager* manager = nullptr;
    std::vector<Vantor::Popup*> popups;
    std::vector<std::string> journal;
};

TEST_F(PopupTest, PopupsStartHiddenAndShowScalesThemUpOnTop) {
    for (auto* p : popups) EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_EQ(Vantor::PopupManager::instance(), manager);
    manager->Show("settings", {std::any(7), std::any(std::string("x"))});
    Vantor::Popup* settings = popups[0];
    EXPECT_TRUE(settings->gameObject().activeSelf());
    // This popup was created first, before "quit" and "Other", so it is the last sibling only if
    // Show() moved it there.
    EXPECT_EQ(settings->transform().siblingIndex(), settings->transform().parent()->childCount() - 1);
    EXPECT_FLOAT_EQ(scale(settings), 0.2f);
    EXPECT_EQ(journal, std::vector<std::string>{"settings:showing 2"});
    // Just over the opening time of 0.3 s, in which the container grows from 0.2 to its full size.
    runFor(0.31);
    EXPECT_FLOAT_EQ(scale(settings), 1.0f);
    EXPECT_EQ(active(), std::vector<Vantor::Popup*>{settings});
}

TEST_F(PopupTest, HideCallsBackAtOnceAndDeactivatesWhenTheScaleDownEnds) {
    std::vector<std::string> closed;
    manager->Show("quit", {}, [&](bool cancelled, const Vantor::Popup::Data& out) {
        closed.push_back(std::string(cancelled ? "cancelled " : "done ") + std::to_string(out.size()));
    });
    runFor(0.31);
    journal.clear();
    // The two arguments reach the callback as they are: false gives "done" and one output value
    // gives the 1.
    popups[1]->Hide(false, {std::any(1)});
    EXPECT_EQ(closed, std::vector<std::string>{"done 1"});
    EXPECT_EQ(journal, std::vector<std::string>{"quit:hiding"});
    // The popup leaves the active list at once, so it no longer counts as the top one while it is
    // still shrinking.
    EXPECT_TRUE(manager->activePopups.empty());
    EXPECT_TRUE(popups[1]->gameObject().activeSelf()) << "until the closing tween ends";
    runFor(0.21);
    EXPECT_FLOAT_EQ(scale(popups[1]), 0.1f);
    EXPECT_FALSE(popups[1]->gameObject().activeSelf());
}

TEST_F(PopupTest, TheBackActionClosesOnlyATopPopupThatAllowsIt) {
    manager->CloseActivePopup();  // none showing: nothing
    EXPECT_TRUE(journal.empty());

    popups[1]->canAndroidBackClose = false;
    manager->Show("settings");
    manager->Show("quit");
    // Showing a popup that is already open adds a second entry and leaves the first in place.
    manager->Show("settings");  // listed twice
    EXPECT_EQ(active(), (std::vector<Vantor::Popup*>{popups[0], popups[1], popups[0]}));
    manager->CloseActivePopup();
    EXPECT_EQ(active(), (std::vector<Vantor::Popup*>{popups[0], popups[1]})) << "the last entry of it goes";
    // The top entry is now "quit", which refuses. The request ends there and does not pass on to
    // "settings" below it.
    manager->CloseActivePopup();
    EXPECT_EQ(active(), (std::vector<Vantor::Popup*>{popups[0], popups[1]})) << "the top one refuses";
}

TEST_F(PopupTest, AnUnknownIdIsReportedAndChangesNothing) {
    manager->Show("shop");
    EXPECT_EQ(log().count(host::LogLevel::Error, "[PopupController] Popup with id shop does not exist"), 1);
    EXPECT_TRUE(manager->activePopups.empty());
    for (auto* p : popups) EXPECT_FALSE(p->gameObject().activeSelf());
}

}  // namespace
}  // namespace ui_test

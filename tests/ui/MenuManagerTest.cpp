/*
 * Tests the menu manager's stack of canvases: pushing and popping with slides or fades, overlays,
 * showing outside the stack, and the errors raised on misuse. Canvases that write their
 * notifications into one shared journal let the tests check the order of calls across menus as
 * well as within one. Canvases have to register before initalize(), which puts the first of them
 * on the stack; after that, time is advanced by frames to follow the transitions. Positions,
 * alphas and active flags are read from the panels themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "core/VantorError.h"
#include "host/tween/Ease.h"
#include "host/ui/CanvasGroup.h"
#include "ui/UIManager.h"

namespace ui_test {

using namespace testing_support;
namespace {

using Journal = std::vector<std::string>;
using Manager = Vantor::BaseUIManager<UIMenuType>;

// A menu canvas that writes its notifications into a shared journal as "<name>:<notification>".
class RecordingCanvas : public Vantor::UIBaseMenuCanvas<UIMenuType> {
public:
    void setType(UIMenuType t) { _type = t; }
    void menuWillAppear() override { note("willAppear"); }
    void menuDidAppear() override { note("didAppear"); }
    void menuWillDisappear() override { note("willDisappear"); }
    void menuDidDisappear() override { note("didDisappear"); }
    // Not owned. All canvases of a test share the fixture's journal, so the entries of different
    // menus keep their true order; with null nothing is recorded.
    Journal* journal = nullptr;

private:
    void note(const char* what) {
        if (journal) journal->push_back(name() + ":" + what);
    }
};

// A slide starts one panel width to the side and an overlay one panel height above, so these must
// match the size of the stretched panel.
constexpr float kPanelWidth = 1080.0f;
constexpr float kPanelHeight = 1920.0f;
constexpr float kTime = Manager::kDefaultTransitionTime;

class MenuManagerTest : public UIFixture {
protected:
    MenuManagerTest() {
        host::GameObject* ui = make("UI");
        // The tag has to be there before the component is added, because the manager looks for the
        // tagged object on waking and logs an error if there is none.
        ui->setTag("UIParentTag");
        manager = ui->addComponent<UIManager>();
    }

    // Canvases are built in one batch so that their type is set before they register.
    RecordingCanvas* addCanvas(const std::string& name, UIMenuType type) {
        world().beginBatch();
        host::GameObject* go = canvasObject(name);
        // The group holds the panel's alpha, which the fade test reads through alpha().
        stretched("Panel", *go)->addComponent<host::CanvasGroup>();
        auto* c = go->addComponent<RecordingCanvas>();
        c->setType(type);
        c->journal = &journal;
        world().endBatch();
        return c;
    }
    // Game, Shop, Tutorial as A, B, C, and the manager initialised on A.
    void threeCanvases() {
        // Registration order matters: initalize() opens the canvas that registered first, so Game
        // must come before the others.
        a = addCanvas("A", UIMenuType::Game);
        b = addCanvas("B", UIMenuType::Shop);
        c = addCanvas("C", UIMenuType::Tutorial);
        manager->initalize();
        frames(1);
        // Drops the two entries of A's first appearance, so each test's journal holds only what it
        // caused itself.
        journal.clear();
    }
    static float x(RecordingCanvas* canvas) { return canvas->menu()->transform().localPosition().x; }
    static float y(RecordingCanvas* canvas) { return canvas->menu()->transform().localPosition().y; }
    static bool active(RecordingCanvas* canvas) { return canvas->gameObject().activeSelf(); }
    static int order(RecordingCanvas* canvas) { return canvas->getComponent<host::Canvas>()->sortingOrder(); }
    static float alpha(RecordingCanvas* canvas) { return canvas->menu()->getComponent<host::CanvasGroup>()->alpha(); }
    // Gives null while there is no current presentation. The downcast holds because every canvas
    // in this fixture comes from addCanvas().
    RecordingCanvas* current() const {
        auto* p = manager->currentPresentation();
        return p ? static_cast<RecordingCanvas*>(p->canvas.get()) : nullptr;
    }

    UIManager* manager = nullptr;
    RecordingCanvas *a = nullptr, *b = nullptr, *c = nullptr;
    Journal journal;
};

TEST_F(MenuManagerTest, CanvasesRegisterInactiveInOrderAndInitalizeAnnouncesTheFirst) {
    a = addCanvas("A", UIMenuType::Game);
    b = addCanvas("B", UIMenuType::Shop);
    c = addCanvas("C", UIMenuType::Tutorial);
    EXPECT_EQ(Manager::instance(), manager);
    // Sorting orders follow registration, so a canvas added later draws above the earlier ones.
    EXPECT_EQ((std::vector<int>{order(a), order(b), order(c)}), (std::vector<int>{0, 1, 2}));
    for (RecordingCanvas* m : {a, b, c}) {
        EXPECT_FALSE(active(m)) << m->name();
        EXPECT_EQ(m->transform().parent(), manager->uiContainer());
    }

    manager->initalize();
    EXPECT_TRUE(active(a));
    EXPECT_EQ(current(), a);
    ASSERT_EQ(manager->activeMenuStack().size(), 1u);
    EXPECT_EQ(journal, Journal{"A:willAppear"});  // did-appear never inside initalize
    frames(1);
    EXPECT_EQ(journal, (Journal{"A:willAppear", "A:didAppear"}));
}

TEST_F(MenuManagerTest, PushSlidesTheMenuInFromOnePanelWidthAlongOutExpo) {
    threeCanvases();
    manager->push(UIMenuType::Shop);
    EXPECT_EQ(current(), b);
    EXPECT_TRUE(active(b));
    EXPECT_EQ(order(b), 1);
    // The panel is already at its start position before a frame has run, so it cannot flash at its
    // rest position first.
    EXPECT_FLOAT_EQ(x(b), kPanelWidth);
    EXPECT_EQ(journal, (Journal{"B:willAppear", "A:willDisappear"}));

    int n = 0;
    // The limit of 60 frames ends the loop even if the panel never arrives. At frame 10, t is
    // about 0.48 and OutExpo has covered some 96 percent of the way, which leaves the panel about
    // 40 units from rest.
    while (x(b) != 0.0f && n < 60) {
        frames(1);
        ++n;
        const float t = float(n) * kDt / kTime;
        // The last frame is left out because rounding can put t on either side of 1; the loop
        // condition already requires x to reach exactly 0.
        if (t < 1.0f) {
            EXPECT_NEAR(x(b), kPanelWidth * (1.0f - host::evaluateEase(host::Ease::OutExpo, t)), 0.5f) << n;
        }
    }
    EXPECT_EQ(n, 21) << "0.35 s at 60 frames per second";
    EXPECT_EQ(journal, (Journal{"B:willAppear", "A:willDisappear", "B:didAppear", "A:didDisappear"}));
    EXPECT_FALSE(active(a));
    EXPECT_TRUE(active(b));
}

TEST_F(MenuManagerTest, PopReturnsAtOnceAndKeepsTheLeavingMenuInViewForTheTransition) {
    threeCanvases();
    manager->push(UIMenuType::Shop);
    runFor(kTime + 0.05);
    journal.clear();

    bool called = false;
    // The callback writes into the journal too, which shows that it runs after both closing
    // notifications.
    manager->pop(kTime, Manager::TransitionType::Slide, [&] {
        journal.push_back("callback");
        called = true;
    });
    EXPECT_EQ(current(), a);
    EXPECT_TRUE(active(a));
    EXPECT_TRUE(active(b));
    EXPECT_EQ(manager->activeMenuStack().size(), 1u);
    EXPECT_EQ(journal, (Journal{"A:willAppear", "B:willDisappear"}));
    // This stops at 0.30 s of a 0.35 s transition, and the next 0.1 s carries it past the end. The
    // stack had already shrunk when pop() returned, so only the view lags behind.
    runFor(kTime - 0.05);
    EXPECT_TRUE(active(b)) << "still in view";
    EXPECT_FALSE(called);
    runFor(0.1);
    EXPECT_FALSE(active(b));
    EXPECT_EQ(journal, (Journal{"A:willAppear", "B:willDisappear", "A:didAppear", "B:didDisappear", "callback"}));
}

TEST_F(MenuManagerTest, FadePushCrossFadesTheArrivingAndTheLeavingPanel) {
    threeCanvases();
    manager->push(UIMenuType::Shop, kTime, Manager::TransitionType::FadeIn);
    EXPECT_FLOAT_EQ(alpha(b), 0.0f);
    EXPECT_FLOAT_EQ(alpha(a), 1.0f);
    EXPECT_FLOAT_EQ(x(b), 0.0f) << "a fade does not move the panel";
    runFor(kTime / 2);
    EXPECT_GT(alpha(b), 0.0f);
    EXPECT_LT(alpha(b), 1.0f);
    EXPECT_NEAR(alpha(a) + alpha(b), 1.0f, 1e-4f) << "both along the same curve";
    // Together with the first half this makes 0.37 s, just past the end of the fade.
    runFor(kTime / 2 + 0.02);
    EXPECT_FLOAT_EQ(alpha(b), 1.0f);
    EXPECT_FLOAT_EQ(alpha(a), 0.0f);
    EXPECT_FALSE(active(a));
    EXPECT_EQ(journal, (Journal{"B:willAppear", "A:willDisappear", "B:didAppear", "A:didDisappear"}));
}

TEST_F(MenuManagerTest, PresentDropsAnOverlayInAndPopDismissesItUpwardsWithoutNotifications) {
    threeCanvases();
    manager->present(UIMenuType::Tutorial);
    EXPECT_EQ(current(), c);
    EXPECT_TRUE(active(a)) << "the menu below stays drawn";
    EXPECT_FLOAT_EQ(y(c), kPanelHeight);
    // Keeps the lowest position seen on the way in. The panel starts at 1920 and rests at 0, so a
    // value below 0 can only come from the overshoot.
    float lowest = y(c);
    for (int i = 0; i < 21; ++i) {
        frames(1);
        lowest = std::min(lowest, y(c));
    }
    EXPECT_FLOAT_EQ(y(c), 0.0f);
    EXPECT_LT(lowest, 0.0f) << "OutBack overshoots below the rest position";

    bool called = false;
    manager->pop(kTime, Manager::TransitionType::Slide, [&] { called = true; });
    EXPECT_EQ(current(), a);
    EXPECT_EQ(manager->activeMenuStack().size(), 1u);
    float highest = 0;
    // The closing takes 21 frames, so the overlay must stay active through the first 20 and go on
    // the last.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        highest = std::max(highest, y(c));
        EXPECT_TRUE(active(c));
    }
    frames(1);
    EXPECT_FLOAT_EQ(y(c), kPanelHeight);
    // The way out must not overshoot, unlike the way in.
    EXPECT_LE(highest, kPanelHeight);
    EXPECT_FALSE(active(c));
    EXPECT_TRUE(called);
    // An overlay leaves the menu below in place, so neither of the two is told of appearing or
    // disappearing.
    EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(MenuManagerTest, DismissWithNoTimeHidesTheOverlayAndCallsBackAtOnce) {
    threeCanvases();
    manager->present(UIMenuType::Tutorial);
    // Only 5 of the 21 frames have passed, so the dismissal comes while the overlay is still
    // dropping in and must cut that short.
    frames(5);
    bool called = false;
    manager->dismiss(0.0f, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(active(c));
    // The panel is put at the end of its closing path at once, without a frame in between.
    EXPECT_EQ(c->menu()->anchoredPosition().y, kPanelHeight);
    EXPECT_EQ(current(), a);
}

TEST_F(MenuManagerTest, TypedPopUnwindsToTheNamedMenuNotifyingEveryRemovedOne) {
    threeCanvases();
    manager->push(UIMenuType::Shop);
    manager->push(UIMenuType::Tutorial);
    // The second push starts while the first is still sliding; half a second is enough for both to
    // finish.
    runFor(0.5);
    journal.clear();

    manager->pop(UIMenuType::Game);
    ASSERT_EQ(manager->activeMenuStack().size(), 1u);
    EXPECT_EQ(current(), a);
    // C is told twice that it will disappear. Unwinding notifies C and B and finishes both at
    // once, and then C, as the menu that was in view, also leaves through the normal transition to
    // A. Its second did-disappear therefore comes only when that transition ends.
    EXPECT_EQ(journal, (Journal{"C:willDisappear", "C:didDisappear", "B:willDisappear", "B:didDisappear",
                                "A:willAppear", "C:willDisappear"}));
    runFor(0.4);
    EXPECT_EQ(journal, (Journal{"C:willDisappear", "C:didDisappear", "B:willDisappear", "B:didDisappear",
                                "A:willAppear", "C:willDisappear", "A:didAppear", "C:didDisappear"}));
    EXPECT_FALSE(active(c));
    EXPECT_TRUE(active(a));
}

TEST_F(MenuManagerTest, TypedPopToTheCurrentMenuChangesNothingButCallsBack) {
    threeCanvases();
    manager->push(UIMenuType::Shop);
    runFor(0.5);
    journal.clear();
    bool called = false;
    // Shop is already on top, so there is nothing to unwind and no transition to notify about, yet
    // the caller still gets its callback.
    manager->pop(UIMenuType::Shop, kTime, Manager::TransitionType::Slide, [&] { called = true; });
    runFor(0.5);
    EXPECT_TRUE(called);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(current(), b);
    EXPECT_TRUE(active(b));
    EXPECT_EQ(manager->activeMenuStack().size(), 2u);
}

TEST_F(MenuManagerTest, ShowAndHideWorkOutsideTheStack) {
    threeCanvases();
    manager->show(UIMenuType::Tutorial);
    EXPECT_TRUE(active(c));
    EXPECT_EQ(journal, Journal{"C:willAppear"});
    frames(1);
    manager->hide(UIMenuType::Tutorial);
    EXPECT_FALSE(active(c));
    // The did-notifications arrive with the following frame, while the active flag changes at
    // once.
    frames(1);
    EXPECT_EQ(journal, (Journal{"C:willAppear", "C:didAppear", "C:willDisappear", "C:didDisappear"}));
    EXPECT_EQ(manager->activeMenuStack().size(), 1u);

    // A destroyed canvas is ignored quietly, whereas a type that never registered raises an error,
    // as the misuse test shows.
    world().destroyImmediate(&b->gameObject());
    journal.clear();
    EXPECT_NO_THROW(manager->show(UIMenuType::Shop));
    frames(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(MenuManagerTest, MisuseRaisesTheNamedErrorAndChangesNothing) {
    a = addCanvas("A", UIMenuType::Game);
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // Only Game is registered, so looking up Shop, Tutorial or None fails. The last two calls fail
    // because the stack holds a single entry and nothing would be left below it.
    const Case cases[] = {
        {[&] { manager->show(UIMenuType::Shop); }, "[UIManager::show] Type: 'Shop' could no be found in dictionary!"},
        {[&] { manager->hide(UIMenuType::Tutorial); },
         "[UIManager::hide] Type: 'Tutorial' could no be found in dictionary!"},
        {[&] { manager->push(UIMenuType::Shop); }, "[UIManager::push] Type: 'Shop' could no be found in dictionary!"},
        {[&] { manager->present(UIMenuType::None); },
         "[UIManager::present] Type: 'None' could no be found in dictionary!"},
        {[&] { manager->pop(); }, "[UIManager::pop] There is no presentation below the current one!"},
        {[&] { manager->dismiss(0.0f); }, "[UIManager::dismiss] There is no presentation below the current one!"},
    };
    // The table above only stores the calls; they run in the loop, after the manager has its first
    // menu.
    manager->initalize();
    for (const Case& k : cases) {
        try {
            k.call();
            // Records the missing error without leaving the test, so the stack checks below still
            // run for this case.
            ADD_FAILURE() << "no error for " << k.message;
        } catch (const Vantor::VantorError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
        // A rejected call must leave the stack, the current menu and its visibility as they were.
        EXPECT_EQ(manager->activeMenuStack().size(), 1u) << k.message;
        EXPECT_EQ(current(), a) << k.message;
        EXPECT_TRUE(active(a)) << k.message;
    }
}

TEST_F(MenuManagerTest, InitalizeWithTheFirstCanvasDestroyedNamesIt) {
    a = addCanvas("Game Menu", UIMenuType::Game);
    // The registration outlives the object, so initalize() still finds an entry and can name the
    // canvas in its error.
    world().destroyImmediate(&a->gameObject());
    try {
        manager->initalize();
        ADD_FAILURE() << "no error";
    } catch (const Vantor::VantorError& e) {
        EXPECT_STREQ(e.what(),
                     "[UIManager::Start] Canvas 'Game Menu' does NOT HAVE UIBaseMenuCanvas component! Add "
                     "UIBaseMenuCanvas component to the Canvas.");
    }
}

// Uses a bare world, because the fixture would add the tagged container whose absence is tested
// here.
TEST(MenuManagerSetUpTest, InitalizeWithoutCanvasesAndAManagerWithoutContainerFail) {
    testing_support::LogCapture log;
    host::World world;
    world.createScene("Test");
    auto* orphan = world.createObject("UI")->addComponent<UIManager>();
    EXPECT_EQ(log.count(host::LogLevel::Error, "[UIManager::Awake] no scene object is tagged 'UIParentTag'!"), 1)
        << log.dump();
    EXPECT_THROW(orphan->initalize(), Vantor::VantorError);
}

}  // namespace
}  // namespace ui_test

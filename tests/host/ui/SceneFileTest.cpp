// UI written in scene files: buttons and event triggers call public methods of their target
// component when scripted pointer input presses them; a world-space label stays where it is put.
#include <gtest/gtest.h>

#include <boost/describe.hpp>

#include <filesystem>

#include "UIFixture.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/core/Registration.h"
#include "host/input/ScriptedInput.h"
#include "host/scene/Behaviour.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIText.h"

using namespace host;

// Stands in for the game manager: the methods a HUD's buttons call.
class LevelFlowProbe final : public Behaviour {
public:
    void nextLevel() { ++nexts; }
    void retryLevel() { ++retries; }
    // Copies the position out while the event is being delivered, because currentEvent() is null
    // again afterwards. The null check lets the method also be called with no event at hand.
    void touched() {
        ++touches;
        if (const PointerEventData* e = UISystem::of(world()).currentEvent()) touchedAt = e->position;
    }
    int nexts = 0, retries = 0, touches = 0;
    Vec2 touchedAt;

    // The lists are bases, public, protected and private members. The three methods are described
    // so that they can be looked up by name; the counters are left out because the tests read them
    // directly.
    BOOST_DESCRIBE_CLASS(LevelFlowProbe, (), (nextLevel, retryLevel, touched), (), ())
};
HOST_REGISTER_COMPONENT(LevelFlowProbe, "LevelFlowProbe", "LevelFlowProbe");

namespace {

class SceneFileTest : public testing_support::UIFixture {
protected:
    SceneFileTest() {
        installContentLoader();
        // Not __FILE__: a compiler cache may make it relative to the build directory.
        AssetDatabase::setRoot(
            (std::filesystem::path(HATCHWAY_TEST_DATA).parent_path() / "host" / "ui" / "data").string());
        // Half the 1080 x 1920 reference in each direction, so a canvas unit is half a pixel in
        // the pointer positions below.
        setScreen(540, 960);
    }
    // Drops the world here, while the base class members are still alive.
    ~SceneFileTest() override { _world.reset(); }
    // Valid only after a scene with a "Managers" object has loaded, which is why the tests assert
    // on loadScene first.
    LevelFlowProbe& probe() { return *world().find("Managers")->getComponent<LevelFlowProbe>(); }
    // An ASSERT returns only from the function it stands in: a script that does not parse is
    // recorded as a failure, but the calling test goes on without that input.
    void play(const char* script) {
        ScriptParseResult parsed = ScriptedInput::parse(script, "test");
        ASSERT_TRUE(parsed) << parsed.error;
        InputSystem::install(world()).setScript(std::move(*parsed.script));
    }
};

TEST_F(SceneFileTest, ATapOnAButtonCallsItsBoundMethod) {
    ASSERT_TRUE(world().loadScene("ButtonBinding")) << log().dump();
    EXPECT_EQ(log().errors(), 0) << log().dump();
    // Next: 420 x 160 canvas units from (250, 200) above the bottom centre; half that on screen.
    play(
        "frame 3 pointer 395 140\n"
        "frame 6 touch 2 395 140\n");
    // Both presses hit the middle of the button: 270 + 250 / 2 = 395 across, and 200 / 2 + 160 / 4
    // = 140 up. One comes from the pointer and one from a touch, so the count is 2.
    frames(8);
    EXPECT_EQ(probe().nexts, 2);
    EXPECT_EQ(probe().retries, 0);
    EXPECT_EQ(probe().touches, 0);
}

TEST_F(SceneFileTest, AMissingMethodIsReportedAndTheOtherBindingsStillRun) {
    ASSERT_TRUE(world().loadScene("ButtonBinding")) << log().dump();
    play("frame 2 pointer 145 140\n");
    frames(4);
    // A single press gives two retries: the unresolved binding neither stops the others nor is
    // reported more than once.
    EXPECT_EQ(probe().retries, 2);
    EXPECT_EQ(log().count(LogLevel::Warning,
                          "[Button::onClick] 'Retry': 'LevelFlowProbe' has no public method "
                          "'noSuchMethod'"),
              1)
        << log().dump();
}

TEST_F(SceneFileTest, AnEventTriggerEntryCallsItsMethodWithTheEventAtHand) {
    ASSERT_TRUE(world().loadScene("ButtonBinding")) << log().dump();
    play("frame 2 touch 4 100 800\n");
    frames(4);
    EXPECT_EQ(probe().touches, 1);
    // The event position is in screen pixels, so the scripted 100, 800 arrives without canvas
    // scaling.
    EXPECT_EQ(probe().touchedAt, Vec2(100, 800));
    EXPECT_EQ(UISystem::of(world()).currentEvent(), nullptr);
}

TEST_F(SceneFileTest, CodeCanClickAndListenToo) {
    ASSERT_TRUE(world().loadScene("ButtonBinding")) << log().dump();
    auto* next = world().find("HUD/Next")->getComponent<UIButton>();
    int heard = 0;
    next->onClick().addListener([&] { ++heard; });
    next->click();
    // click() runs the scene's binding and the added listener before it returns, so no frame is
    // needed in between.
    EXPECT_EQ(probe().nexts, 1);
    EXPECT_EQ(heard, 1);
    next->setInteractable(false);
    next->click();
    EXPECT_EQ(heard, 1);
}

TEST_F(SceneFileTest, AWorldSpaceLabelKeepsItsPlaceInTheScene) {
    ASSERT_TRUE(world().loadScene("WorldLabel")) << log().dump();
    EXPECT_EQ(log().errors(), 0) << log().dump();
    frames(2);
    GameObject* label = world().find("Gate/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->transform().localPosition(), Vec3(0, 2.5f, 0));
    EXPECT_EQ(label->getComponent<RectTransform>()->rect().width, 200.0f);
    GameObject* count = world().find("Gate/Label/Count");
    EXPECT_EQ(count->getComponent<UIText>()->text(), "0/5");
    EXPECT_EQ(count->transform().localPosition(), Vec3(0, 10, 0)) << "placed by its anchored position";
}

}  // namespace

/*
 * Drives ApplicationInitializer through a headless world and checks what can be seen from outside:
 * log lines, frame pacing, hook order and the scene-loaded broadcast. The fixture replaces scene
 * loading with a loader built in code, so no scene files are needed. Tests create the components,
 * then step frames or send focus, pause, quit and scene loads by hand, and compare what was logged
 * or recorded.
 */
#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "HeadlessWorld.h"
#include "app/ApplicationInitializer.h"
#include "app/ApplicationManager.h"
#include "core/Dispatcher.h"
#include "host/content/ContentLoader.h"

namespace app_tests {
namespace {

using host::LogLevel;
using Vantor::ApplicationInitializer;
using Vantor::Dispatcher;

// Records the start-up hooks in the order they run.
struct GameInitializer : ApplicationInitializer {
    // The hooks write through this pointer unchecked, so it must be set before the first frame.
    std::vector<std::string>* hooks = nullptr;
    void setLanguage() override { hooks->push_back("setLanguage"); }
    void setConfigData() override { hooks->push_back("setConfigData"); }
    void updateGameData() override { hooks->push_back("updateGameData"); }
    void setDatabaseOperations() override { hooks->push_back("setDatabaseOperations"); }
};

// Looks both singletons up in its quit hook, which runs after theirs.
struct QuitProbe : host::Behaviour {
    // Must be set before the world quits; the answers are pushed in the order initializer,
    // dispatcher.
    std::vector<bool>* found = nullptr;
    void onApplicationQuit() override {
        found->push_back(ApplicationInitializer::instance() != nullptr);
        found->push_back(Dispatcher::instance() != nullptr);
    }
};

// Scenes built in code: each load makes one object named after the scene.
class ApplicationInitializerTest : public testing_support::HeadlessWorld {
protected:
    ApplicationInitializerTest() {
        // Returning true reports success for whatever name is asked, so tests can load scenes that
        // exist nowhere else.
        host::World::setSceneFileLoader([](host::World& w, host::Scene&, const std::string& name) {
            w.createObject(name + " content");
            return true;
        });
    }

    // The dispatcher is made first, so it already exists when the initializer is created. Passing
    // false leaves it out.
    ApplicationInitializer* startUp(bool withDispatcher = true) {
        if (withDispatcher) make("Dispatcher")->addComponent<Dispatcher>();
        return make("ApplicationInitializer")->addComponent<ApplicationInitializer>();
    }
    std::vector<std::string> linesStartingWith(std::string_view prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        for (auto& l : _log.lines())
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
        return out;
    }
    // Matches whole lines and gives the position of the first one, so two results can be compared
    // to check logging order.
    int indexOf(std::string_view text) const {
        for (std::size_t i = 0; i < _log.lines().size(); ++i)
            if (_log.lines()[i].text == text) return int(i);
        return -1;
    }
};

TEST_F(ApplicationInitializerTest, StartUpLogsOnceAfterCreationAndFixesThePacing) {
    startUp();
    EXPECT_EQ(world().time().targetFrameRate, 60) << "set by the creation hook";
    EXPECT_EQ(log().count("[ApplicationInitializer::applicationDidStart]"), 0);

    // Overwritten so that the 60 expected below proves the rate is set again at start, not merely
    // left over from creation. Stepping three frames shows that the start line is logged once and
    // not per frame.
    world().time().targetFrameRate = 30;
    frames(3);
    EXPECT_EQ(log().count(LogLevel::Info, "[ApplicationInitializer::applicationDidStart]"), 1) << log().dump();
    EXPECT_LT(indexOf("[ApplicationInitializer::Awake] SingletonDontDestroy object initialized."),
              indexOf("[ApplicationInitializer::applicationDidStart]"));
    EXPECT_EQ(world().time().vSyncCount, 0);
    EXPECT_EQ(world().time().targetFrameRate, 60);
}

TEST_F(ApplicationInitializerTest, HooksOfAGameSubclassRunInOrder) {
    std::vector<std::string> hooks;
    make("Dispatcher")->addComponent<Dispatcher>();
    auto* init = make("Init")->addComponent<GameInitializer>();
    // Set after addComponent has returned, which works because creation runs none of the four
    // overrides; they first run during the frame below.
    init->hooks = &hooks;
    EXPECT_TRUE(log().has("[ApplicationInitializer::Awake] SingletonDontDestroy object initialized.")) << log().dump();
    EXPECT_EQ(ApplicationInitializer::instance(), init);

    frames(1);
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"setLanguage", "setConfigData", "updateGameData", "setDatabaseOperations"}));
    // Emptied so that the next comparison sees only the focus changes: losing focus runs no hook,
    // and regaining it runs updateGameData alone.
    hooks.clear();
    world().sendApplicationFocus(false);
    world().sendApplicationFocus(true);
    EXPECT_EQ(hooks, (std::vector<std::string>{"updateGameData"}));
    hooks.clear();

    std::vector<bool> found;
    make("Probe")->addComponent<QuitProbe>()->found = &found;
    world().quit();
    EXPECT_EQ(hooks, (std::vector<std::string>{"setDatabaseOperations"}));
    // Its own quit hook replaces the singleton's, so its type stays reachable while quitting.
    EXPECT_EQ(found, (std::vector<bool>{true, false}));
}

TEST_F(ApplicationInitializerTest, BackgroundAndBackLogsPauseTwiceAndFocusOnce) {
    startUp();
    frames(1);
    // Drops the start-up lines, which carry the same prefix as the ones collected below.
    log().clear();
    world().sendApplicationPause(true);
    world().sendApplicationFocus(false);
    world().sendApplicationPause(false);
    world().sendApplicationFocus(true);
    // Four signals give three lines: both pause states are logged, but losing focus is not.
    EXPECT_EQ(linesStartingWith("[ApplicationInitializer::"),
              (std::vector<std::string>{"[ApplicationInitializer::OnApplicationPause] pause: True",
                                        "[ApplicationInitializer::OnApplicationPause] pause: False",
                                        "[ApplicationInitializer::OnApplicationFocus]"}));
}

TEST_F(ApplicationInitializerTest, AdditiveLoadLogsOnceAndBroadcastsSceneLoaded) {
    ApplicationInitializer* init = startUp();
    testing_support::EventRecorder recorder;
    recorder.listen<host::SceneHandle>("SceneLoaded");

    ASSERT_TRUE(world().loadScene("Extra", host::LoadSceneMode::Additive));
    EXPECT_EQ(linesStartingWith("Loaded scene: "), (std::vector<std::string>{"Loaded scene: Extra mode: Additive"}));
    // An assertion that stops the test, because the lines below index the first event.
    ASSERT_EQ(recorder.events().size(), 1u);
    EXPECT_EQ(recorder.events()[0].sender, init) << "the component itself is the sender";
    EXPECT_EQ(recorder.events()[0].payload, "Extra");
}

TEST_F(ApplicationInitializerTest, WithoutADispatcherTheLineIsStillLogged) {
    startUp(false);
    ASSERT_TRUE(world().loadScene("Extra", host::LoadSceneMode::Single));
    EXPECT_EQ(log().count(LogLevel::Info, "Loaded scene: Extra mode: Single"), 1) << log().dump();
    // The broadcast has no dispatcher to go through here, and that must not be logged as an error.
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(ApplicationInitializerTest, DisabledItStopsReportingScenes) {
    ApplicationInitializer* init = startUp();
    init->setEnabled(false);
    // No frame is stepped between disabling and loading, so the reporting has to stop at once.
    world().loadScene("Extra", host::LoadSceneMode::Additive);
    EXPECT_TRUE(linesStartingWith("Loaded scene: ").empty()) << log().dump();
}

TEST_F(ApplicationInitializerTest, RejectedCopySetsTheFrameRateAndDoesNotSubscribe) {
    ApplicationInitializer* first = startUp();
    // Moved away from 60 so that the check below shows that even a rejected copy sets the rate.
    world().time().targetFrameRate = 30;
    auto* copyObject = make("Copy");
    // The result goes straight into a Ref, which tests false once the component is destroyed; a
    // raw pointer could not show that.
    host::Ref<ApplicationInitializer> copy(copyObject->addComponent<ApplicationInitializer>());
    EXPECT_FALSE(copy);
    EXPECT_EQ(log().count(LogLevel::Info,
                          "[ApplicationInitializer::Awake] 'ApplicationInitializer' already created! Kelnode has other "
                          "components, so just destroying newly created component."),
              1)
        << log().dump();
    EXPECT_EQ(world().time().targetFrameRate, 60);
    EXPECT_EQ(ApplicationInitializer::instance(), first);

    world().loadScene("Extra", host::LoadSceneMode::Additive);
    // A second subscriber would have logged a second line, so exactly one shows that only the
    // first instance listens.
    EXPECT_EQ(linesStartingWith("Loaded scene: ").size(), 1u);
}

TEST_F(ApplicationInitializerTest, ApplicationManagerSetsTheFrameRateBeforeItsFirstFrame) {
    make("Manager")->addComponent<Vantor::ApplicationManager>();
    // Changed after the component was added, so a rate set only at creation would not pass; it has
    // to be written while the first frame is stepped.
    world().time().targetFrameRate = 30;
    frames(1);
    EXPECT_EQ(world().time().targetFrameRate, 60);
}

}  // namespace
}  // namespace app_tests

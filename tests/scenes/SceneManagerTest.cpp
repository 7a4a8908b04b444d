// The scene manager: the steps of a push and their log lines, the one-change guard, refused
// loads, a push under a paused game, and additive scenes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "EventRecorder.h"
#include "SceneFixture.h"
#include "core/VantorError.h"
#include "host/tween/Tweens.h"
#include "host/ui/UIImage.h"
#include "scenes/DefaultTransition.h"

namespace {

using Lines = std::vector<std::string>;

// Drives the scene manager through pushes and additive loads in a headless world and checks the
// active scene, the manager's records and its log lines. A push updates the current and previous
// scene and closes the guard within the call, but the load and the uncovering take further frames,
// so tests wait with untilIdle() before they look at the active scene. Additive scenes follow a
// looser path: their names are listed at once, and the guard does not hold them back.
class SceneManagerTest : public SceneFixture {};

TEST_F(SceneManagerTest, StartLogsTheSceneCounts) {
    ASSERT_NE(manager, nullptr);
    // Five is the start scene plus the four others the fixture writes; only Main is loaded at this
    // point.
    EXPECT_TRUE(log().has("[SceneManager::initialSceneOperations] Scene count: 1, Scene count in BuildSettings: 5"));
    EXPECT_EQ(manager->currentScene().sceneName, "Main");
    EXPECT_TRUE(log().has("[SceneManager::OnSceneLoaded] Main, Mode: Single"));
}

TEST_F(SceneManagerTest, PushRunsItsStepsInOrder) {
    testing_support::EventRecorder progress;
    progress.listen<float>("SceneLoadingProgress");
    progress.listen<host::SceneLoadOperation*>("SceneLoadingComplete");
    // Drops the lines of the start scene's own load, so the list compared below holds those of the
    // push alone.
    log().clear();
    manager->pushScene("Second");
    EXPECT_TRUE(manager->changing());
    EXPECT_EQ(manager->prevScene().sceneName, "Main");
    EXPECT_EQ(manager->currentScene().sceneName, "Second");
    ASSERT_NE(agent(), nullptr);
    EXPECT_TRUE(agent()->showingLoadingBar()) << "the default transition covers at once and shows the bar";
    EXPECT_GT(untilIdle(), 0);
    EXPECT_EQ(activeName(), "Second");
    EXPECT_NE(world().find("SceneManager/Transition"), nullptr) << "the manager and its agent survive";
    EXPECT_EQ(sceneLines(),
              (Lines{
                  "[TransitionAgent::onSceneLoadingProgress] e.data: 0",
                  "[SceneManager::OnSceneLoaded] Main",
                  "[SceneManager::OnSceneLoaded] Second, Mode: Single",
                  "[SceneManager::onActiveSceneChanged] Current: Main, Next: Second",
                  "[SceneManager::sceneLoading] Loading progess: 100%",
                  "[TransitionAgent::onSceneLoadingProgress] e.data: 1",
                  fmt::format("[SceneManager::onSceneLoadingComplete] Scenename: Second Load Cost: {}sec. ",
                              manager->sceneTotalLoadTime()),
              }));
    EXPECT_GT(manager->sceneTotalLoadTime(), 0.09f);
    // Progress starts at 0 and ends with 1; completion is local to the manager's own object.
    ASSERT_EQ(progress.events().size(), 2u);
    EXPECT_EQ(progress.events()[0].payload, "0");
    EXPECT_EQ(progress.events()[1].payload, "1");
    EXPECT_FALSE(agent()->showingLoadingBar());
    EXPECT_FALSE(agent()->transitionImage()->enabled());
}

TEST_F(SceneManagerTest, SecondPushWhileOneIsUnderWayIsRefused) {
    manager->pushScene("Second");
    log().clear();
    manager->pushScene("Third", false);
    EXPECT_EQ(
        log().count("[SceneManager::loadSceneAsync] There is an active scene operation. Cannot execute operations "
                    "concurrently."),
        1);
    // An accepted push changes this record within the call, so it would already read Third if the
    // refusal came too late.
    EXPECT_EQ(manager->currentScene().sceneName, "Second");
    untilIdle();
    EXPECT_EQ(activeName(), "Second");
    // The guard opens once the uncovering is done.
    manager->pushScene("Third");
    untilIdle();
    EXPECT_EQ(activeName(), "Third");
    EXPECT_EQ(manager->prevScene().sceneName, "Second");
}

TEST_F(SceneManagerTest, RefusedLoadLeavesTheStateAsItWas) {
    // An unknown scene throws, unlike a push during a change, which only logs. The guard must be
    // open again afterwards, or the valid push further down would be refused.
    EXPECT_THROW(manager->pushScene("Nowhere"), Vantor::VantorError);
    EXPECT_FALSE(manager->changing());
    EXPECT_EQ(manager->currentScene().sceneName, "Main");
    // Still empty, since no push has succeeded; it becomes Main only with the push to Second.
    EXPECT_EQ(manager->prevScene().sceneName, "");
    manager->pushScene("Second");
    untilIdle();
    EXPECT_EQ(activeName(), "Second");
    EXPECT_EQ(manager->prevScene().sceneName, "Main");
}

TEST_F(SceneManagerTest, PushEndsAtTimeScaleZero) {
    // Scaled time stands still here, so a fade or wait measured in it would never end.
    world().time().timeScale = 0.0f;
    manager->pushScene("Second");
    // untilIdle() gives up after 600 frames without failing, so the bound of 60 is what tells a
    // finished push from a stuck one.
    EXPECT_LT(untilIdle(), 60);
    EXPECT_FALSE(manager->changing());
    EXPECT_EQ(activeName(), "Second");
    EXPECT_FALSE(agent()->transitionImage()->enabled());
}

TEST_F(SceneManagerTest, PushWithoutATransitionKillsRunningTweens) {
    float value = 0.0f;
    bool completed = false;
    // Ten seconds is far longer than the few frames run here, so a value that stops moving means
    // the tween was killed and did not simply finish.
    host::tweenFloat(0.0f, 1.0f, 10.0f, [&](float v) { value = v; }).onComplete([&] { completed = true; });
    frames(2);
    manager->pushScene("Second", std::make_shared<Vantor::DefaultTransition>());
    frames(2);
    EXPECT_GT(value, 0.0f) << "a push with a transition leaves tweens alone";
    float before = value;
    manager->pushScene("Third");  // refused, but the tweens are killed first
    frames(2);
    // A live tween would have moved on in those two frames. Killing it also leaves the completion
    // callback uncalled.
    EXPECT_EQ(value, before);
    EXPECT_FALSE(completed);
}

TEST_F(SceneManagerTest, AdditiveSceneAddedRemovedByAPushAndAddedAgain) {
    manager->addScene("Extra");
    untilIdle();
    frames(1);
    EXPECT_EQ(activeName(), "Extra") << "an added scene becomes active once loaded";
    EXPECT_EQ(manager->loadedAdditiveScenes(), (Lines{"Extra"}));
    log().clear();
    // Adding a loaded scene again is not an error: it logs one line and the call returns normally.
    manager->addScene("Extra");
    EXPECT_EQ(log().count("[SceneManager::loadAdditiveScene] Scene: Extra already loaded."), 1);

    manager->pushScene("Second");
    // The list is empty as soon as the push returns, but the scene itself is looked up only after
    // the change has ended.
    EXPECT_TRUE(manager->loadedAdditiveScenes().empty()) << "names leave the list as their scenes are unloaded";
    untilIdle();
    EXPECT_EQ(host::SceneLoader::of(world()).sceneByName("Extra"), nullptr);

    log().clear();
    manager->addScene("Extra");
    frames(1);
    // A name left behind by the push would make this second add look like a duplicate and load
    // nothing.
    EXPECT_EQ(log().countContaining("already loaded"), 0);
    EXPECT_NE(host::SceneLoader::of(world()).sceneByName("Extra"), nullptr);
    EXPECT_EQ(activeName(), "Extra");
}

TEST_F(SceneManagerTest, RefusedPushLeavesAdditiveScenesAlone) {
    manager->pushScene("Second");
    untilIdle();
    // There is no wait after this push, so it is still under way when Extra is added and Other is
    // refused.
    manager->pushScene("Third");
    manager->addScene("Extra");  // not guarded
    frames(1);
    manager->pushScene("Other");  // refused: the guard is checked before anything is unloaded
    // The push to Third cleared the list before Extra was added, so only the refused push could
    // have removed it. An accepted one would have emptied the list here.
    EXPECT_EQ(manager->loadedAdditiveScenes(), (Lines{"Extra"}));
    untilIdle();
    EXPECT_NE(host::SceneLoader::of(world()).sceneByName("Extra"), nullptr);
}

TEST_F(SceneManagerTest, UnloadAdditiveScenes) {
    manager->addScene("Extra");
    manager->addScene("Other");
    frames(1);
    // With no name given, the scene added last goes: Other leaves and Extra stays.
    manager->unloadAdditiveScene();
    EXPECT_EQ(manager->loadedAdditiveScenes(), (Lines{"Extra"}));
    frames(1);
    EXPECT_EQ(host::SceneLoader::of(world()).sceneByName("Other"), nullptr);
    EXPECT_NE(host::SceneLoader::of(world()).sceneByName("Extra"), nullptr);
    // Second exists as a scene but was never added, and that is enough for an error. The call
    // without a name fails in the same way once the list is empty.
    EXPECT_THROW(manager->unloadAdditiveScene("Second"), Vantor::VantorError);
    manager->unloadAdditiveScene("Extra");
    EXPECT_THROW(manager->unloadAdditiveScene(), Vantor::VantorError);
    EXPECT_TRUE(manager->loadedAdditiveScenes().empty());
}

TEST_F(SceneManagerTest, FailedAdditiveLoadDropsTheName) {
    // The text is valid JSON with a number where a list belongs, so the file is found and the load
    // fails only later, in a frame.
    write("Broken", "{\"objects\": 3}");
    manager->addScene("Broken");
    // The name is listed while the load is pending, and the failure takes it off again a frame
    // later. A scene with no file fails inside the call instead and leaves no name behind.
    EXPECT_EQ(manager->loadedAdditiveScenes(), (Lines{"Broken"}));
    frames(1);
    EXPECT_TRUE(manager->loadedAdditiveScenes().empty());
    EXPECT_THROW(manager->addScene("Nowhere"), Vantor::VantorError);
    EXPECT_TRUE(manager->loadedAdditiveScenes().empty());
}

}  // namespace

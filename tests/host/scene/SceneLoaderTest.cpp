// The scene loader: background loads with progress and the activation switch, slices within a
// frame budget, unloads, the three scene notices, and the scene count of the build.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/core/Registration.h"
#include "host/scene/SceneLoader.h"

namespace {

// The loader creates the probes from scene text, so they cannot be handed a list to write to and
// share this one. It outlives a test, which is why the fixture clears it.
std::vector<std::string>& probeLog() {
    static std::vector<std::string> log;
    return log;
}

class LoadProbe : public host::Behaviour {
protected:
    void awake() override { probeLog().push_back("awake " + gameObject().name()); }
};
// The registered name is what the "type" entries in the scene text refer to; without it the loader
// could not create the component.
HOST_REGISTER_COMPONENT(LoadProbe, "LoadProbe", "LoadProbe");

// sceneText(2, "a") describes the objects a0 and a1, each with one LoadProbe. The comma goes
// before each object except the first, so a count of 0 still gives a valid, empty list.
std::string sceneText(int objects, const char* prefix) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < objects; ++i)
        text += std::string(i ? "," : "") + "{\"name\": \"" + prefix + std::to_string(i) +
                "\", \"components\": [{\"type\": \"LoadProbe\"}]}";
    return text + "]}";
}

class SceneLoaderTest : public testing_support::HeadlessWorld {
protected:
    SceneLoaderTest() {
        // An ofstream creates no directories, so without this step the writes below would produce
        // no files and report nothing.
        std::filesystem::create_directories(_assets.file("scenes"));
        write("A", sceneText(2, "a"));
        write("B", sceneText(1, "b"));
        write("Big", sceneText(400, "big"));
        // The list is left open: the file exists, so the load starts, and then its parse fails.
        write("Broken", "{\"objects\": [");
        host::AssetDatabase::setRoot(_assets.path());
        host::installContentLoader();
        probeLog().clear();
        loader = &host::SceneLoader::of(world());
        // Parses are waited for, so a test's frames do not depend on the machine's load.
        loader->setDeterministic(true, 1000);
        // The three listeners append to one list, so the tests can check the order between
        // different kinds of notice and not just their number.
        loader->addSceneLoadedListener([this](const host::SceneHandle& s, host::LoadSceneMode m) {
            notices.push_back("loaded " + s.name + " " + host::loadSceneModeName(m));
        });
        loader->addSceneUnloadedListener(
            [this](const host::SceneHandle& s) { notices.push_back("unloaded " + s.name); });
        loader->addActiveSceneChangedListener([this](const host::SceneHandle& a, const host::SceneHandle& b) {
            notices.push_back("active " + a.name + " -> " + b.name);
        });
    }
    // The root is a static setting that outlives the fixture; resetting it keeps this test's
    // directory from carrying over to the next one.
    ~SceneLoaderTest() override { host::AssetDatabase::setRoot({}); }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // write returns.
        std::ofstream(_assets.file("scenes/" + name + ".json")) << text;
    }
    // Frames until `op` is done or waits for activation, at most `limit`.
    int framesUntilBuilt(const host::SceneLoadOperation& op, int limit = 600) {
        // Returns the number of frames run; a result equal to the limit usually means that the
        // load got stuck. A failed load ends the loop through isDone.
        int n = 0;
        while (!op.isDone() && op.progress() < 0.9f && n < limit) frames(1), ++n;
        return n;
    }

    TempDir _assets;
    host::SceneLoader* loader = nullptr;
    std::vector<std::string> notices;
};

TEST_F(SceneLoaderTest, SingleLoadWaitsForActivationAtNineTenths) {
    std::string first = scene().name();
    auto op = loader->loadSceneAsync("A");
    ASSERT_TRUE(op);
    // Switched off before the first frame, since a small scene could otherwise be built and
    // activated at once.
    op->setAllowSceneActivation(false);
    EXPECT_EQ(op->progress(), 0.0f);
    framesUntilBuilt(*op);
    // Extra frames after the build: the progress has to hold at 0.9 however long the activation is
    // put off.
    frames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(probeLog().empty()) << "creation hooks wait for the activation";
    EXPECT_EQ(world().find("a0"), nullptr) << "objects being built are not found";
    EXPECT_EQ(world().activeScene()->name(), first);

    int completions = 0;
    op->onCompleted([&](host::SceneLoadOperation&) { ++completions; });
    op->setAllowSceneActivation(true);
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(world().activeScene()->name(), "A");
    EXPECT_NE(world().find("a1"), nullptr);
    EXPECT_EQ(probeLog(), (std::vector<std::string>{"awake a0", "awake a1"}));
    // The order is part of the contract: the old scene goes, the new one is announced, then the
    // active scene changes. The handle still gives the old scene's name after its unload.
    EXPECT_EQ(notices, (std::vector<std::string>{"unloaded " + first, "loaded A Single", "active " + first + " -> A"}));
    EXPECT_EQ(loader->sceneCount(), 1);
}

TEST_F(SceneLoaderTest, AdditiveLoadKeepsTheActiveSceneAndUnloadsAgain) {
    std::string first = scene().name();
    auto op = loader->loadSceneAsync("B", host::LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    framesUntilBuilt(*op);
    frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(loader->sceneCount(), 2);
    EXPECT_EQ(world().activeScene()->name(), first);
    EXPECT_TRUE(loader->setActiveScene("B"));
    auto unload = loader->unloadSceneAsync("B");
    ASSERT_TRUE(unload);
    // The request alone unloads nothing yet; the operation completes in the frame that follows.
    EXPECT_FALSE(unload->isDone());
    frames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(loader->sceneByName("B"), nullptr);
    EXPECT_EQ(notices, (std::vector<std::string>{"loaded B Additive", "active " + first + " -> B", "unloaded B"}));
    // Loading it again works like the first time.
    auto again = loader->loadSceneAsync("B", host::LoadSceneMode::Additive);
    framesUntilBuilt(*again);
    frames(1);
    EXPECT_TRUE(again->isDone());
    EXPECT_NE(loader->sceneByName("B"), nullptr);
}

TEST_F(SceneLoaderTest, RefusedAndFailedRequests) {
    struct Case {
        const char* name;
        // False means the call itself refuses and returns null; true means an operation starts and
        // later ends as failed.
        bool started;
        const char* logged;
    };
    const Case cases[] = {
        {"Missing", false, "Scene 'Missing' cannot be loaded: the build has no scene of that name."},
        {"../A", false, "Scene '../A' cannot be loaded: the build has no scene of that name."},
        {"Broken", true, "scenes/Broken.json: invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = loader->loadSceneAsync(c.name);
        EXPECT_EQ(bool(op), c.started);
        if (op) {
            framesUntilBuilt(*op);
            frames(1);
            EXPECT_TRUE(op->isDone());
            EXPECT_TRUE(op->failed());
        }
        EXPECT_GE(log().countContaining(c.logged), 1);
        // A Single load, the default mode, must not give up the current scene before the new one
        // is known to be good.
        EXPECT_EQ(world().activeScene(), &scene());
    }
    // A scene file named A exists, but it was never loaded here, so there is nothing to unload and
    // the result is null.
    EXPECT_EQ(loader->unloadSceneAsync("A"), nullptr);
    EXPECT_TRUE(log().countContaining("Scene 'A' cannot be unloaded: it is not loaded."));
}

TEST_F(SceneLoaderTest, LargeSceneIsBuiltInSlicesOverSeveralFrames) {
    loader->setDeterministic(false);
    loader->setFrameBudget(1e-6);  // one piece a frame
    auto op = loader->loadSceneAsync("Big");
    // The worker's parse takes real time: let it finish (at most 10 s) before counting frames.
    for (int i = 0; i < 10000 && op->progress() == 0.0f; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int built = framesUntilBuilt(*op, 2000);
    // At one piece a frame the 400 objects need about 400 frames. The bound is loose because the
    // loop above may already have built some of them.
    EXPECT_GT(built, 100);
    EXPECT_LT(loader->longestSlice(), 0.05);
    // framesUntilBuilt can stop at 0.9, before the activation; this frame completes it.
    frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(probeLog().size(), 400u);
    EXPECT_NE(world().find("big399"), nullptr);
}

TEST_F(SceneLoaderTest, ProgressRisesWhileBuilding) {
    // One piece a frame spreads the scene's 401 pieces over many frames. The fixture's 1000 a
    // frame would build it in one go and show no value in between.
    loader->setDeterministic(true, 1);
    auto op = loader->loadSceneAsync("Big");
    // Holds the finished build at 0.9, so the last check does not meet the 1.0 of an activated
    // scene.
    op->setAllowSceneActivation(false);
    float last = 0.0f;
    bool between = false;
    for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
        frames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        between = between || (last > 0.0f && last < 0.9f);
    }
    EXPECT_TRUE(between);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
}

TEST_F(SceneLoaderTest, DeterministicModeTakesTheSameFramesEveryRun) {
    // 400 objects and one field pass (no fields are set): 401 pieces, 10 a frame.
    loader->setDeterministic(true, 10);
    auto op = loader->loadSceneAsync("Big");
    // 40 frames of 10 pieces build the 400 objects; the field pass, piece 401, is left for frame
    // 41, which also activates the scene.
    frames(40);
    EXPECT_FALSE(op->isDone());
    EXPECT_LE(op->progress(), 0.9f);
    frames(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneLoaderTest, SceneCountInTheBuildIsTheSceneFiles) {
    // The fixture wrote A, B, Big and Broken. Broken counts although its JSON is invalid, while
    // the text file added next does not.
    EXPECT_EQ(host::SceneLoader::sceneCountInBuildSettings(), 4);
    std::ofstream(_assets.file("scenes/notes.txt")) << "not a scene";
    EXPECT_EQ(host::SceneLoader::sceneCountInBuildSettings(), 4);
}

}  // namespace

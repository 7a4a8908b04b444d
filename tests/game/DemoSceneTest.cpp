// The demo scene with its scripted walk: the player walks over the first egg, which becomes a chick
// that follows it. Played in-process, and through the program as `hatchway --scene Demo --input`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EventRecorder.h"
#include "HeadlessWorld.h"
#include "RunCommand.h"
#include "core/Events.h"
#include "game/Chick.h"
#include "game/ExitGate.h"
#include "game/Guard.h"
#include "game/Player.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/input/InputSystem.h"
#include "host/input/ScriptedInput.h"
#include "TempDir.h"

namespace {

using host::Vec3;

const std::string kScript = std::string(HATCHWAY_ASSET_DIR) + "/input/demo.txt";

float flatDistance(Vec3 a, Vec3 b) {
    a.y = b.y = 0;
    return Vec3::distance(a, b);
}

class DemoSceneTest : public testing_support::HeadlessWorld {
protected:
    DemoSceneTest() { host::installContentLoader(); }
    ~DemoSceneTest() override { _world.reset(); }
};

TEST_F(DemoSceneTest, TheScriptedWalkHatchesAnEggIntoAChickThatFollowsThePlayer) {
    host::ScriptParseResult script = host::ScriptedInput::load(kScript);
    ASSERT_TRUE(script) << script.error;
    host::InputSystem::install(world()).setScript(std::move(*script.script));
    ASSERT_TRUE(world().loadScene("Demo")) << log().dump();
    testing_support::EventRecorder rec;
    rec.listen<int>(Events::SET_EGG_COUNT_TEXT);
    rec.listen<host::Object*>(Events::LEVEL_FAILED);

    Player* player = world().findObjectOfType<Player>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(world().findObjectOfType<ExitGate>(), nullptr);
    ASSERT_NE(world().findObjectOfType<Guard>(), nullptr);
    EXPECT_EQ(world().findGameObjectsWithTag("Egg").size(), 2u);
    const Vec3 start = player->transform().position();

    frames(200);

    // One egg picked up: it is gone and counted; the other still lies there.
    EXPECT_EQ(world().findGameObjectsWithTag("Egg").size(), 1u);
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"SET_EGG_COUNT_TEXT", "SET_EGG_COUNT_TEXT"}));
    EXPECT_EQ(rec.events()[0].payload, "2");  // the gate's target
    EXPECT_EQ(rec.events()[1].payload, "0");  // one collected
    // Its chick follows the player, who has walked on: it has caught up to near standing distance.
    Chick* chick = world().findObjectOfType<Chick>();
    ASSERT_NE(chick, nullptr);
    EXPECT_EQ(chick->playerTransform(), &player->transform());
    EXPECT_GT(flatDistance(player->transform().position(), start), 3.0f);
    EXPECT_LT(flatDistance(chick->transform().position(), player->transform().position()), 1.5f);
    // The guard patrols off to the side, on the way points the scene moved in its template copy.
    Guard* guard = world().findObjectOfType<Guard>();
    EXPECT_EQ(guard->pathCount(), 3);
    EXPECT_NEAR(guard->transform().position().x, 4.3f, 0.1f);
    EXPECT_NEAR(guard->pathParent()->getChild(2)->position().z, 4.5f, 1e-4f);
    EXPECT_EQ(rec.count(Events::LEVEL_FAILED), 0);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

using testing_support::RunResult;

// Standard output and error of the program.
RunResult runProgram(const std::string& arguments) {
    return testing_support::runCommand(std::string("\"") + HATCHWAY_BINARY + "\" " + arguments, true);
}

class DemoProgram : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir.file(name); }
    TempDir dir;
};

TEST_F(DemoProgram, PlaysTheDemoHeadlessWithItsScript) {
    RunResult r = runProgram("--headless --frames 200 --scene Demo --input \"" + kScript + "\" --data-dir \"" +
                             path("data") + "\"");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(DemoProgram, RefusesABadInputScript) {
    const std::string bad = path("bad.txt");
    std::ofstream(bad) << "frame 3 jump\n";
    RunResult r =
        runProgram("--headless --frames 5 --scene Demo --input \"" + bad + "\" --data-dir \"" + path("data") + "\"");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("unknown command 'jump'"), std::string::npos) << r.output;
    EXPECT_EQ(runProgram("--headless --frames 5 --scene Demo --input \"" + path("missing.txt") + "\" --data-dir \"" +
                         path("data") + "\"")
                  .status,
              2);
}

}  // namespace

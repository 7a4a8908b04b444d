// The start scene as shipped: assets/scenes/Main.json through the content loader.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "app/ApplicationInitializer.h"
#include "core/Dispatcher.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"

namespace app_tests {
namespace {

using host::LogLevel;

// Loads the real start scene in a headless world and judges it by what was logged, so the exact
// wording of those log lines is part of what these tests fix.
class StartSceneTest : public testing_support::HeadlessWorld {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a checkout that
        // lacks the scene reports a skip instead of a failed load.
        if (!host::AssetDatabase::readFile("scenes/Main.json")) GTEST_SKIP() << "assets/scenes/Main.json is missing";
        host::installContentLoader();
    }
    // Matches the whole text, not a part of it, and gives the first match; -1 means the line was
    // not logged.
    int indexOf(std::string_view text) const {
        for (std::size_t i = 0; i < _log.lines().size(); ++i)
            if (_log.lines()[i].text == text) return int(i);
        return -1;
    }
};

TEST_F(StartSceneTest, LoadingMainRunsTheStartUpSequence) {
    ASSERT_TRUE(world().loadScene("Main")) << log().dump();
    frames(2);

    const char* inOrder[] = {
        "[Dispatcher::Awake] SingletonDontDestroy object initialized.",
        "[ApplicationInitializer::Awake] SingletonDontDestroy object initialized.",
        "Loaded scene: Main mode: Single",
        "[ApplicationInitializer::applicationDidStart]",
    };
    // Starting at -1 lets the first expected line sit at index 0. A line that was not logged also
    // yields -1, which cannot be greater than the previous index, so it fails the order check as
    // well as the count.
    int previous = -1;
    for (const char* line : inOrder) {
        EXPECT_EQ(log().count(LogLevel::Info, line), 1) << line << "\n" << log().dump();
        EXPECT_GT(indexOf(line), previous) << line << "\n" << log().dump();
        previous = indexOf(line);
    }
    EXPECT_EQ(log().errors(), 0) << log().dump();
    EXPECT_EQ(world().time().targetFrameRate, 60);
    EXPECT_EQ(world().time().vSyncCount, 0);
}

TEST_F(StartSceneTest, LoadingMainAgainKeepsOneOfEachPersistentComponent) {
    ASSERT_TRUE(world().loadScene("Main"));
    frames(1);
    // Kept from the first load, so that the comparison after the second one proves the same
    // objects survived. Counting instances alone would also accept a replacement.
    auto* dispatcher = Vantor::Dispatcher::instance();
    auto* init = Vantor::ApplicationInitializer::instance();

    ASSERT_TRUE(world().loadScene("Main"));
    frames(1);
    EXPECT_EQ(Vantor::Dispatcher::instance(), dispatcher);
    EXPECT_EQ(Vantor::ApplicationInitializer::instance(), init);
    EXPECT_EQ(world().findObjectsOfType<Vantor::Dispatcher>().size(), 1u);
    EXPECT_EQ(world().findObjectsOfType<Vantor::ApplicationInitializer>().size(), 1u);
    EXPECT_EQ(log().count("[Dispatcher::Awake] 'Dispatcher' already created! Kelnode has other components, so just "
                          "destroying newly created component."),
              1)
        << log().dump();
    // Two load messages prove the second load really ran, which gives the single start message
    // below its meaning: start-up is not repeated with the scene.
    EXPECT_EQ(log().count("Loaded scene: Main mode: Single"), 2);
    EXPECT_EQ(log().count("[ApplicationInitializer::applicationDidStart]"), 1);
}

}  // namespace
}  // namespace app_tests

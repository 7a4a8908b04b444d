// Time-based jobs: which jobs are due for set levels, dates and reachability, what the preference
// store remembers, and that only one job runs at a time.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "core/VantorConstants.h"
#include "host/context/EngineContext.h"
#include "host/device/NetworkReachability.h"
#include "host/files/Preferences.h"
#include "services/TimeBasedActionManager.h"

namespace services_tests {
namespace {

using Vantor::TimeBasedActionManager;
using Job = TimeBasedActionManager::Job;
using JobScene = TimeBasedActionManager::JobScene;
using Type = TimeBasedActionManager::Condition::Type;
using OneTime = TimeBasedActionManager::Condition::OneTimeConditions;
using Frequency = TimeBasedActionManager::Condition::FrequencyConditions;

constexpr std::int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC

// Builds a job that runs once. MIN_LEVEL is judged by minLevel and PLAY_TIME by minPlayTime in
// minutes; the limit that does not belong to the kind stays at 0.
Job oneTime(std::string key, OneTime kind, int minLevel = 0, float minPlayTime = 0) {
    Job j;
    j.jobKey = std::move(key);
    j.condition.conditionType = Type::ONE_TIME;
    j.condition.oneTimeCondition = kind;
    j.minLevel = minLevel;
    j.minPlayTime = minPlayTime;
    return j;
}

// Builds a job that comes back by level. A maxLevel of 0 means no upper limit, and a group of 0
// means the job belongs to no group.
Job repeating(std::string key, int minLevel, int interval, int maxLevel = 0, int group = 0) {
    Job j;
    j.jobKey = std::move(key);
    j.condition.conditionType = Type::FREQUENCY;
    j.condition.frequencyCondition = Frequency::LEVEL_BASED;
    j.minLevel = minLevel;
    j.levelInterval = interval;
    j.maxLevel = maxLevel;
    j.groupId = group;
    return j;
}

class TimeBasedActionTest : public testing_support::HeadlessWorld {
protected:
    TimeBasedActionTest() {
        // Made before the manager, which gets its scene changes through it.
        make("Dispatcher")->addComponent<Vantor::Dispatcher>();
        manager = make("Jobs")->addComponent<TimeBasedActionManager>();
        // Brings the preferences in memory in line with the store. A leftover mark for a key would
        // keep a one-time job of that name from running.
        host::Preferences::reload();
        // A fixed clock makes play time exact to the second; tests move it by hand.
        host::EngineContext::current().wallClock().set(
            std::chrono::system_clock::time_point(std::chrono::seconds(kNow)));
        host::Reachability::setSource(reachability);
    }
    // The reachability source and the clock are set through static access, not owned by the
    // fixture, so both are put back for whatever runs next.
    ~TimeBasedActionTest() override {
        host::Reachability::setSource(nullptr);
        host::EngineContext::current().wallClock().reset();
    }

    // Adds `job` with a listener that records its key and continues at once (or keeps the
    // continuation for later when `hold`).
    void add(Job job, JobScene scene = JobScene::MENU, bool hold = false) {
        // The scene given here replaces the one in the job, so a scene set by the caller has no
        // effect.
        job.jobScene = scene;
        // Copied before the job is moved into the manager's list; the listener keeps its own copy.
        std::string key = job.jobKey;
        job.onJobComplete.addListener([this, key, hold](const std::function<void()>& next) {
            // Recorded when the job starts, not when it continues. A held job therefore shows up
            // in ran while the manager still counts it as running.
            ran.push_back(key);
            if (hold)
                held.push_back(next);
            else
                next();
        });
        manager->jobs.push_back(std::move(job));
    }
    // The manager handles the event within this call, so tests can check ran right after it.
    void sceneChange(JobScene scene = JobScene::MENU) {
        Vantor::Dispatcher::instance()->dispatch(
            nullptr, Vantor::Event<JobScene>(Vantor::VantorConstants::Events::ON_JOB_SCENE_CHANGE, scene));
    }
    // The levels of 1..10 at which `job` runs, one scene change per level.
    std::vector<int> runLevels(Job job) {
        add(std::move(job));
        std::vector<int> levels;
        for (int level = 1; level <= 10; ++level) {
            manager->dataSo.level = level;
            std::size_t before = ran.size();
            sceneChange();
            sceneChange();  // once per level
            if (ran.size() > before) levels.push_back(level);
            EXPECT_LE(ran.size(), before + 1) << level;
        }
        return levels;
    }

    TimeBasedActionManager* manager = nullptr;
    std::shared_ptr<host::FixedReachability> reachability =
        std::make_shared<host::FixedReachability>(host::NetworkReachability::ReachableViaLocalAreaNetwork);
    // With hold, each started job adds one continuation, so held[n] belongs to the n-th start,
    // counted from 0.
    std::vector<std::string> ran;
    std::vector<std::function<void()>> held;
};

TEST(TimeBasedActionKeyTest, KeysNameTheJobAndItsCondition) {
    struct Case {
        Type type;
        OneTime oneTime;
        Frequency frequency;
        const char* key;
    };
    // No jobKey is set, so the keys contain its default. After it come the type and the condition
    // that belongs to that type: ONE_TIME ignores the frequency, FREQUENCY ignores the one-time
    // kind, and NONE adds neither.
    const Case cases[] = {
        {Type::ONE_TIME, OneTime::MIN_LEVEL, Frequency::NONE, "TimeBasedAction_key_???ONE_TIMEMIN_LEVEL"},
        {Type::ONE_TIME, OneTime::PLAY_TIME, Frequency::LEVEL_BASED, "TimeBasedAction_key_???ONE_TIMEPLAY_TIME"},
        {Type::FREQUENCY, OneTime::MIN_LEVEL, Frequency::LEVEL_BASED, "TimeBasedAction_key_???FREQUENCYLEVEL_BASED"},
        {Type::FREQUENCY, OneTime::NONE, Frequency::AFTER_DAYS, "TimeBasedAction_key_???FREQUENCYAFTER_DAYS"},
        {Type::NONE, OneTime::MIN_LEVEL, Frequency::LEVEL_BASED, "TimeBasedAction_key_???NONE"},
    };
    for (const Case& c : cases) {
        Job j;
        j.condition = {c.type, c.oneTime, c.frequency};
        EXPECT_EQ(j.GetKey(), c.key);
    }
}

TEST_F(TimeBasedActionTest, OneTimeMinimumLevelRunsOnceAndIsRemembered) {
    add(oneTime("rate", OneTime::MIN_LEVEL, 5));
    manager->dataSo.level = 4;
    sceneChange();
    EXPECT_TRUE(ran.empty());
    // Level 7 skips 5 itself, which shows that the minimum is a lower bound and not an exact
    // match.
    manager->dataSo.level = 7;
    sceneChange();
    sceneChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"rate"}));
    EXPECT_EQ(host::Preferences::getInt("TimeBasedAction_rateONE_TIMEMIN_LEVEL"), 1);
    // Written through: a new run of the game reads it back.
    host::Preferences::reload();
    EXPECT_EQ(host::Preferences::getInt("TimeBasedAction_rateONE_TIMEMIN_LEVEL"), 1);
}

TEST_F(TimeBasedActionTest, PlayTimeCountsWholeMinutesOnTheWallClock) {
    // 659 seconds make 10 whole minutes, enough for "ten" but not for "late". One second more
    // makes 660, which is 11 minutes.
    manager->dataSo.initialPlayTime = kNow - 10 * 60 - 59;  // 10 min 59 s ago: 10 whole minutes
    add(oneTime("late", OneTime::PLAY_TIME, 0, 11.0f));
    add(oneTime("ten", OneTime::PLAY_TIME, 0, 10.0f));
    sceneChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"ten"}));
    host::EngineContext::current().wallClock().advance(std::chrono::seconds(1));
    sceneChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"ten", "late"}));
}

// One row of the level table: the job's limits and the levels from 1 to 10 at which it must run.
// The name becomes part of the test's name, so it may hold only letters and digits.
struct IntervalCase {
    const char* name;
    int minLevel, interval, maxLevel;
    std::vector<int> levels;
};

class IntervalTest : public TimeBasedActionTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, RepeatingJobRunsAtTheseLevels) {
    const IntervalCase& c = GetParam();
    EXPECT_EQ(runLevels(repeating("ad", c.minLevel, c.interval, c.maxLevel)), c.levels);
}

// With a positive interval a job is due where the distance to minLevel divides evenly, also below
// it: for 3 and 2, level 1 is 2 away and runs, level 2 is 1 away and does not. maxLevel itself is
// excluded, so 7 ends the row at 5. An interval of 0 leaves only minLevel, and -1 allows every
// level.
INSTANTIATE_TEST_SUITE_P(Levels, IntervalTest,
                         ::testing::Values(IntervalCase{"EveryOtherLevel", 3, 2, 0, {1, 3, 5, 7, 9}},
                                           IntervalCase{"StopsBeforeMaxLevel", 3, 2, 7, {1, 3, 5}},
                                           IntervalCase{"IntervalZeroOnlyAtMinLevel", 4, 0, 0, {4}},
                                           IntervalCase{
                                               "IntervalMinusOneEveryLevel", 4, -1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                           IntervalCase{"EveryThirdFromSix", 6, 3, 0, {3, 6, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeBasedActionTest, RepeatingJobRemembersItsLastLevel) {
    add(repeating("ad", 3, 2));
    manager->dataSo.level = 5;
    sceneChange();
    // A repeating job stores the level of its last run, where a one-time job stores 1.
    EXPECT_EQ(host::Preferences::getInt("TimeBasedAction_adFREQUENCYLEVEL_BASED"), 5);
}

TEST_F(TimeBasedActionTest, OneJobOfAGroupIsQueued) {
    // An interval of 1 makes all four jobs due at level 2, so only the group can hold one back.
    // The earlier job in the list wins its group.
    add(repeating("first", 0, 1, 0, 7));
    add(repeating("second", 0, 1, 0, 7));
    add(repeating("ungrouped", 0, 1, 0, 0));
    add(repeating("alsoUngrouped", 0, 1, 0, 0));
    manager->dataSo.level = 2;
    sceneChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "ungrouped", "alsoUngrouped"}));
}

TEST_F(TimeBasedActionTest, ConnectionNeedsReachability) {
    Job online = oneTime("online", OneTime::MIN_LEVEL, 1);
    online.connectionNeeds = true;
    add(online);
    manager->dataSo.level = 1;
    reachability->set(host::NetworkReachability::NotReachable);
    // Being refused for lack of a connection must not mark the job as done, or the next change
    // could not run it.
    sceneChange();
    EXPECT_TRUE(ran.empty());
    reachability->set(host::NetworkReachability::ReachableViaCarrierDataNetwork);
    sceneChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"online"}));
}

TEST_F(TimeBasedActionTest, AJobListedTwiceIsQueuedOnce) {
    add(oneTime("twice", OneTime::MIN_LEVEL, 0), JobScene::MENU, true);
    add(oneTime("twice", OneTime::MIN_LEVEL, 0), JobScene::MENU, true);
    add(oneTime("other", OneTime::MIN_LEVEL, 0), JobScene::INGAME);
    sceneChange(JobScene::MENU);
    // The first copy is running and the second shares its key, so nothing is left waiting.
    EXPECT_EQ(manager->pendingJobs.size(), 0u);
    EXPECT_EQ(ran, (std::vector<std::string>{"twice"}));
    // Continuing would start the next queued job, so an unchanged ran confirms that the queue was
    // empty.
    held.front()();
    EXPECT_EQ(ran, (std::vector<std::string>{"twice"}));  // the copy was not queued; the INGAME job not considered
}

TEST_F(TimeBasedActionTest, NoneTypeWithLevelBasedIsAlwaysDue) {
    Job j;
    j.jobKey = "always";
    // The type stays at its default, so only the frequency makes this job due. The job named
    // "never" sets neither and must not run.
    j.condition.frequencyCondition = Frequency::LEVEL_BASED;
    add(j);
    Job never;
    never.jobKey = "never";
    add(never);
    sceneChange();
    sceneChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"always", "always"}));
    // Nothing is stored for a job without a type, which is why the second change could run it
    // again.
    EXPECT_FALSE(host::Preferences::hasKey("TimeBasedAction_alwaysNONE"));
}

TEST_F(TimeBasedActionTest, OnlyOneJobRunsAtATime) {
    for (const char* key : {"a", "b", "c"}) add(oneTime(key, OneTime::MIN_LEVEL, 0), JobScene::MENU, true);
    sceneChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(manager->jobRunning());
    // Continuing "a" starts "b" within the same call, and that start adds held[1].
    held[0]();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    held[0]();  // a second call of the same continuation does nothing
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    held[1]();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    held[2]();
    EXPECT_FALSE(manager->jobRunning());
}

TEST_F(TimeBasedActionTest, ASceneChangeRecoversAStalledQueue) {
    for (const char* key : {"stalls", "next", "last"}) add(oneTime(key, OneTime::MIN_LEVEL, 0), JobScene::MENU, true);
    sceneChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"stalls"}));
    sceneChange();  // the stalled job is given up, the queue goes on
    EXPECT_EQ(ran, (std::vector<std::string>{"stalls", "next"}));
    // By now "next" is running, so a continuation has to be matched to its own job. If it counted
    // for whichever job is current, "last" would start too early.
    held[0]();  // the given-up job continues late: it must not start a second job beside "next"
    EXPECT_EQ(ran, (std::vector<std::string>{"stalls", "next"}));
    held[1]();
    EXPECT_EQ(ran, (std::vector<std::string>{"stalls", "next", "last"}));
}

TEST_F(TimeBasedActionTest, WithoutListenersTheRestWaitsForTheNextChange) {
    add(oneTime("silent", OneTime::MIN_LEVEL, 0));
    // Removes the listener that add attached, so nobody calls the continuation. This has to happen
    // before the next add, while the job is still the last in the list.
    manager->jobs.back().onJobComplete.removeAllListeners();
    add(oneTime("after", OneTime::MIN_LEVEL, 0));
    sceneChange();
    EXPECT_TRUE(ran.empty());
    // The mark is written although the job was never continued. The next change therefore passes
    // over "silent" and reaches "after".
    EXPECT_EQ(host::Preferences::getInt("TimeBasedAction_silentONE_TIMEMIN_LEVEL"), 1);
    sceneChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

TEST_F(TimeBasedActionTest, ADisabledManagerDoesNotListen) {
    add(oneTime("job", OneTime::MIN_LEVEL, 0));
    // Disabling ends the listening, so the change sent now finds no receiver. After enabling, the
    // test sends a new one to get the job run.
    manager->setEnabled(false);
    sceneChange();
    EXPECT_TRUE(ran.empty());
    manager->setEnabled(true);
    sceneChange();
    EXPECT_EQ(ran.size(), 1u);
}

}  // namespace
}  // namespace services_tests

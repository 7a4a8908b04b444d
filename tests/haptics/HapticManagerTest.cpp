// The haptic manager's routines on a headless world with a simulated API 30 phone: counts and
// times of the feedbacks, the isActive gate, replacing routines, the custom-sequence check.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "core/VantorError.h"
#include "haptics/HapticManager.h"
#include "host/context/EngineContext.h"
#include "host/platform/SimulatedAndroidDevice.h"

namespace {

using Vantor::HapticFeedbackType;
using Vantor::HapticManager;
using T = HapticFeedbackType;

// Runs the manager's feedback routines frame by frame and counts what reaches the simulated phone.
// Tests create the manager through manager(), run one frame so that it starts, and then use mostly
// the static entry points. The device's vibration count and last call are the evidence, read
// before and after game time has passed. A routine may play its first feedback within the starting
// call, so that one is counted before any further frame runs.
class HapticManagerTest : public testing_support::HeadlessWorld {
protected:
    // The phone goes into the fixture's own context: the world runs its frames in that one.
    HapticManagerTest() {
        auto platform =
            std::make_unique<host::SimulatedAndroidPlatform>(host::AndroidDeviceConfig{30, {"en", "US"}, true});
        // Taken before the move below empties the unique_ptr; the raw pointer is what the tests
        // read later.
        _device = &platform->device();
        host::Platform::install(std::move(platform));
    }

    // Created on first call and then reused, so a test that never calls this runs without a
    // manager.
    HapticManager& manager() {
        if (!_manager) _manager = make("HapticManager")->addComponent<HapticManager>();
        return *_manager;
    }
    int vibrations() const { return _device->vibrationCount(); }
    const std::string& last() const { return _device->lastVibration(); }
    // The game time, in frames of 1/60 s, at which each vibration started while running `frames`.
    std::vector<int> vibrationFrames(int frameCount) {
        std::vector<int> at;
        // Starting from the current count leaves out vibrations that were played before this call.
        int seen = vibrations();
        for (int f = 0; f < frameCount; ++f) {
            frames(1);
            // Frames are numbered from 1, and two vibrations in the same frame give that number
            // twice.
            for (; seen < vibrations(); ++seen) at.push_back(f + 1);
        }
        return at;
    }

    host::SimulatedAndroidDevice* _device = nullptr;
    HapticManager* _manager = nullptr;
};

TEST_F(HapticManagerTest, FeedbackPlaysOnceAndNothingWhenInactive) {
    manager();
    frames(1);
    HapticManager::Feedback(T::FeedbackHeavy);
    EXPECT_EQ(vibrations(), 1);
    EXPECT_EQ(last(), "createPredefined(5)");
    manager().setIsActive(false);
    HapticManager::Feedback(T::FeedbackHeavy);
    EXPECT_EQ(vibrations(), 1);
}

TEST_F(HapticManagerTest, RepeatGivesCountRoundedUpFeedbacksEachFollowedByTheInterval) {
    // A fraction counts as a whole feedback: 2.5 gives 3 and 0.1 gives 1. Zero and negative counts
    // give none.
    const std::pair<float, int> cases[] = {{3.0f, 3}, {2.5f, 3}, {1.0f, 1}, {0.1f, 1}, {0.0f, 0}, {-2.0f, 0}};
    manager();
    frames(1);
    for (auto [count, expected] : cases) {
        int before = vibrations();
        HapticManager::Repeat(T::FeedbackLight, count, 0.1f);
        // The longest case needs 3 * 0.1 = 0.3 s, so each routine has ended before the next one
        // replaces it.
        runFor(1.0);
        EXPECT_EQ(vibrations() - before, expected) << "count " << count;
    }
}

TEST_F(HapticManagerTest, RepeatOfThreeLightsIsSpacedByTheIntervalAndEndsAfterTheLastWait) {
    manager();
    frames(1);
    HapticManager::Repeat(T::FeedbackLight, 3, 0.2f);
    EXPECT_EQ(vibrations(), 1) << "the first feedback comes within the call";
    // At 60 frames per second, 0.2 s is 12 frames.
    EXPECT_EQ(vibrationFrames(60), (std::vector<int>{12, 24}));
    EXPECT_EQ(last(), "createPredefined(1)");
}

TEST_F(HapticManagerTest, DefaultRepeatAndStartHapticUseRigidWhichPlaysNothingOnAndroid) {
    manager();
    frames(1);
    HapticManager::Repeat();
    // This routine has no end of its own, hence the StopHaptic() at the end of the test.
    HapticManager::StartHaptic();
    runFor(0.5);
    EXPECT_EQ(vibrations(), 0);
    HapticManager::StopHaptic();
}

TEST_F(HapticManagerTest, InactiveManagerSilencesRunningRoutinesWithoutStoppingThem) {
    manager();
    frames(1);
    // Six feedbacks fall at 0, 0.1, 0.2, 0.3, 0.4 and 0.5 s. The first is felt within the call,
    // those at 0.1 and 0.2 s are silenced, and the three after 0.25 s are felt again.
    HapticManager::Repeat(T::FeedbackLight, 6, 0.1f);
    manager().setIsActive(false);
    runFor(0.25);
    int silenced = vibrations();
    manager().setIsActive(true);
    runFor(1.0);
    EXPECT_EQ(silenced, 1);
    EXPECT_EQ(vibrations(), 1 + 3) << "the routine ran its course; only its last three feedbacks were felt";
}

TEST_F(HapticManagerTest, ASecondRepeatStopsTheFirstAtOnce) {
    manager();
    frames(1);
    HapticManager::Repeat(T::FeedbackLight, 10, 0.1f);
    // The first routine has played only its opening feedback when this replaces it, so the total
    // is 1 + 1.
    HapticManager::Repeat(T::FeedbackHeavy, 1, 0.1f);
    // Longer than the 10 * 0.1 = 1 s the first routine would have needed, so a survivor would show
    // in the count.
    runFor(2.0);
    EXPECT_EQ(vibrations(), 2);
    EXPECT_EQ(last(), "createPredefined(5)");
}

TEST_F(HapticManagerTest, CreateCustomWaitsEachIntervalBeforeItsFeedback) {
    manager();
    frames(1);
    HapticManager::CreateCustom({T::FeedbackLight, T::FeedbackHeavy}, {0.0f, 0.5f});
    EXPECT_EQ(vibrations(), 1) << "an interval of 0 plays at once";
    EXPECT_EQ(last(), "createPredefined(1)");
    // 0.5 s at 60 frames per second is 30 frames, counted from the feedback that played at once.
    EXPECT_EQ(vibrationFrames(60), std::vector<int>{30});
    EXPECT_EQ(last(), "createPredefined(5)");
}

TEST_F(HapticManagerTest, CreateCustomWithListsOfDifferentLengthsRaisesAndKeepsThePreviousRunning) {
    manager();
    frames(1);
    // With 0.1 s before each feedback, nothing has played yet when the faulty call below is made.
    HapticManager::CreateCustom({T::FeedbackLight, T::FeedbackHeavy}, {0.1f, 0.1f});
    try {
        manager().createCustom({T::FeedbackMedium}, {0.1f, 0.2f});
        // Reached only if the call did not throw.
        FAIL() << "no error";
    } catch (const Vantor::VantorError& e) {
        EXPECT_STREQ(e.what(), "[HapticManageR::createCustom] type and interval list length is not equal!");
    }
    runFor(0.5);
    // The lengths are checked before the running routine is touched, so its light and heavy still
    // play at 0.1 and 0.2 s.
    EXPECT_EQ(vibrations(), 2);
    EXPECT_EQ(last(), "createPredefined(5)");
}

TEST_F(HapticManagerTest, StartHapticRepeatsUntilStopped) {
    manager();
    frames(1);
    HapticManager::StopHaptic();  // before any start: nothing
    EXPECT_FALSE(manager().conditionalRepetableRoutine().valid());
    HapticManager::StartHaptic(T::FeedbackSelection, 0.1f);
    // Feedbacks fall at 0, 0.1 and so on up to 0.9 s, which makes ten. Stopping halfway to the
    // next one keeps frame rounding from changing the count.
    runFor(0.95);
    EXPECT_EQ(vibrations(), 10);
    HapticManager::StopHaptic();
    runFor(1.0);
    EXPECT_EQ(vibrations(), 10);
    // A valid handle therefore does not mean that the routine is still running.
    EXPECT_TRUE(manager().conditionalRepetableRoutine().valid()) << "the handle is kept after the stop";
}

TEST_F(HapticManagerTest, StaticEntryPointsWithoutAManagerDoNothing) {
    // No manager() call comes before this, so the static functions find no instance and must
    // return quietly.
    frames(1);
    HapticManager::Feedback(T::FeedbackHeavy);
    HapticManager::Repeat(T::FeedbackHeavy, 2, 0.1f);
    HapticManager::CreateCustom({T::FeedbackHeavy}, {0.0f});
    HapticManager::StartHaptic(T::FeedbackHeavy, 0.1f);
    EXPECT_NO_THROW(HapticManager::StopHaptic());
    EXPECT_EQ(vibrations(), 0);
}

TEST_F(HapticManagerTest, IsSupportAsksTheDevice) {
    manager();
    frames(1);
    EXPECT_TRUE(manager().isSupport());
}

}  // namespace

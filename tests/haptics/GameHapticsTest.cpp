// The game's moments as feedback, the saved vibration switch, and the desktop's rumble table.
#include <gtest/gtest.h>

#include <functional>

#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "core/Events.h"
#include "haptics/GameHaptics.h"
#include "haptics/HapticDesktopInterface.h"
#include "haptics/HapticFeedbackData.h"
#include "haptics/HapticManager.h"
#include "host/context/EngineContext.h"
#include "host/platform/SimulatedAndroidDevice.h"

namespace {

using Vantor::HapticFeedbackType;
using T = HapticFeedbackType;

// Follows game moments from their source to the simulated phone. Hatching and delivery are static
// GameHaptics calls, while level results arrive as Dispatcher events; both end in a vibration that
// the device counts and describes. The fixture must install the platform before its components run
// a frame. The tests at the end need no world: they check the desktop rumble values and the
// shrinking box as plain calculations.
class GameHapticsTest : public testing_support::HeadlessWorld {
protected:
    // In the fixture's own context: the world runs its frames in that one.
    GameHapticsTest() {
        auto platform =
            std::make_unique<host::SimulatedAndroidPlatform>(host::AndroidDeviceConfig{30, {"en", "US"}, true});
        _device = &platform->device();
        host::Platform::install(std::move(platform));
        make("Dispatcher")->addComponent<Vantor::Dispatcher>();
        _manager = make("HapticManager")->addComponent<Vantor::HapticManager>();
        _game = make("Managers")->addComponent<GameHaptics>();
        // One frame lets the components start, so that GameHaptics is listening before a test
        // sends its first event.
        frames(1);
    }
    // The null key addresses global listeners, and the event carries no object either.
    void send(std::string_view name) {
        Vantor::Dispatcher::instance()->dispatch<host::Object*>(nullptr, Vantor::Event<host::Object*>(name, nullptr));
    }

    host::SimulatedAndroidDevice* _device = nullptr;
    Vantor::HapticManager* _manager = nullptr;
    GameHaptics* _game = nullptr;
};

TEST_F(GameHapticsTest, EachMomentHasItsFeedback) {
    // The order of the rows matters. The failed row uses up the level's one result, so the
    // completed row sends LEVEL_LOADED first or it would play nothing.
    const std::pair<std::function<void()>, const char*> moments[] = {
        {[] { GameHaptics::eggHatched(); }, "createPredefined(1)"},
        {[] { GameHaptics::chickDelivered(); }, "createPredefined(2)"},
        {[&] { send(Events::LEVEL_FAILED); }, "createPredefined(5)"},
        {[&] { send(Events::LEVEL_LOADED), send(Events::LEVEL_COMPLETED); },
         "createWaveform([25, 125, 25], [50, 0, 50], -1)"},
    };
    for (const auto& [moment, played] : moments) {
        int before = _device->vibrationCount();
        moment();
        // Exactly one more vibration also shows that LEVEL_LOADED itself plays nothing.
        EXPECT_EQ(_device->vibrationCount(), before + 1) << played;
        EXPECT_EQ(_device->lastVibration(), played);
    }
}

// A guard's touch and its vision cone can both report the same catch.
TEST_F(GameHapticsTest, OneResultFeedbackPerLevel) {
    send(Events::LEVEL_FAILED);
    send(Events::LEVEL_FAILED);
    // Failure and completion share one limit, so a completion after a failure is silent too.
    send(Events::LEVEL_COMPLETED);
    EXPECT_EQ(_device->vibrationCount(), 1);
    // Loading a level allows the next result to be felt.
    send(Events::LEVEL_LOADED);
    send(Events::LEVEL_FAILED);
    EXPECT_EQ(_device->vibrationCount(), 2);
}

TEST_F(GameHapticsTest, TheSavedSwitchTurnsFeedbackOffAndOn) {
    DataSO data;
    // The saved flag is inverted: true here means the manager becomes inactive.
    data.disableHaptic = true;
    GameHaptics::applySwitch(data);
    EXPECT_FALSE(_manager->isActive());
    GameHaptics::eggHatched();
    // Both routes are tried, the static call above and this event, since the switch has to silence
    // each.
    send(Events::LEVEL_FAILED);
    EXPECT_EQ(_device->vibrationCount(), 0);
    data.disableHaptic = false;
    GameHaptics::applySwitch(data);
    GameHaptics::eggHatched();
    EXPECT_EQ(_device->vibrationCount(), 1);
}

TEST(HapticDesktopInterface, RumbleFollowsTheKindsStrength) {
    using Vantor::HapticDesktopInterface;
    using Vantor::RumbleCommand;
    // The last number of the three result kinds equals the length of their Android waveform:
    // success is 25 + 125 + 25 = 175, warning 25 + 200 + 25 = 250, and error 4 * 25 + 3 * 75 =
    // 325.
    const std::pair<T, RumbleCommand> table[] = {
        {T::FeedbackLight, {0.0f, 50 / 255.0f, 60}},
        {T::FeedbackMedium, {150 / 255.0f, 150 / 255.0f, 60}},
        {T::FeedbackHeavy, {250 / 255.0f, 250 / 255.0f, 120}},
        {T::FeedbackSelection, {0.0f, 0.2f, 60}},
        {T::FeedbackSuccess, {0.0f, 50 / 255.0f, 175}},
        {T::FeedbackWarning, {150 / 255.0f, 150 / 255.0f, 250}},
        {T::FeedbackError, {250 / 255.0f, 250 / 255.0f, 325}},
        {T::FeedbackSoft, {}},
        {T::FeedbackRigid, {}},
    };
    for (const auto& [type, command] : table)
        EXPECT_EQ(HapticDesktopInterface::rumbleFor(int(type)), command) << int(type);
    // A number that is no kind gives the same empty command as Soft and Rigid.
    EXPECT_EQ(HapticDesktopInterface::rumbleFor(42), RumbleCommand{});
}

TEST(HapticFeedbackData, BoxShrinksToItsCentreOverItsLife) {
    Vantor::HapticFeedbackData light(T::FeedbackLight, 10.0f);
    EXPECT_FLOAT_EQ(light.lifeTime, 0.25f);
    EXPECT_EQ(light.color, host::Color::green());
    // At birth the box has its full width of 100, and index 2 shifts it by two widths to x = 200.
    host::Rect start = light.box(2, 10.0f);
    EXPECT_FLOAT_EQ(start.x, 200.0f);
    EXPECT_FLOAT_EQ(start.w, 100.0f);
    // 0.125 s is half of the 0.25 s life, so the side is 50 and the margin (100 - 50) / 2 = 25.
    host::Rect half = light.box(0, 10.125f);
    EXPECT_FLOAT_EQ(half.x, 25.0f);
    EXPECT_FLOAT_EQ(half.h, 50.0f);
    // Long after its life the size stays at 0 and does not turn negative.
    host::Rect end = light.box(0, 99.0f);
    EXPECT_FLOAT_EQ(end.w, 0.0f);
    // The end itself still counts as alive; the box is complete only once its life has been
    // exceeded.
    EXPECT_FALSE(light.isComplete(10.25f));
    EXPECT_TRUE(light.isComplete(10.26f));
    EXPECT_FLOAT_EQ(Vantor::HapticFeedbackData(T::FeedbackError, 0).lifeTime, 1.0f);
}

}  // namespace

// The vibration engine on simulated devices of every API band: what each feedback kind plays,
// the fallback log lines, the amplitude table and the waveform-to-pattern conversion.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "haptics/AndroidVibrationEngine.h"
#include "haptics/HapticFeedbackType.h"
#include "host/context/EngineContext.h"
#include "host/platform/SimulatedAndroidDevice.h"

namespace {

using Vantor::AndroidVibrationEngine;
using Vantor::HapticFeedbackType;

// A fresh engine context with a simulated phone of `api` installed: the engine reads the device
// once, on first use, per context.
class Phone {
public:
    // The scope makes the new context current before the body runs, so install() puts the platform
    // into this phone's context and not into an outer one.
    explicit Phone(int api, bool hardware = true) : _scope(_context) {
        auto platform =
            std::make_unique<host::SimulatedAndroidPlatform>(host::AndroidDeviceConfig{api, {"en", "US"}, hardware});
        // The pointer is taken before the move, because the local unique_ptr is null afterwards.
        _device = &platform->device();
        host::Platform::install(std::move(platform));
    }
    host::SimulatedAndroidDevice& device() { return *_device; }

private:
    // Declaration order matters: members are built top down and destroyed bottom up, so the scope
    // opens on a finished context and closes before that context goes away.
    host::EngineContext _context;
    host::EngineContext::Scope _scope;
    host::SimulatedAndroidDevice* _device = nullptr;
};

// The 29 is the level the call needs, while the argument is the level the phone has.
std::string predefinedLine(int api) {
    return "[AndroidVibrationEngine::createPredefined] API 29 Not Supported! Current API Level: " + std::to_string(api);
}
std::string oneShotLine(int api) {
    return "[AndroidVibrationEngine::createOneShot] API 26 Not Supported! Current API Level: " + std::to_string(api);
}
std::string waveform26Line(int api) {
    return "[AndroidVibrationEngine::createWaveform] API 26 Not Supported! Current API Level: " + std::to_string(api);
}
// Takes the place of the API 26 line below level 21: API 23 logs only the 26 line, API 20 only
// this one.
std::string waveform21Line(int api) {
    return "[AndroidVibrationEngine::createWaveform] API 21 Not Supported! Current API Level: " + std::to_string(api);
}

// One row pairs a phone level and a feedback kind with the exact call the device should receive
// and the log lines that lead up to it.
struct FeedbackCase {
    int api;
    HapticFeedbackType type;
    std::string played;              // the device's last vibration; empty: none
    std::vector<std::string> lines;  // the engine's own log lines, in order
};

// The "?" is what enum_to_string returns for a value that has no described name.
std::string caseName(const FeedbackCase& c) {
    return "API " + std::to_string(c.api) + " " + std::string(boost::describe::enum_to_string(c.type, "?"));
}

using T = HapticFeedbackType;

// Every kind in every band: 29+ predefined, 26..28 one-shots and waveforms, 21..25 plain
// vibrations and patterns, below 21 the fixed 20 ms.
const std::vector<FeedbackCase> kFeedbackTable = {
    {30, T::FeedbackLight, "createPredefined(1)", {}},
    {30, T::FeedbackMedium, "createPredefined(2)", {}},
    {30, T::FeedbackHeavy, "createPredefined(5)", {}},
    {30, T::FeedbackSelection, "createPredefined(0)", {}},
    {30, T::FeedbackSuccess, "createWaveform([25, 125, 25], [50, 0, 50], -1)", {}},
    {30, T::FeedbackWarning, "createWaveform([25, 200, 25], [50, 0, 150], -1)", {}},
    {30, T::FeedbackError, "createWaveform([25, 75, 25, 75, 25, 75, 25], [50, 0, 50, 0, 50, 0, 250], -1)", {}},
    {30, T::FeedbackSoft, "", {}},
    {30, T::FeedbackRigid, "", {}},
    {29, T::FeedbackHeavy, "createPredefined(5)", {}},
    {28, T::FeedbackHeavy, "createOneShot(20, 250)", {predefinedLine(28)}},
    {27, T::FeedbackLight, "createOneShot(20, 50)", {predefinedLine(27)}},
    {27, T::FeedbackMedium, "createOneShot(20, 150)", {predefinedLine(27)}},
    {27, T::FeedbackSelection, "createOneShot(20, 15)", {predefinedLine(27)}},
    {26, T::FeedbackHeavy, "createOneShot(20, 250)", {predefinedLine(26)}},
    {26, T::FeedbackError, "createWaveform([25, 75, 25, 75, 25, 75, 25], [50, 0, 50, 0, 50, 0, 250], -1)", {}},
    {26, T::FeedbackRigid, "", {}},
    {25, T::FeedbackLight, "vibrate(20)", {predefinedLine(25), oneShotLine(25)}},
    {23, T::FeedbackMedium, "vibrate(20)", {predefinedLine(23), oneShotLine(23)}},
    {23, T::FeedbackSuccess, "pattern [125, 25, 0, 25], -1", {waveform26Line(23)}},
    {23, T::FeedbackWarning, "pattern [200, 25, 0, 25], -1", {waveform26Line(23)}},
    {23, T::FeedbackError, "pattern [75, 25, 75, 25, 75, 25, 0, 25], -1", {waveform26Line(23)}},
    {21, T::FeedbackSuccess, "pattern [125, 25, 0, 25], -1", {waveform26Line(21)}},
    {20, T::FeedbackSuccess, "vibrate(20)", {waveform21Line(20)}},
    {19, T::FeedbackWarning, "vibrate(20)", {waveform21Line(19)}},
    {19, T::FeedbackHeavy, "vibrate(20)", {predefinedLine(19), oneShotLine(19)}},
    {19, T::FeedbackSoft, "", {}},
};

TEST(AndroidVibrationEngine, EachFeedbackKindPlaysWhatItsApiLevelAllows) {
    for (const FeedbackCase& c : kFeedbackTable) {
        SCOPED_TRACE(caseName(c));
        // Each row needs its own phone, since the engine keeps the API level it read for as long
        // as the context lives.
        Phone phone(c.api);
        testing_support::LogCapture log;
        // The returned value is ignored; the call only forces the first read, whose log lines are
        // then cleared.
        AndroidVibrationEngine::hasVibrator();  // the device is read before the log of interest
        log.clear();
        AndroidVibrationEngine::feedback(int(c.type));
        EXPECT_EQ(phone.device().lastVibration(), c.played);
        // The exact count catches a fallback that plays in addition to the call it replaces.
        EXPECT_EQ(phone.device().vibrationCount(), c.played.empty() ? 0 : 1);
        std::vector<std::string> engineLines;
        // The capture may also hold lines that are not the engine's, so only those with its prefix
        // are compared.
        for (const host::LogLine& l : log.lines())
            if (l.text.rfind("[AndroidVibrationEngine::", 0) == 0) {
                // A missing API level is an expected condition with a fallback, so it is logged as
                // Info.
                EXPECT_EQ(l.level, host::LogLevel::Info);
                engineLines.push_back(l.text);
            }
        // Order counts as well. At API 25 a light feedback first logs the predefined line, then
        // the one-shot line, and ends in a plain vibrate(20).
        EXPECT_EQ(engineLines, c.lines);
        EXPECT_EQ(log.errors(), 0) << log.dump();
        // Class references are released at once and effects right after playing.
        EXPECT_EQ(phone.device().liveReferences(), c.api >= 26 ? 2u : 1u) << "the vibrator and the effect class stay";
    }
}

TEST(AndroidVibrationEngine, ValuesOutsideTheKindsPlayNothingAndSayNothing) {
    Phone phone(30);
    testing_support::LogCapture log;
    // feedback() takes a plain int, so a caller can pass a number that is no kind. Such a value
    // must not end up in the 20 ms fallback.
    for (int type : {-1, 9, 100}) AndroidVibrationEngine::feedback(type);
    EXPECT_EQ(phone.device().vibrationCount(), 0);
    EXPECT_EQ(log.countContaining("[AndroidVibrationEngine"), 0);
}

TEST(AndroidVibrationEngine, ReadsTheDeviceOnceOnFirstUse) {
    // At API 27 a light feedback becomes a one-shot, which needs the effect class. Two calls would
    // therefore show a second lookup if the class were not kept.
    Phone phone(27);
    testing_support::LogCapture log;
    AndroidVibrationEngine::feedback(int(T::FeedbackLight));
    AndroidVibrationEngine::feedback(int(T::FeedbackLight));
    EXPECT_EQ(log.countContaining("SDK_INT"), 1);
    EXPECT_EQ(log.countContaining("getSystemService(\"vibrator\")"), 1);
    EXPECT_EQ(log.countContaining("Class.forName(\"android.os.VibrationEffect\")"), 1);
}

TEST(AndroidVibrationEngine, AmplitudeMapperFollowsTheEffectTable) {
    // Effects 0, 1, 2 and 5 have their own amplitude and other numbers, negative ones included,
    // give 30. The one-shot fallback shows the same values: light is effect 1, hence
    // createOneShot(20, 50).
    const std::pair<int, int> table[] = {{0, 15},  {1, 50}, {2, 150}, {3, 30},  {4, 30},
                                         {5, 250}, {6, 30}, {21, 30}, {-1, 30}, {-7, 30}};
    for (auto [effect, amplitude] : table)
        EXPECT_EQ(AndroidVibrationEngine::amplitudeMapper(effect), amplitude) << effect;
}

// An amplitude above zero marks its segment as on; 0 and the default -1 mark it as off. The
// strength itself is lost, since a pattern holds only durations.
struct RemapCase {
    const char* name;
    std::vector<std::int64_t> timings;
    std::vector<int> amplitudes;
    std::vector<std::int64_t> pattern;
};

TEST(AndroidVibrationEngine, RemapWaveFormToPatternGivesOffThenOnPairs) {
    // Each output pair is an off time followed by an on time. In "success", 25 on and 125 off give
    // (125, 25), and the last 25 on has no off time, giving (0, 25). Neighbouring on segments add
    // up: 10 and 20 on with 30 off give (30, 30). Off time with no on segment yields no pair. Only
    // positions present in both lists count, so the extra 999 is dropped.
    const RemapCase cases[] = {
        {"success", {25, 125, 25}, {50, 0, 50}, {125, 25, 0, 25}},
        {"warning", {25, 200, 25}, {50, 0, 150}, {200, 25, 0, 25}},
        {"error", {25, 75, 25, 75, 25, 75, 25}, {50, 0, 50, 0, 50, 0, 250}, {75, 25, 75, 25, 75, 25, 0, 25}},
        {"starts off", {100, 30}, {0, 50}, {100, 30}},
        {"on, on, off", {10, 20, 30}, {50, 50, 0}, {30, 30}},
        {"on then off: the off comes first", {10, 20}, {50, 0}, {20, 10}},
        {"only off", {10, 20}, {0, 0}, {}},
        {"default amplitude counts as off", {10, 20}, {-1, 50}, {10, 20}},
        {"nothing", {}, {}, {}},
        // Fewer timings than amplitudes: the missing segments do not exist (no read past the end).
        {"short timings", {25, 125}, {50, 0, 50, 0, 250}, {125, 25}},
        {"no timings", {}, {50, 0}, {}},
        {"extra timings", {25, 125, 25, 999}, {50, 0, 50}, {125, 25, 0, 25}},
    };
    for (const RemapCase& c : cases)
        EXPECT_EQ(AndroidVibrationEngine::remapWaveFormToPattern(c.timings, c.amplitudes), c.pattern) << c.name;
}

TEST(AndroidVibrationEngine, WaveformWithoutAmplitudesPassesTheTimingsAsThePattern) {
    Phone phone(24);
    testing_support::LogCapture log;
    // Without amplitudes the timings already alternate between off and on, so they go through
    // unchanged. The 2 asks for a repeat, which the pattern fallback replaces with -1.
    AndroidVibrationEngine::createWaveform({0, 40, 60, 40}, 2);
    EXPECT_EQ(phone.device().lastVibration(), "pattern [0, 40, 60, 40], -1") << "the fallback plays once";
    EXPECT_EQ(log.count(waveform26Line(24)), 1);
}

TEST(AndroidVibrationEngine, HasVibratorIsFalseBelowApi11WhateverTheHardware) {
    testing_support::LogCapture log;
    // 10 and 11 sit on either side of the limit with the same hardware. The last two rows show
    // that from there on the device's own answer decides.
    const std::tuple<int, bool, bool> cases[] = {
        {10, true, false}, {11, true, true}, {30, true, true}, {30, false, false}};
    for (auto [api, hardware, expected] : cases) {
        Phone phone(api, hardware);
        EXPECT_EQ(AndroidVibrationEngine::hasVibrator(), expected) << "API " << api << " hardware " << hardware;
        // Still true at API 10 and without a vibrator: the platform check does not depend on
        // either.
        EXPECT_TRUE(AndroidVibrationEngine::isAndroid());
    }
}

TEST(AndroidVibrationEngine, AfterDisposeCallsDoNothing) {
    Phone phone(30);
    testing_support::LogCapture log;
    // This first use also makes the engine read the device, so there is a vibrator reference for
    // Dispose to release.
    AndroidVibrationEngine::Cancel();
    EXPECT_EQ(log.countContaining("cancel()"), 1);
    AndroidVibrationEngine::Dispose();
    EXPECT_EQ(phone.device().liveReferences(), 1u) << "only the effect class is left";
    EXPECT_NO_THROW(AndroidVibrationEngine::feedback(int(T::FeedbackHeavy)));
    EXPECT_NO_THROW(AndroidVibrationEngine::Cancel());
    // The phone does have a vibrator, so false shows that the engine does not read the device
    // again after Dispose.
    EXPECT_FALSE(AndroidVibrationEngine::hasVibrator());
    EXPECT_EQ(phone.device().vibrationCount(), 0);
    EXPECT_EQ(log.errors(), 0);
}

TEST(AndroidVibrationEngine, WithoutAJavaBridgeNothingHappens) {
    // A fresh context with no platform installed, so the engine finds no Android to talk to.
    host::EngineContext context;
    host::EngineContext::Scope scope(context);  // the desktop platform
    testing_support::LogCapture log;
    AndroidVibrationEngine::feedback(int(T::FeedbackError));
    AndroidVibrationEngine::createOneShot(20, 50);
    EXPECT_FALSE(AndroidVibrationEngine::isAndroid());
    EXPECT_FALSE(AndroidVibrationEngine::hasVibrator());
    // Not even the "Not Supported" lines appear, so the calls return before any API level is
    // compared.
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

}  // namespace

// The simulated device answers as a phone of its API level would and logs every call it receives.
#include <gtest/gtest.h>

#include <functional>

#include "LogCapture.h"
#include "host/platform/SimulatedAndroidDevice.h"

namespace {

using host::JavaArgs;
using host::JavaError;
using host::JavaRef;
using host::SimulatedAndroidDevice;

constexpr const char* kOneShot = "(JI)Landroid/os/VibrationEffect;";
constexpr const char* kPredefined = "(I)Landroid/os/VibrationEffect;";
constexpr const char* kVibrateEffect = "(Landroid/os/VibrationEffect;)V";

// The locale is fixed at fr-FR, which the Locale test reads back; hardware decides what
// hasVibrator answers.
SimulatedAndroidDevice device(int api, bool hardware = true) {
    return SimulatedAndroidDevice({api, {"fr", "FR"}, hardware});
}

// Takes the route an app would: player class, its currentActivity, then getSystemService. The
// class and activity references are not released here, so a test that counts live references
// should not go through this helper.
JavaRef vibrator(SimulatedAndroidDevice& d) {
    JavaRef player = d.findClass(host::kPlayerActivityClass);
    JavaRef activity = host::javaRef(d.getStaticField(player, "currentActivity", "Landroid/app/Activity;"));
    return host::javaRef(
        d.call(activity, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;", {std::string("vibrator")}));
}

// What each API level has: the effect class and vibrate(effect) from 26, predefined effects from
// 29, hasVibrator from 11.
TEST(SimulatedAndroidDevice, FacilitiesFollowTheApiLevel) {
    // The levels sit on both sides of each boundary: 10 and 11, 25 and 26, 28 and 29.
    for (int api : {10, 11, 20, 21, 25, 26, 28, 29, 30, 34}) {
        SCOPED_TRACE("API " + std::to_string(api));
        testing_support::LogCapture log;
        SimulatedAndroidDevice d = device(api);
        JavaRef vib = vibrator(d);
        JavaRef version = d.findClass("android.os.Build$VERSION");
        EXPECT_EQ(host::javaInt(d.getStaticField(version, "SDK_INT", "I")), api);
        if (api >= 11)
            EXPECT_TRUE(host::javaBool(d.call(vib, "hasVibrator", "()Z", {})));
        else
            EXPECT_THROW(d.call(vib, "hasVibrator", "()Z", {}), JavaError);
        if (api < 26) {
            EXPECT_THROW(d.findClass("android.os.VibrationEffect"), JavaError);
            // Everything below needs the effect class, which this level does not have.
            continue;
        }
        JavaRef effects = d.findClass("android.os.VibrationEffect");
        JavaRef shot =
            host::javaRef(d.callStatic(effects, "createOneShot", kOneShot, {std::int64_t(20), std::int32_t(50)}));
        // The effect travels as a reference, yet lastVibration reports the call that built it,
        // arguments included.
        d.call(vib, "vibrate", kVibrateEffect, {shot});
        EXPECT_EQ(d.lastVibration(), "createOneShot(20, 50)");
        if (api >= 29)
            EXPECT_NO_THROW(d.callStatic(effects, "createPredefined", kPredefined, {std::int32_t(5)}));
        else
            EXPECT_THROW(d.callStatic(effects, "createPredefined", kPredefined, {std::int32_t(5)}), JavaError);
    }
}

TEST(SimulatedAndroidDevice, VibrateWithAnEffectIsMissingBelowApi26) {
    testing_support::LogCapture log;
    SimulatedAndroidDevice d = device(25);
    JavaRef vib = vibrator(d);
    // No effect object can be created at this level, so the vibrator itself fills the argument;
    // the call has to fail because the method is absent.
    EXPECT_THROW(d.call(vib, "vibrate", kVibrateEffect, {vib}), JavaError);
    d.call(vib, "vibrate", "(J)V", {std::int64_t(20)});
    d.call(vib, "vibrate", "([JI)V", {std::vector<std::int64_t>{0, 25}, std::int32_t(-1)});
    EXPECT_EQ(d.lastVibration(), "pattern [0, 25], -1");
    // Only the two accepted calls count; the refused one above left no trace in the total.
    EXPECT_EQ(d.vibrationCount(), 2);
}

// The platform's own argument checks, so that a wrong call shows as a Java exception.
TEST(SimulatedAndroidDevice, RefusesWhatThePlatformRefuses) {
    testing_support::LogCapture log;
    SimulatedAndroidDevice d = device(30);
    JavaRef effects = d.findClass("android.os.VibrationEffect");
    JavaRef vib = vibrator(d);
    // The entries run in list order. The one that releases vib has to stay last, since the unknown
    // method case still needs a live vibrator to show that the name is what gets refused.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"amplitude 0",
         [&] {
             // 0 and 256 lie just outside the accepted amplitudes of 1 to 255.
             d.callStatic(effects, "createOneShot", kOneShot, {std::int64_t(20), std::int32_t(0)});
         }},
        {"amplitude 256",
         [&] {
             d.callStatic(effects, "createOneShot", kOneShot, {std::int64_t(20), std::int32_t(256)});
         }},
        {"zero length",
         [&] {
             d.callStatic(effects, "createOneShot", kOneShot, {std::int64_t(0), std::int32_t(50)});
         }},
        {"int where long",
         [&] {
             // The value 20 is fine but its type is not: the descriptor asks for a long and the
             // argument is a 32-bit int.
             d.callStatic(effects, "createOneShot", kOneShot, {std::int32_t(20), std::int32_t(50)});
         }},
        {"lengths differ",
         [&] {
             d.callStatic(effects, "createWaveform", "([J[II)Landroid/os/VibrationEffect;",
                          {std::vector<std::int64_t>{25, 125}, std::vector<std::int32_t>{50}, std::int32_t(-1)});
         }},
        {"repeat past the end",
         [&] {
             // The repeat index must name an entry of the pattern or be -1 for no repeat; with two
             // entries the last valid index is 1.
             d.callStatic(effects, "createWaveform", "([JI)Landroid/os/VibrationEffect;",
                          {std::vector<std::int64_t>{25, 125}, std::int32_t(2)});
         }},
        {"unknown effect id", [&] { d.callStatic(effects, "createPredefined", kPredefined, {std::int32_t(9)}); }},
        {"unknown method", [&] { d.call(vib, "vibrateHarder", "()V", {}); }},
        {"a released reference",
         [&] {
             d.release(vib);
             d.call(vib, "cancel", "()V", {});
         }},
    };
    for (const auto& [what, call] : refused) EXPECT_THROW(call(), JavaError) << what;
}

TEST(SimulatedAndroidDevice, LogsEveryCallAsOneLineAndCountsLiveReferences) {
    testing_support::LogCapture log;
    SimulatedAndroidDevice d = device(26);
    JavaRef locales = d.findClass("java.util.Locale");
    JavaRef locale = host::javaRef(d.callStatic(locales, "getDefault", "()Ljava/util/Locale;", {}));
    EXPECT_EQ(host::javaString(d.call(locale, "getLanguage", "()Ljava/lang/String;", {})), "fr");
    EXPECT_EQ(host::javaString(d.call(locale, "getCountry", "()Ljava/lang/String;", {})), "FR");
    // The class and the Locale object each hold a reference. The two strings came back as plain
    // values and add none.
    EXPECT_EQ(d.liveReferences(), 2u);
    d.release(locale);
    d.release(locales);
    // Releasing an empty reference is accepted and leaves no line in the expected log below.
    d.release(JavaRef{});
    EXPECT_EQ(d.liveReferences(), 0u);
    // A class is written by its name and an object by its short class name and a number, so the
    // Locale, the second reference handed out, reads Locale#2.
    const std::vector<std::string> expected{
        "Class.forName(\"java.util.Locale\") -> java.util.Locale",
        "java.util.Locale.getDefault() -> Locale#2",
        "Locale#2.getLanguage() -> \"fr\"",
        "Locale#2.getCountry() -> \"FR\"",
        "release Locale#2",
        "release java.util.Locale",
    };
    EXPECT_EQ(d.calls(), expected);
    // Stops on a size mismatch, because the loop indexes the captured lines by position in
    // expected.
    ASSERT_EQ(log.lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.lines()[i].text, "[JavaBridge] " + expected[i]);
}

// On a device without the hardware the method still exists at API 30 and answers false; it throws
// only where the API level lacks it.
TEST(SimulatedAndroidDevice, HasVibratorAnswersForTheHardware) {
    testing_support::LogCapture log;
    SimulatedAndroidDevice d = device(30, false);
    EXPECT_FALSE(host::javaBool(d.call(vibrator(d), "hasVibrator", "()Z", {})));
}

}  // namespace

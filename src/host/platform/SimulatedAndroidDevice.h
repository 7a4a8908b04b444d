// A simulated Android device behind the Java bridge: it answers the calls the framework makes
// (the activity and its vibrator service, the build version, vibration effects, the default
// locale) as a device of the configured API level would, and logs every call it receives as one
// info line "[JavaBridge] ...", so a desktop run shows what a phone would have been asked to do.
//
// What the API level decides: android.os.VibrationEffect and Vibrator.vibrate(VibrationEffect)
// exist from 26, VibrationEffect.createPredefined from 29, Vibrator.hasVibrator from 11. A call
// the level lacks throws the JavaError a device would (NoSuchMethodError, ClassNotFoundException);
// arguments are checked as the platform checks them (IllegalArgumentException).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/platform/JavaBridge.h"
#include "host/platform/Platform.h"

namespace host {

// The host's Java activity class, which publishes the running activity in a static field.
inline constexpr std::string_view kPlayerActivityClass = "org.hatchway.app.HatchwayActivity";

struct AndroidDeviceConfig {
    int apiLevel = 30;
    LocaleCode locale{"en", "US"};
    bool vibratorHardware = true;  // what Vibrator.hasVibrator() answers
};

class SimulatedAndroidDevice final : public JavaBridge {
public:
    explicit SimulatedAndroidDevice(AndroidDeviceConfig config = {});

    JavaRef findClass(std::string_view className) override;
    JavaValue getStaticField(JavaRef cls, std::string_view name, std::string_view signature) override;
    JavaValue callStatic(JavaRef cls, std::string_view method, std::string_view signature,
                         const JavaArgs& args) override;
    JavaValue call(JavaRef object, std::string_view method, std::string_view signature, const JavaArgs& args) override;
    void release(JavaRef ref) override;

    const AndroidDeviceConfig& config() const { return _config; }
    // Every call received, as logged (without the "[JavaBridge] " prefix), oldest first.
    const std::vector<std::string>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // References handed out and not yet released.
    std::size_t liveReferences() const { return _objects.size(); }
    // What the vibrator was last asked to play ("createOneShot(20, 250)", "vibrate(20)",
    // "pattern [0, 25], -1"), and how many vibrations it has started.
    const std::string& lastVibration() const { return _lastVibration; }
    int vibrationCount() const { return _vibrations; }

private:
    enum class Kind { Class, Activity, Vibrator, Effect, Locale };
    struct Object {
        Kind kind;
        std::string name;  // the class name; for an effect the factory call that made it
    };

    JavaRef add(Kind kind, std::string name);
    // The object behind `ref`; a NullPointerException for null and released references.
    const Object& object(JavaRef ref, const std::string& call);
    std::string label(JavaRef ref) const;
    std::string argsText(const JavaArgs& args) const;
    // Logs and records one call line.
    void record(const std::string& line);
    [[noreturn]] void fail(const std::string& line, const std::string& exception);
    void requireApi(int level, const std::string& line, const std::string& missing);
    JavaValue vibrationEffect(std::string_view method, std::string_view signature, const JavaArgs& args,
                              const std::string& line);
    JavaValue vibratorCall(std::string_view method, std::string_view signature, const JavaArgs& args,
                           const std::string& line);
    void startVibration(std::string what);

    AndroidDeviceConfig _config;
    std::map<std::uint64_t, Object> _objects;
    std::uint64_t _nextId = 1;
    std::vector<std::string> _calls;
    std::string _lastVibration;
    int _vibrations = 0;
};

// The Android platform of a desktop run: the simulated device as its Java bridge, its locale as
// the locale, and no rumble.
class SimulatedAndroidPlatform final : public Platform {
public:
    explicit SimulatedAndroidPlatform(AndroidDeviceConfig config) : _device(std::move(config)) {}
    std::string description() const override;
    JavaBridge* javaBridge() override { return &_device; }
    LocaleCode locale() const override { return _device.config().locale; }
    SimulatedAndroidDevice& device() { return _device; }

private:
    SimulatedAndroidDevice _device;
};

}  // namespace host

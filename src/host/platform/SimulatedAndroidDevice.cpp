/*
 * Answers Java bridge calls from a table of simulated objects instead of a Java runtime. Lookups
 * and factory calls add an object and hand out its number as a reference, later calls resolve that
 * reference through the same table, and release removes the entry. A lookup or call first builds
 * its log line, then makes the checks that apply to it, and ends by recording the line, with the
 * exception's text if it throws. Vibrations that pass their checks only update the last vibration
 * and the count.
 */
#include "host/platform/SimulatedAndroidDevice.h"

#include <numeric>

#include "host/core/Log.h"

namespace host {

namespace {

constexpr std::string_view kVersionClass = "android.os.Build$VERSION";
constexpr std::string_view kEffectClass = "android.os.VibrationEffect";
constexpr std::string_view kLocaleClass = "java.util.Locale";
constexpr std::string_view kEffectType = "Landroid/os/VibrationEffect;";

// The JavaValue alternative each parameter descriptor takes, in order; empty on a malformed one.
std::vector<std::size_t> parameterKinds(std::string_view signature, bool& ok) {
    // The numbers are positions in the JavaValue variant, so they must change together with the
    // order of its alternatives. For "([J[II)V" the loop collects 5, 6 and 2: a long array, an int
    // array and an int.
    std::vector<std::size_t> kinds;
    ok = signature.size() >= 2 && signature[0] == '(';
    std::size_t i = 1;
    while (ok && i < signature.size() && signature[i] != ')') {
        bool array = signature[i] == '[';
        if (array) ++i;
        // A '[' at the very end leaves i at the end of the text, which the final check turns into
        // a failure.
        if (i >= signature.size()) break;
        char c = signature[i];
        if (c == 'L') {
            std::size_t end = signature.find(';', i);
            // Arrays of objects are refused, as is a class name without its closing semicolon.
            if (end == std::string_view::npos || array) {
                ok = false;
                break;
            }
            kinds.push_back(signature.substr(i, end - i + 1) == "Ljava/lang/String;" ? 4 : 7);
            i = end + 1;
            continue;
        }
        if (array && c == 'J')
            kinds.push_back(5);
        else if (array && c == 'I')
            kinds.push_back(6);
        else if (!array && c == 'Z')
            kinds.push_back(1);
        else if (!array && c == 'I')
            kinds.push_back(2);
        else if (!array && c == 'J')
            kinds.push_back(3);
        else
            ok = false;
        ++i;
    }
    // The loop must have stopped on ')': "(I" runs off the end and fails. The return type after it
    // is not looked at here; callers compare the whole signature.
    ok = ok && i < signature.size();
    return kinds;
}

// Callers run this before any std::get on the arguments, so that once a signature has matched,
// each argument is known to hold the type read from it.
bool argsFit(std::string_view signature, const JavaArgs& args) {
    bool ok = false;
    std::vector<std::size_t> kinds = parameterKinds(signature, ok);
    // ok has to be tested as well as the size, because a signature rejected midway can leave kinds
    // already collected.
    if (!ok || kinds.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].index() != kinds[i]) return false;
    return true;
}

}  // namespace

SimulatedAndroidDevice::SimulatedAndroidDevice(AndroidDeviceConfig config) : _config(std::move(config)) {}

JavaRef SimulatedAndroidDevice::add(Kind kind, std::string name) {
    // Numbers are not reused after a release, so an old reference cannot come to mean a newer
    // object.
    JavaRef ref{_nextId++};
    _objects.emplace(ref.id, Object{kind, std::move(name)});
    return ref;
}

// Never throws for a null or released reference, which lets callers build the log line before
// object() rejects it.
std::string SimulatedAndroidDevice::label(JavaRef ref) const {
    auto it = _objects.find(ref.id);
    if (!ref || it == _objects.end()) return ref ? "stale#" + std::to_string(ref.id) : "null";
    const Object& o = it->second;
    switch (o.kind) {
        case Kind::Class:
            return o.name;
        case Kind::Activity:
            return "Activity#" + std::to_string(ref.id);
        case Kind::Vibrator:
            return "Vibrator#" + std::to_string(ref.id);
        case Kind::Locale:
            return "Locale#" + std::to_string(ref.id);
        case Kind::Effect:
            // An effect's name is its factory call, giving for example
            // "VibrationEffect.createOneShot(20, 250)".
            return "VibrationEffect." + o.name;
    }
    return "object#" + std::to_string(ref.id);
}

std::string SimulatedAndroidDevice::argsText(const JavaArgs& args) const {
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        const JavaRef* ref = std::get_if<JavaRef>(&args[i]);
        // References go through label, which needs the object table to name them; other values are
        // printed from the value alone.
        out += ref ? label(*ref) : javaValueText(args[i]);
    }
    return out;
}

void SimulatedAndroidDevice::record(const std::string& line) {
    _calls.push_back(line);
    Log::info("[JavaBridge] " + line);
}

// Records before throwing, so a failed call still appears in calls(). Callers must not have
// recorded the same line already, or it would show twice.
void SimulatedAndroidDevice::fail(const std::string& line, const std::string& exception) {
    record(line + " -> " + exception);
    throw JavaError(exception);
}

void SimulatedAndroidDevice::requireApi(int level, const std::string& line, const std::string& missing) {
    if (_config.apiLevel < level) fail(line, "java.lang.NoSuchMethodError: " + missing);
}

const SimulatedAndroidDevice::Object& SimulatedAndroidDevice::object(JavaRef ref, const std::string& line) {
    auto it = _objects.find(ref.id);
    if (!ref || it == _objects.end()) fail(line, "java.lang.NullPointerException");
    return it->second;
}

JavaRef SimulatedAndroidDevice::findClass(std::string_view className) {
    std::string line = "Class.forName(\"" + std::string(className) + "\")";
    // The effect class is hidden below API 26, so code on an older level cannot get the class
    // reference that its factory methods need.
    bool known = className == kPlayerActivityClass || className == kVersionClass || className == kLocaleClass ||
                 (className == kEffectClass && _config.apiLevel >= 26);
    if (!known) fail(line, "java.lang.ClassNotFoundException: " + std::string(className));
    // Each lookup adds a new entry, even for a class found before, and each reference needs its
    // own release.
    JavaRef ref = add(Kind::Class, std::string(className));
    record(line + " -> " + label(ref));
    return ref;
}

JavaValue SimulatedAndroidDevice::getStaticField(JavaRef cls, std::string_view name, std::string_view signature) {
    std::string line = label(cls) + "." + std::string(name);
    // This reference survives the add() below, since inserting into a std::map does not move
    // existing entries.
    const Object& c = object(cls, line);
    JavaValue result;
    if (c.kind == Kind::Class && c.name == kVersionClass && name == "SDK_INT" && signature == "I")
        result = std::int32_t(_config.apiLevel);
    else if (c.kind == Kind::Class && c.name == kPlayerActivityClass && name == "currentActivity" &&
             signature == "Landroid/app/Activity;")
        result = add(Kind::Activity, "android.app.Activity");
    else
        fail(line, "java.lang.NoSuchFieldError: " + std::string(name) + " " + std::string(signature));
    const JavaRef* ref = std::get_if<JavaRef>(&result);
    record(line + " -> " + (ref ? label(*ref) : javaValueText(result)));
    return result;
}

JavaValue SimulatedAndroidDevice::callStatic(JavaRef cls, std::string_view method, std::string_view signature,
                                             const JavaArgs& args) {
    std::string line = label(cls) + "." + std::string(method) + "(" + argsText(args) + ")";
    const Object& c = object(cls, line);
    // A mismatch between signature and arguments is reported as a missing method, before the
    // method name is considered.
    if (!argsFit(signature, args))
        fail(line, "java.lang.NoSuchMethodError: " + std::string(method) + std::string(signature));
    if (c.kind == Kind::Class && c.name == kEffectClass) return vibrationEffect(method, signature, args, line);
    if (c.kind == Kind::Class && c.name == kLocaleClass && method == "getDefault" &&
        signature == "()Ljava/util/Locale;") {
        JavaRef ref = add(Kind::Locale, "java.util.Locale");
        record(line + " -> " + label(ref));
        return ref;
    }
    fail(line, "java.lang.NoSuchMethodError: " + std::string(method) + std::string(signature));
}

JavaValue SimulatedAndroidDevice::vibrationEffect(std::string_view method, std::string_view signature,
                                                  const JavaArgs& args, const std::string& line) {
    // Always throws through fail, so the code after each check can rely on the condition having
    // held.
    auto illegal = [&](const std::string& why) { fail(line, "java.lang.IllegalArgumentException: " + why); };
    std::string made;
    if (method == "createOneShot" && signature == "(JI)Landroid/os/VibrationEffect;") {
        std::int64_t ms = std::get<std::int64_t>(args[0]);
        std::int32_t amplitude = std::get<std::int32_t>(args[1]);
        if (ms <= 0) illegal("timing must be positive");
        // Here 0 is refused, whereas a waveform accepts an amplitude of 0.
        if (amplitude != -1 && (amplitude < 1 || amplitude > 255))
            illegal("amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive");
    } else if (method == "createWaveform" && (signature == "([J[II)Landroid/os/VibrationEffect;" ||
                                              signature == "([JI)Landroid/os/VibrationEffect;")) {
        const auto& timings = std::get<std::vector<std::int64_t>>(args[0]);
        bool withAmplitudes = args.size() == 3;
        // Both signatures end with the repeat index, so the last argument serves with or without
        // amplitudes.
        std::int32_t repeat = std::get<std::int32_t>(args.back());
        for (std::int64_t t : timings)
            if (t < 0) illegal("timings must all be non-negative");
        // Negative timings are already ruled out, so a sum of 0 means the list is empty or all
        // zeros: {0, 0} is refused and {0, 25} passes.
        if (std::accumulate(timings.begin(), timings.end(), std::int64_t(0)) <= 0)
            illegal("at least one timing must be positive");
        if (withAmplitudes) {
            const auto& amplitudes = std::get<std::vector<std::int32_t>>(args[1]);
            if (amplitudes.size() != timings.size()) illegal("timing and amplitude arrays must be of equal length");
            for (std::int32_t a : amplitudes)
                if (a != -1 && (a < 0 || a > 255))
                    illegal("amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255");
        }
        // With two timings, -1, 0 and 1 are accepted and 2 is refused.
        if (repeat < -1 || repeat >= std::int32_t(timings.size())) illegal("repeat index out of bounds");
    } else if (method == "createPredefined" && signature == "(I)Landroid/os/VibrationEffect;") {
        // Checked before the id, so a level below 29 reports the missing method whatever id was
        // passed.
        requireApi(29, line, "createPredefined(I)Landroid/os/VibrationEffect;");
        std::int32_t id = std::get<std::int32_t>(args[0]);
        if (!(id >= 0 && id <= 5) && id != 21) illegal("unknown prebaked effect id " + std::to_string(id));
    } else {
        fail(line, "java.lang.NoSuchMethodError: " + std::string(method) + std::string(signature));
    }
    // This text becomes the object's name, which vibratorCall later stores as the last vibration.
    made = std::string(method) + "(" + argsText(args) + ")";
    JavaRef ref = add(Kind::Effect, made);
    // Writes the plain number because label would repeat the factory call already on the line.
    record(line + " -> object#" + std::to_string(ref.id));
    return ref;
}

JavaValue SimulatedAndroidDevice::call(JavaRef objectRef, std::string_view method, std::string_view signature,
                                       const JavaArgs& args) {
    std::string line = label(objectRef) + "." + std::string(method) + "(" + argsText(args) + ")";
    const Object& o = object(objectRef, line);
    if (!argsFit(signature, args))
        fail(line, "java.lang.NoSuchMethodError: " + std::string(method) + std::string(signature));
    if (o.kind == Kind::Activity && method == "getSystemService" &&
        signature == "(Ljava/lang/String;)Ljava/lang/Object;") {
        // Any other service name yields a null reference rather than an exception; the failure
        // comes when the caller uses it.
        JavaValue result =
            std::get<std::string>(args[0]) == "vibrator" ? add(Kind::Vibrator, "android.os.Vibrator") : JavaRef{};
        record(line + " -> " + label(javaRef(result)));
        return result;
    }
    // Vibrator methods are handled entirely by vibratorCall, which throws for names it does not
    // know.
    if (o.kind == Kind::Vibrator) return vibratorCall(method, signature, args, line);
    if (o.kind == Kind::Locale && signature == "()Ljava/lang/String;" &&
        (method == "getLanguage" || method == "getCountry")) {
        std::string value = method == "getLanguage" ? _config.locale.language : _config.locale.country;
        record(line + " -> \"" + value + "\"");
        return value;
    }
    fail(line, "java.lang.NoSuchMethodError: " + std::string(method) + std::string(signature));
}

JavaValue SimulatedAndroidDevice::vibratorCall(std::string_view method, std::string_view signature,
                                               const JavaArgs& args, const std::string& line) {
    if (method == "hasVibrator" && signature == "()Z") {
        requireApi(11, line, "hasVibrator()Z");
        // The configured hardware flag affects this answer alone; the vibrate calls below are
        // counted either way.
        record(line + " -> " + (_config.vibratorHardware ? "true" : "false"));
        return _config.vibratorHardware;
    }
    // Leaves the last vibration and the count as they are.
    if (method == "cancel" && signature == "()V") {
        record(line);
        return {};
    }
    if (method == "vibrate" && signature == "(J)V") {
        record(line);
        startVibration("vibrate(" + std::to_string(std::get<std::int64_t>(args[0])) + ")");
        return {};
    }
    if (method == "vibrate" && signature == "([JI)V") {
        const auto& pattern = std::get<std::vector<std::int64_t>>(args[0]);
        std::int32_t repeat = std::get<std::int32_t>(args[1]);
        // Checked before record, so a bad index produces one line with the exception and starts no
        // vibration.
        if (repeat < -1 || repeat >= std::int32_t(pattern.size()))
            fail(line, "java.lang.ArrayIndexOutOfBoundsException: repeat " + std::to_string(repeat));
        record(line);
        startVibration("pattern " + javaValueText(args[0]) + ", " + std::to_string(repeat));
        return {};
    }
    if (method == "vibrate" && signature == std::string("(") + std::string(kEffectType) + ")V") {
        requireApi(26, line, "vibrate(Landroid/os/VibrationEffect;)V");
        JavaRef effect = std::get<JavaRef>(args[0]);
        // A null or released effect throws NullPointerException here, and the next check rejects a
        // live reference of another kind.
        const Object& e = object(effect, line);
        if (e.kind != Kind::Effect) fail(line, "java.lang.ClassCastException: not a VibrationEffect");
        record(line);
        startVibration(e.name);
        return {};
    }
    fail(line, "java.lang.NoSuchMethodError: " + std::string(method) + std::string(signature));
}

void SimulatedAndroidDevice::startVibration(std::string what) {
    _lastVibration = std::move(what);
    ++_vibrations;
}

void SimulatedAndroidDevice::release(JavaRef ref) {
    if (!ref) return;
    // The label must be taken before the erase, or the log would call a live object stale.
    // Releasing a reference twice is harmless: it logs "stale#" with the number and erases
    // nothing.
    std::string text = label(ref);
    record("release " + text);
    _objects.erase(ref.id);
}

// The locale is written even when it was defaulted, so "android:26" comes back as
// "android:26:en-US", a form Platform::create accepts.
std::string SimulatedAndroidPlatform::description() const {
    const AndroidDeviceConfig& c = _device.config();
    return "android:" + std::to_string(c.apiLevel) + ":" + c.locale.code();
}

}  // namespace host

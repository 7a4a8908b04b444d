// The Java bridge: how native code reaches the Java side of an Android device. Class references by
// name, static field reads, static and instance method calls with plain arguments, and the release
// of the references it hands out. Every member and method is named with its JNI type signature
// ("I", "(JI)Landroid/os/VibrationEffect;"), so that a JNI implementation looks it up as it is;
// the result's kind follows the signature's return type.
//
// Failures on the Java side (a class or method the device's API level lacks, an illegal argument)
// come back as a thrown JavaError naming the Java exception. References stay valid until released.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

// A reference to a Java object or class, owned by the bridge until release(); 0 is null.
struct JavaRef {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaRef&) const = default;
};

// One argument or result: void, boolean (Z), int (I), long (J), String, long[] ([J), int[] ([I) or
// an object or class reference.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, std::vector<std::int64_t>,
                               std::vector<std::int32_t>, JavaRef>;
using JavaArgs = std::vector<JavaValue>;

class JavaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual JavaRef findClass(std::string_view className) = 0;
    virtual JavaValue getStaticField(JavaRef cls, std::string_view name, std::string_view signature) = 0;
    virtual JavaValue callStatic(JavaRef cls, std::string_view method, std::string_view signature,
                                 const JavaArgs& args) = 0;
    virtual JavaValue call(JavaRef object, std::string_view method, std::string_view signature,
                           const JavaArgs& args) = 0;
    // Releases a reference; releasing null does nothing.
    virtual void release(JavaRef ref) = 0;
};

// Reads a result of the expected kind; a JavaError when the result has another kind.
bool javaBool(const JavaValue& v);
std::int32_t javaInt(const JavaValue& v);
std::string javaString(const JavaValue& v);
JavaRef javaRef(const JavaValue& v);
// The value as a log shows it: 20, true, "vibrator", [25, 125, 25], object#3.
std::string javaValueText(const JavaValue& v);

}  // namespace host

/*
 * Unpacks values that came over the Java bridge and renders them as text for logs.
 */
#include "host/platform/JavaBridge.h"

#include <type_traits>

namespace host {

namespace {
// Matches the stored alternative exactly, without conversion. The reference points into v, so it
// must not outlive it; the readers below return copies.
template <class T> const T& expect(const JavaValue& v, const char* kind) {
    if (const T* t = std::get_if<T>(&v)) return *t;
    throw JavaError(std::string("java.lang.ClassCastException: result is not ") + kind);
}

template <class T> std::string listText(const std::vector<T>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "]";
}
}  // namespace

bool javaBool(const JavaValue& v) { return expect<bool>(v, "a boolean"); }
// A Java long is refused even when its value would fit an int.
std::int32_t javaInt(const JavaValue& v) { return expect<std::int32_t>(v, "an int"); }
std::string javaString(const JavaValue& v) { return expect<std::string>(v, "a String"); }
JavaRef javaRef(const JavaValue& v) { return expect<JavaRef>(v, "an object"); }

std::string javaValueText(const JavaValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            // The alternative is picked at compile time. bool needs its own branch, as
            // std::to_string would print 1 or 0, and strings are quoted without escaping. The last
            // branch takes both integer kinds; a new alternative that std::to_string cannot take
            // must get a branch before it.
            if constexpr (std::is_same_v<T, std::monostate>)
                return "void";
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return "\"" + x + "\"";
            else if constexpr (std::is_same_v<T, JavaRef>)
                return x ? "object#" + std::to_string(x.id) : "null";
            else if constexpr (std::is_same_v<T, std::vector<std::int64_t>> ||
                               std::is_same_v<T, std::vector<std::int32_t>>)
                return listText(x);
            else
                return std::to_string(x);
        },
        v);
}

}  // namespace host

// The scalar values of described fields (booleans, numbers, vectors, quaternions, colours, enums,
// strings) read from parsed JSON and written as compact JSON text. Internal to src/host/content:
// the per-kind operations (FieldKinds.cpp) are built from these.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/content/ContentJson.h"
#include "host/core/TypeRegistry.h"

namespace host::content {

// ", got a string": the tail of "expected X" messages.
std::string got(const Json& v);

// Each returns false with `error` set ("expected a number, got a string") and `out` untouched.
bool readBool(const Json& v, bool& out, std::string& error);
// Integers in [lo, hi]; a number with no fraction (3.0) counts as an integer.
bool readInteger(const Json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out, std::string& error);
bool readFloat(const Json& v, float& out, std::string& error);
bool readString(const Json& v, std::string& out, std::string& error);
bool readVec2(const Json& v, Vec2& out, std::string& error);
bool readVec3(const Json& v, Vec3& out, std::string& error);
// [x, y, z] Euler degrees, or [x, y, z, w] as stored.
bool readQuat(const Json& v, Quat& out, std::string& error);
// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool readColor(const Json& v, Color& out, std::string& error);
// By value name (content files) or by number (save texts write enums as numbers).
bool readEnum(const Json& v, const EnumInfo& e, int& out, std::string& error);

template <class N> void appendNumber(std::string& out, N value);
// The shortest text that reads back to the same float; -0.0 for negative zero, null when not finite.
void appendFloat(std::string& out, float f);
void appendFloats(std::string& out, std::initializer_list<float> values);
// JSON-escaped; bytes that are not valid UTF-8 become U+FFFD.
void appendString(std::string& out, std::string_view s);

}  // namespace host::content

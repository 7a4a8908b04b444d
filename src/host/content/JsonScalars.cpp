// Scalar field values from parsed JSON and to compact JSON text (JsonScalars.h). Written by hand
// rather than through the JSON library, which prints floats through double and so not in their
// shortest form.
#include "host/content/JsonScalars.h"

#include <fmt/format.h>

#include <cfloat>
#include <charconv>
#include <cmath>

#include "host/core/NumberText.h"

namespace host::content {

// ---- reading ---------------------------------------------------------------------------------------

std::string got(const Json& v) { return std::string(", got ") + jsonKindName(v); }

// Only JSON's own booleans pass; 0, 1 and "true" are refused.
bool readBool(const Json& v, bool& out, std::string& error) {
    if (!v.is_boolean()) return error = "expected true or false" + got(v), false;
    out = v.get<bool>();
    return true;
}

// The library stores a number as unsigned, signed or floating, and each kind is compared in its
// own type before the cast to int64. lo must be at most 0 and hi at least 0, since an unsigned
// value is compared with hi alone.
bool readInteger(const Json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out, std::string& error) {
    auto outOfRange = [&](const std::string& text) {
        error = fmt::format("{} is out of range ({}..{})", text, lo, hi);
        return false;
    };
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(hi)) return outOfRange(std::to_string(u));
        out = std::int64_t(u);
        return true;
    }
    // This test is also true for unsigned numbers, so it has to follow the unsigned branch:
    // 18446744073709551615 fetched as int64 would turn into -1.
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return outOfRange(std::to_string(i));
        out = i;
        return true;
    }
    // Numbers written with a point or exponent arrive here: 3.0 and 1e3 pass as 3 and 1000, 2.5 is
    // refused.
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::trunc(d) != d) return error = fmt::format("expected an integer, got {}", d), false;
        // double(hi) + 1 is exact for 32 bits and rounds to 2^63 for 64: both exclusive bounds.
        if (d < double(lo) || d >= double(hi) + 1.0) return outOfRange(fmt::format("{}", d));
        // The cast is defined only because the range was checked first; with hi = 2147483647,
        // 2147483648.0 has already been turned away.
        out = std::int64_t(d);
        return true;
    }
    error = "expected an integer" + got(v);
    return false;
}

bool readFloat(const Json& v, float& out, std::string& error) {
    // This also refuses null, which appendFloat writes for a non-finite value, so reading such a
    // text back leaves the target as it was.
    if (!v.is_number()) return error = "expected a number" + got(v), false;
    double d = v.get<double>();
    // Below this magnitude a double rounds to a finite float (FLT_MAX at most).
    static const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // The limit is the midpoint between FLT_MAX (2^128 - 2^104) and 2^128. The midpoint itself
    // would round to infinity, hence the strict comparison; its negated form refuses NaN too.
    if (!(std::fabs(d) < limit)) return error = fmt::format("{} is out of the range of a float", d), false;
    out = float(d);
    return true;
}

namespace {
// Elements before a bad one are already written to `out` when this fails. Callers therefore pass a
// local array and copy it to their result only on success, which keeps that result whole.
bool readFloats(const Json& v, std::size_t n, float* out, std::string& error, const char* what) {
    if (!v.is_array() || v.size() != n) {
        error = v.is_array() ? fmt::format("expected {}, got an array of {}", what, v.size())
                             : fmt::format("expected {}{}", what, got(v));
        return false;
    }
    // The inner message gets the index in front: [1, "a", 3] gives "element 1: expected a number,
    // got a string".
    for (std::size_t i = 0; i < n; ++i)
        if (!readFloat(v[i], out[i], error)) return error = fmt::format("element {}: {}", i, error), false;
    return true;
}
}  // namespace

bool readVec2(const Json& v, Vec2& out, std::string& error) {
    float f[2];
    if (!readFloats(v, 2, f, error, "an array of 2 numbers")) return false;
    out = {f[0], f[1]};
    return true;
}

bool readVec3(const Json& v, Vec3& out, std::string& error) {
    float f[3];
    if (!readFloats(v, 3, f, error, "an array of 3 numbers")) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool readQuat(const Json& v, Quat& out, std::string& error) {
    float f[4];
    const char* what = "an array of 3 numbers (Euler degrees) or 4 (x, y, z, w)";
    // The array's length alone picks the form. Any other length or kind goes to the four-number
    // read below, whose message names both forms.
    if (v.is_array() && v.size() == 3) {
        if (!readFloats(v, 3, f, error, what)) return false;
        out = Quat::euler(f[0], f[1], f[2]);
        return true;
    }
    if (!readFloats(v, 4, f, error, what)) return false;
    // Four numbers are stored as given, with no normalising here.
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool readColor(const Json& v, Color& out, std::string& error) {
    const char* what = "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float c[4] = {0, 0, 0, 1};
        // Each pass turns the two digits after position i into one channel. "#FF8000" runs with i
        // = 0, 2, 4 and gives 1.0, 128/255 and 0; alpha keeps its preset 1 because only the
        // nine-character form has a fourth pair.
        for (std::size_t i = 0; ok && i + 1 < s.size(); i += 2) {
            int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
            ok = hi >= 0 && lo >= 0;
            if (ok) c[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        if (!ok) return error = fmt::format("expected {}, got the string \"{}\"", what, s), false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float f[4] = {0, 0, 0, 1};
    // With three elements f[3] stays at 1, so the colour is opaque. Everything else is read as
    // four, so wrong lengths and kinds fail there with the message listing the accepted forms.
    if (!readFloats(v, v.is_array() && v.size() == 3 ? 3 : 4, f, error, what)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

namespace {
std::string enumNames(const EnumInfo& e) {
    std::string out;
    for (auto& [name, value] : e.values) out += (out.empty() ? "" : ", ") + name;
    return out;
}
}  // namespace

bool readEnum(const Json& v, const EnumInfo& e, int& out, std::string& error) {
    if (v.is_string()) {
        if (e.valueOf(v.get_ref<const std::string&>(), out)) return true;
        error = fmt::format("unknown enum value '{}' (one of: {})", v.get_ref<const std::string&>(), enumNames(e));
        return false;
    }
    if (v.is_number()) {
        std::int64_t i = 0;
        // The 32-bit range must be checked before the cast to int: 4294967296 would otherwise wrap
        // to 0 and could pass as a declared value.
        if (!readInteger(v, INT32_MIN, INT32_MAX, i, error)) return false;
        if (e.nameOf(int(i))) return out = int(i), true;
        error = fmt::format("{} is not a value of the enum (one of: {})", i, enumNames(e));
        return false;
    }
    error = "expected an enum value name" + got(v);
    return false;
}

bool readString(const Json& v, std::string& out, std::string& error) {
    if (!v.is_string()) return error = "expected a string" + got(v), false;
    out = v.get<std::string>();
    return true;
}

// ---- writing ---------------------------------------------------------------------------------------

template <class N> void appendNumber(std::string& out, N value) {
    // An int64 takes at most 20 characters, so to_chars cannot run out of room and its error code
    // is not looked at. It writes no terminating NUL; r.ptr marks the end.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void appendFloat(std::string& out, float f) {
    if (!std::isfinite(f))
        out += "null";
    else if (f == 0 && std::signbit(f))
        out += "-0.0";  // "-0" would read back as the integer 0
    else
        appendShortest(out, f);  // shortest round-trip form
}

namespace {
// Length of the valid UTF-8 sequence at s[i], or 0 (the rules of RFC 3629, as the reader checks).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The lead byte gives the length. Continuation bytes (80..BF), C0 and C1, which could only
    // start overlong forms, and F5..FF cannot start a sequence.
    std::size_t n = c < 0x80                 ? 1
                    : c >= 0xC2 && c <= 0xDF ? 2
                    : c >= 0xE0 && c <= 0xEF ? 3
                    : c >= 0xF0 && c <= 0xF4 ? 4
                                             : 0;
    // A sequence cut off by the end of the text is invalid; testing this first keeps the loop from
    // reading past the end.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    // The second byte settles what is left: E0 9F BF would encode U+07FF, which fits in two bytes,
    // and ED A0 80 the surrogate U+D800.
    if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F))) return 0;  // overlong, surrogate
    if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) > 0x8F))) return 0;  // overlong, > U+10FFFF
    return n;
}
}  // namespace

void appendString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    // The header has no increment because the step varies: a valid multi-byte sequence advances by
    // its length, anything else by one byte.
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
            }
        } else if (c >= 0x80) {
            std::size_t n = utf8Length(s, i);
            if (n == 0) {
                // Only the one byte is replaced and scanning resumes at the next, so the bytes E2
                // 82 41 give two replacement characters and then "A".
                out += "\\ufffd";
                ++i;
                continue;
            }
            out.append(s.substr(i, n));
            i += n;
            continue;
        } else {
            out += char(c);
        }
        ++i;
    }
    out += '"';
}

// An empty list gives []. A non-finite element becomes null, which makes the vector, quaternion
// and colour readers refuse the whole array.
void appendFloats(std::string& out, std::initializer_list<float> values) {
    out += '[';
    bool first = true;
    for (float f : values) {
        if (!first) out += ',';
        first = false;
        appendFloat(out, f);
    }
    out += ']';
}

// The template's body is visible only in this file, so other files can link just the types
// instantiated here; a new number type needs its own line.
template void appendNumber(std::string&, int);
template void appendNumber(std::string&, std::int64_t);

}  // namespace host::content

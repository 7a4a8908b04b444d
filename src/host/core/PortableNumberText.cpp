#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/core/PortableNumberText.h"

namespace host::portable {

namespace {
// The from_chars subject sequence: optional "-", then digits with an optional point and an
// optional exponent, or "inf", "infinity", "nan" in any case. strtod accepts more (blanks, "+",
// hexadecimal), so the shape is checked first.
bool plainNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    std::string_view rest = s.substr(i);
    auto lower = [](std::string_view w) {
        std::string l(w);
        for (char& c : l) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        return l;
    };
    std::string word = lower(rest);
    if (word == "inf" || word == "infinity" || word == "nan") return true;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

template <class T> bool parseWhole(std::string_view text, T& out) {
    if (!plainNumber(text)) return false;
    std::string copy(text);
    errno = 0;
    char* end = nullptr;
    double wide = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    T value = static_cast<T>(wide);
    // Out of range is an error, as from_chars has it (underflow to zero included).
    if (errno == ERANGE || (std::isinf(value) && !std::isinf(wide)) || (value == 0 && wide != 0)) return false;
    if constexpr (sizeof(T) == sizeof(float)) value = std::strtof(copy.c_str(), nullptr);
    out = value;
    return true;
}

// Shortest digits that read back exactly, then the shorter of the fixed and scientific forms.
template <class T> void appendWith(std::string& out, T value) {
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buf[64];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buf, nullptr))
                                            : static_cast<T>(std::strtod(buf, nullptr));
        if (back == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    // buf is "[-]d[.ddd]e[+-]XX": split into sign, digits and exponent.
    std::string s(buf);
    bool negative = s[0] == '-';
    std::size_t e = s.find('e');
    std::string mantissa;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.') mantissa += s[i];
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    int exponent = std::atoi(s.c_str() + e + 1);

    std::string sci = mantissa.substr(0, 1);
    if (mantissa.size() > 1) sci += "." + mantissa.substr(1);
    char expText[16];  // "e-308" at most, but the compiler cannot know the exponent's range
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += expText;

    std::string fixed;
    int n = static_cast<int>(mantissa.size());
    if (exponent >= 0) {
        // A whole number wider than its shortest digits is written with the value's exact digits.
        if (exponent + 1 >= n) {
            std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = buf;
        } else
            fixed = mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
    } else {
        fixed = "0." + std::string(-exponent - 1, '0') + mantissa;
    }
    if (negative) out += '-';
    out += fixed.size() <= sci.size() ? fixed : sci;
}
}  // namespace

bool parseFloat(std::string_view text, float& out) { return parseWhole(text, out); }
bool parseDouble(std::string_view text, double& out) { return parseWhole(text, out); }
void appendShortest(std::string& out, float value) { appendWith(out, value); }
void appendShortest(std::string& out, double value) { appendWith(out, value); }

}  // namespace host::portable

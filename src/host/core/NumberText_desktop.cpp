/*
 * Implements the number text functions with one template each for parsing and writing, shared by
 * float and double.
 */
#include <charconv>

#include "host/core/NumberText.h"

namespace host {

namespace {
template <class T> bool parseWhole(std::string_view text, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by ptr != end;
    // `out` is still untouched here.
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

template <class T> void appendWith(std::string& out, T value) {
    // 64 bytes exceed the longest shortest-form double (24 characters), so the result's error code
    // is not checked.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}
}  // namespace

bool parseFloat(std::string_view text, float& out) { return parseWhole(text, out); }
bool parseDouble(std::string_view text, double& out) { return parseWhole(text, out); }
void appendShortest(std::string& out, float value) { appendWith(out, value); }
void appendShortest(std::string& out, double value) { appendWith(out, value); }

}  // namespace host

// Locale-independent number text with the rules of std::from_chars and std::to_chars: a whole
// string in plain decimal or scientific form (no leading blanks, no "+"), and the shortest text
// that reads back to the same value. The desktop uses the standard library's own; the web build's
// standard library has no floating-point <charconv>, so it has an equivalent of its own.
#pragma once

#include <string>
#include <string_view>

namespace host {

// True when the whole of `text` is a number; `out` is set only then.
bool parseFloat(std::string_view text, float& out);
bool parseDouble(std::string_view text, double& out);

// Appends the shortest round-trip text of a finite value (fixed or scientific, whichever is
// shorter, fixed on a tie: "0.1", "1e+20", "-2.5").
void appendShortest(std::string& out, float value);
void appendShortest(std::string& out, double value);

}  // namespace host

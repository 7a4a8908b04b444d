// The number text rules of NumberText.h built from the C library alone, for a standard library
// without floating-point <charconv> (the web build's). Compiled everywhere, so the desktop tests
// hold it to the standard library's results.
#pragma once

#include <string>
#include <string_view>

namespace host::portable {

bool parseFloat(std::string_view text, float& out);
bool parseDouble(std::string_view text, double& out);
void appendShortest(std::string& out, float value);
void appendShortest(std::string& out, double value);

}  // namespace host::portable

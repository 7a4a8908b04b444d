/*
 * Forwards each number text function to its namesake in host::portable, so callers keep using the
 * same host functions whichever implementation is built in.
 */
#include "host/core/NumberText.h"
#include "host/core/PortableNumberText.h"

namespace host {

bool parseFloat(std::string_view text, float& out) { return portable::parseFloat(text, out); }
bool parseDouble(std::string_view text, double& out) { return portable::parseDouble(text, out); }
void appendShortest(std::string& out, float value) { portable::appendShortest(out, value); }
void appendShortest(std::string& out, double value) { portable::appendShortest(out, value); }

}  // namespace host

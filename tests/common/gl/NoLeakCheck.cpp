// Linked into the suites that open an OpenGL context (or run the program with one). Mesa unloads its
// driver before the leak checker runs, so the driver's own allocations come out as leaks that no
// stack can name. Leak checking is off for these programs and the programs they start; address and
// undefined-behaviour checks stay on.
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
[[maybe_unused]] const bool childrenToo = [] {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    return true;
}();
}  // namespace

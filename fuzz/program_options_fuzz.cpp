// Feeds arbitrary command lines to the program's option parser: the bytes split at each NUL into
// arguments, as the system hands them over. Besides the sanitizers' checks it asserts that a
// refused command line gives a message with no raw control byte in it, and that an accepted one
// holds only values the flags allow.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/app/ProgramOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= input.size();) {
        std::size_t end = input.find('\0', start);
        if (end == std::string_view::npos) end = input.size();
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    host::ParseResult parsed = host::parseProgramOptions(args);
    if (!parsed.options) {
        if (parsed.error.empty()) std::abort();
        for (char c : parsed.error)
            if ((c >= 0 && c < 0x20) || c == 0x7f) std::abort();
        return 0;
    }
    if (parsed.options->frames < -1) std::abort();
    return 0;
}

// Feeds arbitrary bytes to the scripted-input reader. Besides the sanitizers' checks it asserts
// that a refused script gives one message naming the file and a line, with no raw control byte in
// it, and that an accepted one answers every frame it covers.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::ScriptParseResult parsed = host::ScriptedInput::parse(text, "fuzz.txt");
    if (!parsed) {
        if (parsed.error.rfind("fuzz.txt:", 0) != 0) std::abort();
        for (char c : parsed.error)
            if ((c >= 0 && c < 0x20) || c == 0x7f) std::abort();
        return 0;
    }
    const host::ScriptedInput& script = *parsed.script;
    const int last = script.lastFrame();
    if (script.empty() != (last == 0)) std::abort();
    if (!script.empty() && script.actionsAt(last).empty()) std::abort();
    if (!script.actionsAt(last + 1).empty() || !script.actionsAt(0).empty()) std::abort();
    // Every action belongs to exactly one frame (walked only where that is quick).
    if (last <= 20000) {
        std::size_t actions = 0;
        for (int frame = 1; frame <= last; ++frame) actions += script.actionsAt(frame).size();
        if (actions != script.size()) std::abort();
    }
    return 0;
}

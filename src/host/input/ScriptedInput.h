// Input scripts: the frame-by-frame input of a headless run (the program's --input FILE) or a
// test, read from a small text format (docs/input.md). A script is compiled into the InputActions
// of each frame; frame 1 is the first frame the World runs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/InputAction.h"

namespace host {

struct ScriptParseResult;

class ScriptedInput {
public:
    // Highest frame a script may name (about 46 hours at 60 frames per second), and the most
    // actions a script may expand to; both keep a mistyped number from exhausting memory.
    static constexpr int kMaxFrame = 10'000'000;
    static constexpr std::size_t kMaxActions = 1'000'000;

    // Parses `text`; errors read "<sourceName>:<line>: <what>".
    static ScriptParseResult parse(std::string_view text, const std::string& sourceName);
    // Reads and parses a file; an unreadable file is an error naming the path.
    static ScriptParseResult load(const std::string& path);

    // The actions of `frame`, in the order they apply.
    std::span<const InputAction> actionsAt(int frame) const;
    // The last frame with an action; 0 for an empty script.
    int lastFrame() const { return _frames.empty() ? 0 : _frames.back(); }
    std::size_t size() const { return _actions.size(); }
    bool empty() const { return _actions.empty(); }
    const std::string& source() const { return _source; }

private:
    friend class ScriptParser;
    std::string _source;
    std::vector<int> _frames;  // ascending, parallel to _actions
    std::vector<InputAction> _actions;
};

struct ScriptParseResult {
    std::optional<ScriptedInput> script;  // none when the text has an error
    std::string error;
    explicit operator bool() const { return script.has_value(); }
};

}  // namespace host

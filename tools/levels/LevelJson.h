// The level files' JSON text: parsed into an order-keeping tree (every member kept, in file order,
// whether the editor knows it or not) and written back in one stable format, so that a file the
// editor saved unchanged is byte for byte the file it read, and an edit changes only its lines.
// The level generator writes its templates in the same format.
//
// The format: two spaces of indent per level; an object or array is written on one line
// (`{ "a": 1, "b": [0, 1] }`, `[ { "c": 2 } ]`, `[]`, `{}`) when that line, with its indent and key, stays within
// kLineWidth columns, otherwise one member or element per line; a newline ends the file. Numbers
// are written in their shortest exact form (0.45 stays 0.45), strings with JSON escapes only.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace levels {

using Json = nlohmann::ordered_json;

inline constexpr std::size_t kLineWidth = 120;

struct JsonParse {
    Json value;
    std::string error;  // empty on success
};

// Refuses text that is not one JSON value, or an object with a key twice (which one would win is
// left to the reader, so an editor must not silently drop one).
JsonParse parseLevelJson(std::string_view text);
std::string writeLevelJson(const Json& value);

}  // namespace levels

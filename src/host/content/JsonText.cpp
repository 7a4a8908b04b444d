#include <fmt/format.h>

#include <algorithm>

#include "host/content/ContentJson.h"

namespace host::content {

namespace {
// The library's message is "[json.exception.parse_error.101] parse error at line 3, column 0:
// <reason>"; keep the reason and compute the position ourselves, pointing at the offending byte
// rather than past the line end.
std::string reasonOf(const char* what) {
    std::string_view m(what);
    auto column = m.find("column");
    auto colon = m.find(": ", column == std::string_view::npos ? 0 : column);
    if (colon != std::string_view::npos) return std::string(m.substr(colon + 2));
    auto bracket = m.find("] ");
    return std::string(bracket == std::string_view::npos ? m : m.substr(bracket + 2));
}

// Deeper nesting than any content file needs. The library copies values recursively (its ordered
// objects copy members when they grow), so a hostile file nested 100000 deep would overflow the
// stack; such text is refused before it is parsed.
constexpr int kMaxNesting = 512;

std::string position(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    std::string_view before = text.substr(0, at);
    std::size_t line = 1 + std::size_t(std::count(before.begin(), before.end(), '\n'));
    std::size_t lineStart = before.rfind('\n');
    std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return fmt::format("line {}, column {}", line, column);
}

// Offset of the first bracket that opens a level beyond kMaxNesting, or npos.
std::size_t tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}
}  // namespace

bool parseJson(std::string_view text, Json& out, std::string& error) {
    if (std::size_t at = tooDeep(text); at != std::string_view::npos) {
        error = fmt::format("invalid JSON at {}: nested deeper than {} levels", position(text, at), kMaxNesting);
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        // `byte` is the 1-based index of the last byte read (one past the end at end of input).
        error = fmt::format("invalid JSON at {}: {}", position(text, e.byte == 0 ? 0 : e.byte - 1), reasonOf(e.what()));
    } catch (const std::exception& e) {
        // Number overflow ("1e400") comes as another exception type, without a position.
        error = fmt::format("invalid JSON: {}", reasonOf(e.what()));
    }
    return false;
}

const char* jsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

}  // namespace host::content

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "host/content/ContentJson.h"
#include "host/core/Printable.h"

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

// Where the parser is, as the names of members and the indices of elements from the top:
// "objects[2].components[0].fields". Built from the parser's events, to name a duplicate key.
class KeyTracker {
public:
    struct Duplicate : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    bool event(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                _frames.push_back({event == Json::parse_event_t::object_start, {}, {}, 0});
                break;
            case Json::parse_event_t::key: {
                Frame& top = _frames.back();
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second)
                    throw Duplicate(printable(fmt::format("duplicate key '{}' in {}", top.key, where())));
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                _frames.pop_back();
                elementDone();
                break;
            case Json::parse_event_t::value:
                elementDone();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string, std::less<>> keys;
        std::string key;    // objects: the member being read
        std::size_t index;  // arrays: the element being read
    };
    void elementDone() {
        if (!_frames.empty() && !_frames.back().object) ++_frames.back().index;
    }
    // The path of the innermost object, from the names and indices of the frames around it.
    std::string where() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < _frames.size(); ++i) {
            const Frame& f = _frames[i];
            if (f.object)
                path += (path.empty() ? "" : ".") + f.key;
            else
                path += fmt::format("[{}]", f.index);
        }
        return path.empty() ? std::string("the top-level object") : "object '" + path + "'";
    }

    std::vector<Frame> _frames;
};

}  // namespace

bool parseJson(std::string_view text, Json& out, std::string& error, DuplicateKeys duplicates) {
    if (std::size_t at = tooDeep(text); at != std::string_view::npos) {
        error = fmt::format("invalid JSON at {}: nested deeper than {} levels", position(text, at), kMaxNesting);
        return false;
    }
    // The library takes a NUL byte outside a string for the end of the text and would ignore the
    // rest; JSON allows none anywhere (inside a string it must be written \u0000).
    if (std::size_t at = text.find('\0'); at != std::string_view::npos) {
        error = fmt::format("invalid JSON at {} (byte offset {}): a NUL byte", position(text, at), at);
        return false;
    }
    try {
        if (duplicates == DuplicateKeys::Refuse) {
            KeyTracker keys;
            out = Json::parse(text.begin(), text.end(), [&keys](int, Json::parse_event_t event, Json& parsed) {
                return keys.event(event, parsed);
            });
        } else {
            out = Json::parse(text.begin(), text.end());
        }
        return true;
    } catch (const KeyTracker::Duplicate& e) {
        error = e.what();
    } catch (const Json::parse_error& e) {
        // `byte` is the 1-based index of the last byte read (one past the end at end of input).
        error = fmt::format("invalid JSON at {}: {}", position(text, e.byte == 0 ? 0 : e.byte - 1),
                            printable(reasonOf(e.what())));
    } catch (const std::exception& e) {
        // Number overflow ("1e400") comes as another exception type, without a position.
        error = fmt::format("invalid JSON: {}", printable(reasonOf(e.what())));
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

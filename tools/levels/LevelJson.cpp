/*
 * Reads JSON text into an ordered tree while watching for repeated keys, and writes a tree back in
 * a fixed layout. Writing goes from the outside in: each value is first tried on one line in the
 * columns left, and only where that fails is it opened up and its members treated the same way.
 * Widths are counted in bytes, so a non-ASCII character takes more than one column.
 */
#include "LevelJson.h"

#include <algorithm>
#include <set>
#include <vector>

namespace levels {

namespace {

// Strict handling throws on invalid UTF-8 instead of writing altered text.
std::string scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::strict); }

// The value on one line, or an empty string when it does not fit in `room` columns.
std::string inlineForm(const Json& v, std::size_t room) {
    // An empty result can stand for "does not fit" because no JSON value is written with zero
    // characters: even an empty string takes two quotes.
    std::string out;
    if (v.is_object()) {
        if (v.empty()) return "{}";
        out = "{ ";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += scalar(Json(it.key())) + ": ";
            // Must come before the subtraction below, which is unsigned and would wrap around to a
            // huge room.
            if (out.size() > room) return {};
            std::string inner = inlineForm(it.value(), room - out.size());
            if (inner.empty()) return {};
            out += inner;
        }
        out += " }";
    } else if (v.is_array()) {
        if (v.empty()) return "[]";
        // A list of objects or lists is padded like an object: `[ { ... } ]`; numbers are not.
        const bool padded = std::any_of(v.begin(), v.end(), [](const Json& e) { return e.is_structured(); });
        out = padded ? "[ " : "[";
        bool first = true;
        for (const Json& e : v) {
            if (!first) out += ", ";
            first = false;
            if (out.size() > room) return {};
            std::string inner = inlineForm(e, room - out.size());
            if (inner.empty()) return {};
            out += inner;
        }
        out += padded ? " ]" : "]";
    } else {
        out = scalar(v);
    }
    // The closing bracket was not counted while the members were added, so the whole is measured
    // once more.
    return out.size() <= room ? out : std::string{};
}

// `indent` is the column of the closing bracket, and `used` is what the indent and key already
// take on the current line. With 100 used, a value of 20 characters stays on the line and an
// object of 21 is opened up.
void write(const Json& v, std::size_t indent, std::size_t used, std::string& out) {
    const std::size_t room = used < kLineWidth ? kLineWidth - used : 0;
    std::string line = inlineForm(v, room);
    if (!line.empty()) {
        out += line;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (v.is_object()) {
        out += "{\n";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            const std::string key = scalar(Json(it.key())) + ": ";
            out += pad + key;
            write(it.value(), indent + 2, pad.size() + key.size(), out);
        }
        out += "\n" + std::string(indent, ' ') + "}";
    } else if (v.is_array()) {
        out += "[\n";
        bool first = true;
        for (const Json& e : v) {
            if (!first) out += ",\n";
            first = false;
            out += pad;
            write(e, indent + 2, pad.size(), out);
        }
        out += "\n" + std::string(indent, ' ') + "]";
    } else {
        out += scalar(v);  // a scalar longer than the line: written whole all the same
    }
}

// Finds a key that appears twice in one object; the parser would keep only one of them.
struct DuplicateCheck {
    // One set of keys for each object still being read, the innermost last, so the same key in a
    // nested or a neighbouring object is no duplicate.
    std::vector<std::set<std::string>> open;
    std::string duplicate;
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                open.pop_back();
                break;
            case Json::parse_event_t::key:
                // Only the first repeated key is remembered for the message.
                if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second && duplicate.empty())
                    duplicate = parsed.get<std::string>();
                break;
            default:
                break;
        }
        // Returning false would make the parser drop the value from the tree.
        return true;
    }
};

}  // namespace

JsonParse parseLevelJson(std::string_view text) {
    JsonParse r;
    DuplicateCheck check;
    try {
        // Passed by reference because the parser copies its callback, and a name found by the copy
        // would be lost.
        r.value = Json::parse(text.begin(), text.end(), std::ref(check));
    } catch (const Json::exception& e) {
        r.error = e.what();
        return r;
    }
    // The tree is filled in even when a key repeats, so callers must go by `error` and not by
    // `value`.
    if (!check.duplicate.empty()) r.error = "the key \"" + check.duplicate + "\" appears twice in one object";
    return r;
}

std::string writeLevelJson(const Json& value) {
    std::string out;
    write(value, 0, 0, out);
    out += "\n";
    return out;
}

}  // namespace levels

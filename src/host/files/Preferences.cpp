/*
 * Keeps integer preferences in a map per engine context and stores them as escaped text, one entry
 * to a line. Reads and changes go through current(), which loads the file on first use and again
 * when the data directory has changed. Changes stay in memory until save() replaces the file, so
 * switching directory or calling reload() first drops them. What serialize writes, parse must
 * accept; a change to one needs the matching change to the other.
 */
#include "host/files/Preferences.h"

#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/files/Files.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>

namespace host {

namespace {

// parse demands these exact bytes, line end included, at the start and otherwise rejects the whole
// file.
constexpr std::string_view kHeader = "hatchway-preferences 1\n";

using Values = std::map<std::string, std::int32_t, std::less<>>;

// `loaded` tells a store that was never read from one that was read and found empty.
struct Store {
    bool loaded = false;
    std::string directory;  // the persistent data directory the values were read from
    Values values;
};

// One store per engine context, like the data directory it follows.
Store& store() { return EngineContext::current().state<Store>(); }

constexpr char kHexDigits[] = "0123456789abcdef";

// Escaping keeps raw tabs and line ends out of keys, since those separate key from value and entry
// from entry. Byte 0x1F becomes "\x1f", while bytes from 0x80 up pass unchanged, so UTF-8 keys
// stay readable.
void appendEscaped(std::string& out, std::string_view key) {
    for (char c : key) {
        // char may be signed; without the cast, bytes from 0x80 up could compare below 0x20 and be
        // escaped with a negative index.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out += "\\x";
                    out += kHexDigits[byte >> 4];
                    out += kHexDigits[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
}

std::optional<int> hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return std::nullopt;
}

// Reverses appendEscaped and gives nullopt for a raw control byte, an unknown escape or one that
// is cut short.
std::optional<std::string> unescape(std::string_view text) {
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return std::nullopt;  // the writer escapes these
        if (text[i] != '\\') {
            key += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                key += '\\';
                break;
            case 't':
                key += '\t';
                break;
            case 'n':
                key += '\n';
                break;
            case 'r':
                key += '\r';
                break;
            case 'x': {
                // `i` stands on the "x". For "\x1f" alone, size 4 minus i = 1 leaves 3, just
                // enough; adding 2 then puts `i` on the last digit, and the loop steps past it.
                if (text.size() - i < 3) return std::nullopt;  // "x" and two digits
                auto high = hexValue(text[i + 1]);
                auto low = hexValue(text[i + 2]);
                if (!high || !low) return std::nullopt;
                key += static_cast<char>(*high << 4 | *low);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return key;
}

// The map is sorted by key, so equal values always give identical bytes. Key "volume" with value 7
// becomes "volume", a tab, "7" and a line end.
std::string serialize(const Values& values) {
    std::string out(kHeader);
    for (const auto& [key, value] : values) {
        appendEscaped(out, key);
        out += '\t';
        out += std::to_string(value);
        out += '\n';
    }
    return out;
}

// All or nothing: one malformed line discards every entry, so a damaged file never yields a
// partial set. The header alone is a valid empty set.
std::optional<Values> parse(std::string_view text) {
    if (!text.starts_with(kHeader)) return std::nullopt;
    text.remove_prefix(kHeader.size());
    Values values;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // cut off mid-line
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);

        // The first tab is the separator, because tabs inside a key are stored as a backslash and
        // "t".
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return std::nullopt;
        auto key = unescape(line.substr(0, tab));
        std::string_view number = line.substr(tab + 1);
        std::int32_t value = 0;
        auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars stops at the first character that doesn't fit, so "12x" parses as 12 and is
        // caught by comparing `rest` with the end. Values outside 32 bits set `error`.
        if (!key || number.empty() || error != std::errc() || rest != number.data() + number.size())
            return std::nullopt;
        // emplace refuses a key already present, so a duplicate rejects the file.
        if (!values.emplace(std::move(*key), value).second) return std::nullopt;
    }
    return values;
}

// Marks the store loaded before reading, so a missing or rejected file counts as empty and is not
// read again on each access.
void load(Store& s, std::string directory) {
    s.values.clear();
    s.directory = std::move(directory);
    s.loaded = true;
    std::string path = s.directory + "/" + std::string(Preferences::kFileName);
    auto content = Files::readAll(path);
    if (!content) return;  // first run: nothing saved yet
    if (auto values = parse(*content))
        s.values = std::move(*values);
    else
        Log::warning("[Preferences] ignoring unreadable preference file " + path);
}

// Compares directories on each call, so values read from one data directory are never served or
// saved for another.
Store& current() {
    Store& s = store();
    std::string directory = Files::persistentDataPath();
    if (!s.loaded || s.directory != directory) load(s, std::move(directory));
    return s;
}

}  // namespace

std::int32_t Preferences::getInt(std::string_view key, std::int32_t defaultValue) {
    const Values& values = current().values;
    // The map's transparent std::less<> lets a string_view be looked up without building a string.
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void Preferences::setInt(std::string_view key, std::int32_t value) {
    Values& values = current().values;
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), value);
    else
        it->second = value;
}

bool Preferences::hasKey(std::string_view key) { return current().values.contains(key); }

void Preferences::deleteKey(std::string_view key) {
    Values& values = current().values;
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

// The file keeps its entries until save() writes the header alone.
void Preferences::deleteAll() { current().values.clear(); }

bool Preferences::save() {
    Store& s = current();
    // writeAtomic needs an existing parent directory, and on a first run there may be none.
    if (!Files::createDirectories(s.directory)) return false;
    return Files::writeAtomic(s.directory + "/" + std::string(kFileName), serialize(s.values));
}

// Calls load directly, because current() would keep the values already held for an unchanged
// directory.
void Preferences::reload() { load(store(), Files::persistentDataPath()); }

std::string Preferences::filePath() { return Files::persistentDataPath() + "/" + std::string(kFileName); }

}  // namespace host

// The host's preference store: 32-bit integers by string key, kept in memory and written to one
// file of the persistent data directory by save(). Depends on Files (paths, atomic writes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// File format of "preferences.txt", one text line per key after a header, in bytewise key order:
//
//     hatchway-preferences 1\n
//     <key>\t<value>\n
//
// <value> is a decimal int32 ("-" for negatives, no "+"). A key may hold any bytes: a backslash is
// written "\\", tab "\t", line feed "\n", carriage return "\r", any other byte below 0x20 and 0x7F
// as "\xhh" (two lower-case hex digits); every other byte, UTF-8 included, is written as is.
// A file that deviates from this (a missing header or final line feed, an unknown escape, a value
// out of range, a repeated key) is unreadable as a whole and loads as an empty store.
//
// The store follows the persistent data directory: it is read on first use, and read again when the
// directory has changed since (unsaved changes of the old directory are then dropped). All changes
// stay in memory until save(). Main thread only.
class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.txt";

    static std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
    static void setInt(std::string_view key, std::int32_t value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Writes the whole store atomically, creating the data directory when needed. False when the
    // file could not be written; the store in memory is kept either way.
    static bool save();
    // Drops the store in memory and reads the file of the current persistent data directory.
    static void reload();

    static std::string filePath();
};

}  // namespace host

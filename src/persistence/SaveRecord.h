// The record envelope of a save file: one string (a data asset's JSON text) in the binary layout of
// the published MS-NRBF serialization format. Pure byte work; depends on nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vantor {

// Layout, all integers little-endian:
//
//   offset      size  content
//   0           1     0x00        serialization header record
//   1           4     int32 1     root object id
//   5           4     int32 -1    header id
//   9           4     int32 1     major version
//   13          4     int32 0     minor version
//   17          1     0x06        string object record
//   18          4     int32 1     object id (the root)
//   22          k     n           text length in bytes, 7 bits per byte, low group first, high bit
//                                 set on all but the last byte (k = 1 below 128, 2 below 16384,
//                                 up to 5 for n <= INT32_MAX)
//   22+k        n     the text, no terminator
//   22+k+n      1     0x0B        message end record
//
// The reader accepts exactly one root string under this header and nothing after the end record.
// It also accepts a length written with more groups than needed (the format allows it), but never
// one above INT32_MAX or longer than 5 bytes. The text's bytes are passed on unchecked: rejecting
// text that is not UTF-8 is the JSON reader's job.

inline constexpr std::size_t kSaveRecordHeaderSize = 22;  // everything before the length field
inline constexpr std::size_t kSaveRecordMaxLengthBytes = 5;

enum class SaveRecordError {
    None,
    Empty,          // no bytes at all
    Truncated,      // the bytes end before the end record
    BadHeader,      // the 17 header bytes differ from the layout
    NotRootString,  // the record after the header is not the string object with id 1
    BadLength,      // the length field is longer than 5 bytes or above INT32_MAX
    MissingEnd,     // the byte after the text is not the end record
    TrailingBytes,  // bytes follow the end record
};

// A short English description for log lines, e.g. "save record truncated".
const char* saveRecordErrorText(SaveRecordError error);

struct DecodedSaveRecord {
    std::string text;  // empty unless ok()
    SaveRecordError error = SaveRecordError::None;

    bool ok() const { return error == SaveRecordError::None; }
};

// The exact bytes of the envelope holding `text`. Throws std::length_error for a text longer
// than INT32_MAX bytes, which the format cannot hold.
std::string encodeSaveRecord(std::string_view text);

// Reads the envelope; never reads outside `bytes`, whatever they hold.
DecodedSaveRecord decodeSaveRecord(std::string_view bytes);

}  // namespace Vantor

/*
 * Wraps a string in a fixed binary envelope and unwraps it again. Both directions use kPrefix, so
 * the header written is byte for byte the header demanded on reading. Decoding walks from left to
 * right through prefix, length, text and end byte, and the first mismatch decides the error
 * returned.
 */
#include "persistence/SaveRecord.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Vantor {

namespace {

// The serialization header (offsets 0..16) followed by the string record's type and object id.
constexpr unsigned char kPrefix[kSaveRecordHeaderSize] = {
    0x00,                    // header record
    0x01, 0x00, 0x00, 0x00,  // root id 1
    0xFF, 0xFF, 0xFF, 0xFF,  // header id -1
    0x01, 0x00, 0x00, 0x00,  // major version 1
    0x00, 0x00, 0x00, 0x00,  // minor version 0
    0x06,                    // string object record
    0x01, 0x00, 0x00, 0x00,  // object id 1
};
// Splits kPrefix for error reporting: a mismatch at offsets 0 to 16 is BadHeader, one at 17 to 21
// is NotRootString.
constexpr std::size_t kHeaderRecordSize = 17;
constexpr unsigned char kMessageEnd = 0x0B;
// The fifth length byte carries bits 28..31; only three of them fit a non-negative int32.
constexpr unsigned kMaxLastLengthByte = 0x07;

}  // namespace

const char* saveRecordErrorText(SaveRecordError error) {
    switch (error) {
        case SaveRecordError::None:
            return "no error";
        case SaveRecordError::Empty:
            return "save record empty";
        case SaveRecordError::Truncated:
            return "save record truncated";
        case SaveRecordError::BadHeader:
            return "save record has a wrong serialization header";
        case SaveRecordError::NotRootString:
            return "save record does not hold the root string object";
        case SaveRecordError::BadLength:
            return "save record has a malformed string length";
        case SaveRecordError::MissingEnd:
            return "save record lacks its message end";
        case SaveRecordError::TrailingBytes:
            return "save record has bytes after its message end";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new enumerator is not handled.
    return "save record error";
}

std::string encodeSaveRecord(std::string_view text) {
    // This limit also makes the cast to 32 bits below lossless.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("save record text longer than INT32_MAX bytes");
    std::string out;
    // An upper bound, with five length bytes and one end byte, so the appends need no further
    // allocation.
    out.reserve(kSaveRecordHeaderSize + kSaveRecordMaxLengthBytes + text.size() + 1);
    out.append(reinterpret_cast<const char*>(kPrefix), sizeof kPrefix);
    // A length of 300 is written as AC 02: the low seven bits are 2C, marked with the high bit,
    // and 300 >> 7 leaves 2. Empty text still gets one length byte, 00.
    for (auto n = static_cast<std::uint32_t>(text.size());; n >>= 7) {
        if (n < 0x80) {
            out += static_cast<char>(n);
            break;
        }
        out += static_cast<char>((n & 0x7F) | 0x80);
    }
    out.append(text);
    out += static_cast<char>(kMessageEnd);
    return out;
}

DecodedSaveRecord decodeSaveRecord(std::string_view bytes) {
    auto fail = [](SaveRecordError error) { return DecodedSaveRecord{{}, error}; };
    // Plain char may be signed, and then a byte such as FF would read as -1 and not match the
    // prefix.
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };

    if (bytes.empty()) return fail(SaveRecordError::Empty);
    // Byte by byte, so that a short file that starts right is "truncated" and not "wrong".
    for (std::size_t i = 0; i < kSaveRecordHeaderSize; ++i) {
        if (i >= bytes.size()) return fail(SaveRecordError::Truncated);
        if (byteAt(i) != kPrefix[i])
            return fail(i < kHeaderRecordSize ? SaveRecordError::BadHeader : SaveRecordError::NotRootString);
    }

    std::size_t pos = kSaveRecordHeaderSize;
    std::uint32_t length = 0;
    for (std::size_t group = 0;; ++group) {
        if (pos >= bytes.size()) return fail(SaveRecordError::Truncated);
        unsigned byte = byteAt(pos++);
        // On the fifth byte this one test catches both a set continuation bit and a value above
        // INT32_MAX. It also ends the loop, so the shift below never exceeds 28.
        if (group == kSaveRecordMaxLengthBytes - 1 && byte > kMaxLastLengthByte)
            return fail(SaveRecordError::BadLength);
        // AC 02 reads back as 2C + (2 << 7) = 44 + 256 = 300.
        length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * group);
        if (!(byte & 0x80)) break;
    }

    // Compared by subtraction because `pos` never exceeds the size here, whereas pos + length
    // could wrap where size_t has 32 bits.
    if (length > bytes.size() - pos) return fail(SaveRecordError::Truncated);
    std::string_view text = bytes.substr(pos, length);
    pos += length;
    if (pos >= bytes.size()) return fail(SaveRecordError::Truncated);
    if (byteAt(pos) != kMessageEnd) return fail(SaveRecordError::MissingEnd);
    if (pos + 1 != bytes.size()) return fail(SaveRecordError::TrailingBytes);
    // The text is copied out, so the result stays valid after the buffer behind `bytes` is gone.
    return {std::string(text), SaveRecordError::None};
}

}  // namespace Vantor

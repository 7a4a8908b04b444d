/*
 * Pins down the binary envelope around a save text: a fixed 22-byte prefix, a length of variable
 * size, the text itself and one end byte. The encoder is checked against bytes written out by
 * hand, so an error shared by encoder and decoder cannot hide in a round trip. The decoder is then
 * given its own round trips, damaged records with the error expected for each, and records cut at
 * every position.
 */
#include "persistence/SaveRecord.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using Vantor::decodeSaveRecord;
using Vantor::encodeSaveRecord;
using Vantor::SaveRecordError;

namespace {

// Takes a list instead of a string literal because the records contain zero bytes, which would end
// a C string early.
std::string bytes(std::initializer_list<unsigned char> list) { return {list.begin(), list.end()}; }

// The 22 bytes before the length field, spelled out independently of the encoder.
const std::string kPrefix = bytes({
    0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00,
});

const std::string kResetText = R"({"level":1,"version":0,"firstLaunchTime":0,"initialPlayTime":0,"disableAds":false,)"
                               R"("disableHaptic":false,"sound":true})";

}  // namespace

// The whole record is 35 bytes: 22 of prefix, one of length, 11 of text and the end byte. Here the
// length happens to equal the end byte, 0x0B.
TEST(SaveRecordTest, EncodesShortTextToExactBytes) {
    const std::string expected = bytes({
        0x00,                    // header record
        0x01, 0x00, 0x00, 0x00,  // root id 1
        0xFF, 0xFF, 0xFF, 0xFF,  // header id -1
        0x01, 0x00, 0x00, 0x00,  // major version 1
        0x00, 0x00, 0x00, 0x00,  // minor version 0
        0x06,                    // string object
        0x01, 0x00, 0x00, 0x00,  // object id 1
        0x0B,                    // length 11
        '{',  '"',  'l',  'e',  'v', 'e', 'l', '"', ':', '1', '}',
        0x0B,  // message end
    });
    EXPECT_EQ(encodeSaveRecord(R"({"level":1})"), expected);
}

// Each length byte carries seven bits, lowest group first, and its high bit says that another byte
// follows. For 300 the low group is 44 (0x2C), written as 0xAC with the high bit set, and the rest
// is 300 / 128 = 2, written as 0x02. The other lengths sit on both sides of the points where the
// field grows by a byte.
TEST(SaveRecordTest, LengthFieldGrowsBySevenBitGroups) {
    struct Case {
        std::size_t length;
        std::string field;
    };
    const Case cases[] = {
        {0, bytes({0x00})},
        {1, bytes({0x01})},
        {127, bytes({0x7F})},
        {128, bytes({0x80, 0x01})},
        {300, bytes({0xAC, 0x02})},
        {16383, bytes({0xFF, 0x7F})},
        {16384, bytes({0x80, 0x80, 0x01})},
        {2097151, bytes({0xFF, 0xFF, 0x7F})},
        {2097152, bytes({0x80, 0x80, 0x80, 0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        // A text that ends in the end record's byte must not confuse the reader.
        std::string text(c.length, 'x');
        // Calling back() on an empty string is undefined, so length 0 is left out.
        if (!text.empty()) text.back() = '\x0B';
        const std::string record = encodeSaveRecord(text);
        EXPECT_EQ(record, kPrefix + c.field + text + '\x0B');

        auto decoded = decodeSaveRecord(record);
        ASSERT_TRUE(decoded.ok()) << Vantor::saveRecordErrorText(decoded.error);
        EXPECT_EQ(decoded.text, text);
    }
}

TEST(SaveRecordTest, RoundTripsAnyBytes) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
    // The text is opaque to the envelope, so embedded zeros and invalid UTF-8 have to survive. The
    // explicit count of 10 keeps the part after the zero byte. The last two texts lie on either
    // side of the step to a two-byte length and are filled with bytes that look like an end byte
    // or a continued length.
    const std::string texts[] = {
        "",
        kResetText,
        "{}",
        "{\"name\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x90\xa3\"}",  // 2-, 3- and 4-byte UTF-8
        std::string("nul\0inside", 10),
        allBytes,
        std::string(127, '\x0B'),
        std::string(128, '\x80'),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        auto decoded = decodeSaveRecord(encodeSaveRecord(text));
        ASSERT_TRUE(decoded.ok()) << Vantor::saveRecordErrorText(decoded.error);
        EXPECT_EQ(decoded.text, text);
    }
}

// The three groups add up to 2 + 0 + 0 = 2, the length of "{}". The decoder does not insist on the
// shortest form, although the encoder writes it.
TEST(SaveRecordTest, AcceptsLengthWithMoreGroupsThanNeeded) {
    auto decoded = decodeSaveRecord(kPrefix + bytes({0x82, 0x80, 0x00}) + "{}" + '\x0B');
    ASSERT_TRUE(decoded.ok()) << Vantor::saveRecordErrorText(decoded.error);
    EXPECT_EQ(decoded.text, "{}");
}

TEST(SaveRecordTest, RejectsMalformedRecords) {
    const std::string good = encodeSaveRecord("{}");
    // Works on a copy, so each case differs from the valid record in a single byte. Offsets 0 to
    // 16 are the header, 17 is the string record type and 18 to 21 are the object id.
    auto withByte = [&](std::size_t offset, unsigned char value) {
        std::string changed = good;
        changed[offset] = static_cast<char>(value);
        return changed;
    };
    struct Case {
        const char* name;
        std::string input;
        SaveRecordError expected;
    };
    // A wrong byte takes precedence over a short input: two bytes with a bad root id give
    // BadHeader, while 17 correct bytes give Truncated. INT32_MAX is still a valid length and
    // fails only for lack of text; 2^31 is BadLength. A length of 3 over "{}" swallows the end
    // byte and runs out of input, whereas a length of 1 finds '}' where the end byte belongs.
    const Case cases[] = {
        {"empty", "", SaveRecordError::Empty},
        {"plain JSON", kResetText, SaveRecordError::BadHeader},
        {"header record type", withByte(0, 0x01), SaveRecordError::BadHeader},
        {"root id", withByte(1, 0x02), SaveRecordError::BadHeader},
        {"header id", withByte(8, 0x7F), SaveRecordError::BadHeader},
        {"major version", withByte(9, 0x02), SaveRecordError::BadHeader},
        {"minor version", withByte(13, 0x01), SaveRecordError::BadHeader},
        {"short wrong header", bytes({0x00, 0x02}), SaveRecordError::BadHeader},
        {"class record instead of string", withByte(17, 0x05), SaveRecordError::NotRootString},
        {"message end instead of string", withByte(17, 0x0B), SaveRecordError::NotRootString},
        {"object id 2", withByte(18, 0x02), SaveRecordError::NotRootString},
        {"object id high byte", withByte(21, 0x01), SaveRecordError::NotRootString},
        {"header only", kPrefix.substr(0, 17), SaveRecordError::Truncated},
        {"no length", kPrefix, SaveRecordError::Truncated},
        {"length cut off", kPrefix + bytes({0x80}), SaveRecordError::Truncated},
        {"six length bytes", kPrefix + bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), SaveRecordError::BadLength},
        {"length 2^31", kPrefix + bytes({0x80, 0x80, 0x80, 0x80, 0x08}), SaveRecordError::BadLength},
        {"length 2^32-1", kPrefix + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), SaveRecordError::BadLength},
        {"length INT32_MAX, little text", kPrefix + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "{}",
         SaveRecordError::Truncated},
        {"length beyond text", kPrefix + bytes({0x03}) + "{}" + '\x0B', SaveRecordError::Truncated},
        {"no message end", kPrefix + bytes({0x02}) + "{}", SaveRecordError::Truncated},
        {"length short of text", kPrefix + bytes({0x01}) + "{}" + '\x0B', SaveRecordError::MissingEnd},
        {"wrong message end", withByte(good.size() - 1, 0x0C), SaveRecordError::MissingEnd},
        {"trailing byte", good + '\x00', SaveRecordError::TrailingBytes},
        {"two records", good + good, SaveRecordError::TrailingBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = decodeSaveRecord(c.input);
        EXPECT_EQ(decoded.error, c.expected) << Vantor::saveRecordErrorText(decoded.error);
        EXPECT_FALSE(decoded.ok());
        // A failed decode hands out no partial text.
        EXPECT_TRUE(decoded.text.empty());
    }
}

// Starts at size 1 because an empty input has its own error, Empty. The 200-byte text needs a
// two-byte length, so one of its cuts falls inside the length field.
TEST(SaveRecordTest, EveryCutOfAValidRecordIsTruncated) {
    for (const std::string& text : {std::string("{}"), kResetText, std::string(200, 'z')}) {
        const std::string record = encodeSaveRecord(text);
        for (std::size_t size = 1; size < record.size(); ++size) {
            SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes cut to " + std::to_string(size));
            EXPECT_EQ(decodeSaveRecord(std::string_view(record).substr(0, size)).error, SaveRecordError::Truncated);
        }
    }
}

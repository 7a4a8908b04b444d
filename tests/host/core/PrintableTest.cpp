// Quoted input in messages: what is escaped and what stays as written.
#include <gtest/gtest.h>

#include <string>

#include "host/core/Printable.h"

namespace {

TEST(Printable, EscapesEveryByteThatDoesNotPrintAndKeepsTheRest) {
    struct Case {
        const char* name;
        // A std::string with an explicit length can carry a NUL byte; a plain literal would end at
        // it.
        std::string in;
        const char* out;
    };
    const Case cases[] = {
        {"plain ASCII", "Managers/Player _speed 3.5 \\ \"x\"", "Managers/Player _speed 3.5 \\ \"x\""},
        {"named controls", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"escape sequence", "\x1b[31mred", "\\x1b[31mred"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"bell and backspace", "\x07\x08", "\\x07\\x08"},
        {"valid UTF-8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xa3", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xa3"},
        {"C1 control",
         "\xc2\x9b"
         "2J",
         "\\u009b2J"},
        {"no-break space is printable", "\xc2\xa0", "\xc2\xa0"},
        {"stray continuation byte", "\x80x", "\\x80x"},
        {"truncated sequence", "\xe2\x82", "\\xe2\\x82"},
        {"overlong form", "\xc0\xaf", "\\xc0\\xaf"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(host::printable(c.in), c.out) << c.name;
}

}  // namespace

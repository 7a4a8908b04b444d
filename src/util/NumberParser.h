// NumberParser: very large numbers abbreviated to three significant digits and a suffix per power
// of a thousand ("1,23K", "12,3K", "123K", "1,23M", ... "ZZ"), the "," marking the decimal place.
#pragma once

#include <array>
#include <string>

namespace Vantor {

class NumberParser {
public:
    // Index: the thousands exponent. 0 "", 1 "K", 2 "M", 3 "B", 4 "T", 5 "Q", 6..31 "AA".."ZZ".
    static const std::array<std::string, 32> suffixes;

    // Below 1000 (and for numbers that are not positive and finite) the number's default form;
    // "ERR" from 1e96 on, where the suffixes end.
    static std::string parseNumber(double num);
    // Logs "Parsing : <value> - <parsed>" for 8^1 .. 8^100.
    static void testParse();

    // The number's default string form: the shortest text that reads back as the same double.
    static std::string defaultForm(double num);
};

}  // namespace Vantor

// Localization: short UI texts translated by key, from comma-separated files held by a
// LocalizationData asset; the language follows the device locale or the player's choice.
//
// The text format of the key file and the language files: lines separated by line feeds; a line
// is an entry when it has a comma after its first character: the row id is the text before the
// first comma, the value everything after it (further commas included; no quoting). Carriage
// returns in a value are removed. Other lines are reported and skipped. A later entry with the
// same row id replaces an earlier one. A UTF-8 byte order mark at the start is not part of the text.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantor {

struct CsvTable {
    std::vector<std::string> order;  // row ids in the order they first appear
    std::unordered_map<std::string, std::string> values;
};

// Parses one file; logs "[Localization::loadCSV] Possible Load CSV ERROR, each row must contain 2
// values" for every line that is not an entry (so once for the empty line after a final line feed).
CsvTable loadCSV(std::string_view text);

}  // namespace Vantor

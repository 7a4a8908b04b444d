/*
 * Splits the text into lines in a single pass and gathers the entries in a map, with a separate
 * list of row ids because the map keeps no order.
 */
#include "localization/LocalizationCsv.h"

#include <algorithm>

#include "host/core/Log.h"

namespace Vantor {

CsvTable loadCSV(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    CsvTable table;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::size_t comma = line.find(',');
        if (comma == std::string_view::npos || comma == 0) {
            host::Log::info("[Localization::loadCSV] Possible Load CSV ERROR, each row must contain 2 values");
        } else {
            // The line "7,Play, now\r" gives the id "7" and the value "Play, now".
            std::string id(line.substr(0, comma));
            std::string value(line.substr(comma + 1));
            value.erase(std::remove(value.begin(), value.end(), '\r'), value.end());
            // A repeated id replaces the value but keeps its first position in `order`, so each id
            // is listed once.
            auto [it, added] = table.values.insert_or_assign(id, std::move(value));
            if (added) table.order.push_back(it->first);
        }
        // Tested after the line is handled, so a last line without a line feed still counts.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return table;
}

}  // namespace Vantor

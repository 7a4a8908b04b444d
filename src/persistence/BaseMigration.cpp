/*
 * Reads version numbers out of type names and gives migration steps strict number parsing.
 * compareTo() and selectionNumber() both strip every "V" and go through parseNumber(), so a
 * malformed name throws instead of sorting wrongly. Only selectionNumber() upper-cases first:
 * "v101" gives 101 there but makes compareTo() throw.
 */
#include "persistence/BaseMigration.h"

#include <charconv>
#include <string>

#include "host/core/NumberText.h"
#include "host/core/Registration.h"
#include "host/core/TypeRegistry.h"

HOST_REGISTER_COMPONENT(Vantor::BaseMigration, "BaseMigration", "Vantor::BaseMigration");

namespace Vantor {

namespace {
std::string withoutV(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != 'V') out += c;
    return out;
}
}  // namespace

std::string BaseMigration::toString() const { return gameObject().name(); }

std::int32_t BaseMigration::parseNumber(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so the end must be checked
    // too: "12a" fails on ptr, 2147483648 fails on ec as out of range.
    if (text.empty() || ec != std::errc() || ptr != end)
        throw VantorError("[BaseMigration] '" + std::string(text) + "' is not a decimal version number.");
    return value;
}

std::int32_t BaseMigration::selectionNumber(std::string_view fullTypeName) {
    std::string upper(fullTypeName);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return parseNumber(withoutV(upper));
}

int BaseMigration::compareTo(const BaseMigration& other) const {
    std::int32_t mine = parseNumber(withoutV(host::typeNameOf(*this)));
    std::int32_t theirs = parseNumber(withoutV(host::typeNameOf(other)));
    // Compared as numbers, so V99 comes before V101, which text order would reverse.
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

std::string BaseMigration::migration(const std::string& /*json*/, const std::string& /*fileName*/) {
    throw VantorError("[BaseMigration::migration] The step '" + host::typeNameOf(*this) +
                      "' does not implement its migration.");
}

double BaseMigration::toDouble(const FieldValue& value) {
    struct Visitor {
        double operator()(bool b) const { return b ? 1.0 : 0.0; }
        double operator()(std::int32_t i) const { return i; }
        // Exact only up to 2^53 in magnitude: 9007199254740993 becomes 9007199254740992.
        double operator()(std::int64_t i) const { return static_cast<double>(i); }
        double operator()(float f) const { return f; }
        // The explicit string_view picks the text overload; a plain std::string would convert
        // equally well to a FieldValue.
        double operator()(const std::string& s) const { return toDouble(std::string_view(s)); }
    };
    return std::visit(Visitor{}, value);
}

double BaseMigration::toDouble(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string_view digits = text;
    // from_chars takes a "-" but not a "+"; a sign must be followed by the number itself.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // Without this, "+-5" would lose its plus and be read as -5.
        if (!digits.empty() && digits.front() == '-') digits = {};
    }
    double value = 0;
    if (!host::parseDouble(digits, value))
        throw VantorError("[BaseMigration::toDouble] '" + std::string(text) + "' is not a number.");
    return value;
}

}  // namespace Vantor

// BaseMigration: a migration step, a behaviour on the root of the version template. A step's
// registered type name is "V" and the data version it produces ("V101"); the migration manager
// runs the steps newer than the saved version, smallest number first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/VantorError.h"
#include "host/scene/Behaviour.h"
#include "persistence/BaseScriptableObject.h"
#include "persistence/IMigration.h"

namespace Vantor {

class BaseMigration : public host::Behaviour, public IMigration {
public:
    // The name of the step's scene object.
    virtual std::string toString() const;
    // Compares the two steps' numbers (negative, 0, positive), each read from the step's short
    // type name with every "V" removed. Throws VantorError when a name does not read as a number
    // (a step named with a lower-case "v": the migration then stops before any file is touched).
    virtual int compareTo(const BaseMigration& other) const;
    // Throws VantorError: a step that does not override this cannot migrate anything.
    std::string migration(const std::string& json, const std::string& fileName) override;

    // `text` as a whole as a decimal int32 (an optional "-" and digits, nothing else); throws
    // VantorError naming the text otherwise.
    static std::int32_t parseNumber(std::string_view text);
    // The step number of a type name as selection reads it: upper-cased, every "V" removed.
    static std::int32_t selectionNumber(std::string_view fullTypeName);

protected:
    // A number as a double: bools as 0 or 1, integers and floats as they are, text parsed as a
    // decimal number in the C locale ("2.5", "-3e2", surrounding blanks allowed). Throws
    // VantorError for text that is no number. For steps that edit numbers.
    static double toDouble(const FieldValue& value);
    static double toDouble(std::string_view text);
};

}  // namespace Vantor

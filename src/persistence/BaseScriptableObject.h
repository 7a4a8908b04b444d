// BaseScriptableObject: the base of the framework's data assets (host assets shared by path). It
// adds named access to the asset's described fields and the reset hook that restores defaults.
// Depends on the host's assets and type registry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/VantorError.h"
#include "host/content/Asset.h"

namespace Vantor {

// A field's value taken out of its asset: each kind of field in its own C++ type (an int32 field
// reads as std::int32_t, an int64 one as std::int64_t; enum fields read and write as their int32
// value). Fields of other kinds (vectors, references, lists, structs) have no boxed form. The same
// type as host::FieldBox, which the per-kind operations box into.
using FieldValue = std::variant<bool, std::int32_t, std::int64_t, float, std::string>;

// Raised by named field access: the name is not a field of the asset, the field has no boxed
// form, or a written value is of another type than the field (no conversions: an int64 field
// takes only an int64). The message names the operation, the field and the asset's type.
class FieldAccessError : public VantorError {
public:
    using VantorError::VantorError;
};

class BaseScriptableObject : public host::Asset {
public:
    // Hooks kept for subclasses; the database does the file work, not these.
    virtual void load() {}
    virtual void save() {}
    // Restores the asset's defaults. Does nothing here.
    virtual void reset() {}

    // The described field `fieldName` of the asset's registered type, its own or inherited.
    // Throws FieldAccessError (see above); never changes the asset.
    FieldValue getField(std::string_view fieldName) const;
    // Stores `value` into that field; throws FieldAccessError and leaves the field as it was when
    // the name is unknown or the value's type differs (or names no value of an enum field).
    void setField(std::string_view fieldName, const FieldValue& value);
    bool hasField(std::string_view fieldName) const;

protected:
    BaseScriptableObject() = default;
};

}  // namespace Vantor

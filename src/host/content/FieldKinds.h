// The operations of each kind of described field, in one table: reading a parsed JSON value,
// writing compact JSON, and the boxed value of named access (data assets' getField/setField). A
// new kind of field is added here, beside its C++ type in makeFieldType (TypeRegistry.h).
// Depends on the type registry; the JSON library only by its forward declarations.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "host/core/TypeRegistry.h"

namespace host {

namespace content {
using Json = nlohmann::ordered_json;
class FieldReader;
}  // namespace content

// A field's value taken out of its owner, for the kinds that have a boxed form: each in its own
// C++ type (an int field as std::int32_t, an enum as its int32 value).
using FieldBox = std::variant<bool, std::int32_t, std::int64_t, float, std::string>;

// The boxed type's name for messages: "bool", "int32", "int64", "float", "string".
const char* boxTypeName(const FieldBox& box);

enum class UnboxResult { Ok, WrongType, NotAnEnumValue };

struct FieldKindOps {
    // Reads `v` into `value`, an object of the field's C++ type: the caller's temporary, which it
    // commits to the field only when this returns true (a half-read value is thrown away).
    // Problems go to `reader`, at the field path `where`.
    bool (*read)(content::FieldReader& reader, const content::Json& v, const FieldType& t, void* value,
                 const std::string& where);
    // Appends `value` as compact JSON (FieldsJson.h).
    void (*write)(std::string& out, const FieldType& t, const void* value);
    // The boxed type that get and set use ("int32"), or null: the kind has no boxed form and the
    // two functions below are null.
    const char* boxName;
    FieldBox (*box)(const FieldType& t, const void* value);
    // Stores `box` into `value`; nothing is stored unless the result is Ok.
    UnboxResult (*unbox)(const FieldType& t, const FieldBox& box, void* value);
};

const FieldKindOps& fieldKindOps(FieldKind kind);

// The fields of `owner` as one compact JSON object, in declaration order (structs and whole objects).
void appendFieldsJson(std::string& out, const std::vector<FieldInfo>& fields, const void* owner);

}  // namespace host

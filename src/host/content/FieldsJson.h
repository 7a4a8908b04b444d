// An object's described fields as compact JSON text and back, through the type registry: the
// text of save files. No JSON library in this header.
//
// Writing: one JSON object, members in declaration order with base-class fields first, no
// whitespace: {"level":1,"version":0,"sound":true}. Integers and enums as decimal numbers,
// booleans as true/false, floats in the shortest form that reads back to the same float
// (negative zero as -0.0; non-finite floats, which JSON cannot hold, as null), strings escaped (invalid UTF-8 bytes
// become U+FFFD), vectors as arrays, quaternions as [x,y,z,w], colours as [r,g,b,a], lists as
// arrays, structs as objects, references as null, {"asset":"data/x.json"} (an asset made in code
// has no path and is written as null), {"ref":"Root/Child"} for a scene object, with
// "component":"Type" for a component.
//
// Reading applies the text in place: the object keeps its identity. Each member that names a
// field replaces that field; a field without a member keeps its value; members that name no field
// are ignored (files of newer or older builds). A member of the wrong type, out of range, with an
// unknown enum value or an unresolvable reference is rejected as a whole (that field keeps its
// value) and the other members are still applied: apply what is valid, never a half-written field.
// References to scene objects are looked up from the roots of the current world's scenes.
#pragma once

#include <string>
#include <string_view>

namespace host {

class Object;
struct TypeInfo;

// `obj` points to the most derived object of `type`'s C++ type.
std::string writeFieldsJson(const TypeInfo& type, const void* obj);
// With the object's registered dynamic type; "{}" when the type is not registered.
std::string writeFieldsJson(const Object& obj);

// Returns false, with nothing applied, when `json` is not a JSON object (invalid JSON with line
// and column, or another kind of value). Otherwise returns true after applying what is valid;
// `error` is then empty, or lists the rejected members ("field 'level': expected an integer, got
// a string; ..."). Never throws.
bool applyFieldsJson(const TypeInfo& type, void* obj, std::string_view json, std::string& error);
// With the object's registered dynamic type; false when it is not registered.
bool applyFieldsJson(Object& obj, std::string_view json, std::string& error);

// Whether `json` is a JSON object, the test applyFieldsJson makes before it applies anything:
// false with the same `error` text when it is not. Never throws.
bool isFieldsJsonObject(std::string_view json, std::string& error);

}  // namespace host

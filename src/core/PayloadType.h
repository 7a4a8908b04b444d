// Run-time tags of event payload types. The dispatcher stores one tag per listener entry and
// compares tags by address, so a type check costs one pointer comparison.
//
// Names are the C++ spellings of built-in types ("int", "bool", "float"), "string" for
// std::string, and the registered short name of anything else ("SceneHandle", "Object*",
// "CameraType"). Event::toString and the dispatcher's mismatch lines use these names.
#pragma once

#include <string>
#include <typeindex>

namespace Vantor {

struct PayloadType {
    std::string (*name)();
};

std::string payloadTypeName(std::type_index type);

namespace detail {
template <class T> std::string payloadTypeNameOf() { return payloadTypeName(typeid(T)); }
}  // namespace detail

// One object per type T: its address is the tag.
template <class T> inline constexpr PayloadType payloadTypeOf{&detail::payloadTypeNameOf<T>};

}  // namespace Vantor

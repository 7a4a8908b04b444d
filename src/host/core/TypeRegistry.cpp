/*
 * Keeps the program's type descriptions and answers lookups by name, by C++ type or by an object's
 * dynamic type. add() stores each description once on the heap and indexes it in two maps and an
 * ordered list, so the pointers handed out stay valid. The naming functions at the end ask the
 * registry first; for an unregistered type some fall back to the demangled C++ name, while the
 * registered...() pair throws.
 */
#include "host/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace host {

// When several enumerators share a value, the first in declaration order gives the name. The
// pointer belongs to this EnumInfo.
const char* EnumInfo::nameOf(int value) const {
    for (auto& [n, v] : values)
        if (v == value) return n.c_str();
    return nullptr;
}

// Leaves `out` untouched when the name is unknown.
bool EnumInfo::valueOf(std::string_view n, int& out) const {
    for (auto& [name, v] : values)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    // Never destroyed: types are registered by static initialisers and looked up until exit.
    static TypeRegistry* registry = new TypeRegistry();
    return *registry;
}

const TypeInfo& TypeRegistry::add(TypeInfo info) {
    // Types live for the whole program; the maps hold stable pointers into leaked storage.
    auto* stored = new TypeInfo(std::move(info));
    // Short and full names share one map, and a later type with the same key takes the entry over;
    // _ordered still keeps both.
    _byName[stored->name] = stored;
    _byName[stored->fullName] = stored;
    _byType[stored->cppType] = stored;
    _ordered.push_back(stored);
    return *stored;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::typeOf(const Object& o) const { return find(std::type_index(typeid(o))); }

// Stores the pointer, not a copy, so `info` must outlive the registry's use of it.
void TypeRegistry::registerEnum(std::type_index type, const EnumInfo* info) { _enums[type] = info; }

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    auto it = _enums.find(type);
    return it == _enums.end() ? nullptr : it->second;
}

namespace {
std::string demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. When it
    // fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}
}  // namespace

std::string shortTypeName(std::type_index type) {
    if (auto* t = TypeRegistry::instance().find(type)) return t->name;
    std::string full = demangle(type.name());
    // Strip namespaces outside template arguments: "a::b::C<x::Y>" -> "C<x::Y>".
    int depth = 0;
    std::size_t start = 0;
    // For "a::b::C<x::Y>" start moves to 3, then to 6; the "::" inside the brackets is met at
    // depth 1 and ignored. The loop ends one short of the last character because it reads full[i +
    // 1].
    for (std::size_t i = 0; i + 1 < full.size(); ++i) {
        if (full[i] == '<')
            ++depth;
        else if (full[i] == '>')
            --depth;
        else if (depth == 0 && full[i] == ':' && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

std::string fullTypeName(std::type_index type) {
    if (auto* t = TypeRegistry::instance().find(type)) return t->fullName;
    return demangle(type.name());
}

std::string typeNameOf(const Object& o) { return shortTypeName(std::type_index(typeid(o))); }

namespace {
const TypeInfo& require(std::type_index type) {
    if (auto* t = TypeRegistry::instance().find(type)) return *t;
    throw UnregisteredTypeError(
        "type '" + demangle(type.name()) +
        "' is not registered (HOST_REGISTER_COMPONENT or HOST_REGISTER_ASSET in its .cpp file)");
}
}  // namespace

const std::string& registeredFullName(std::type_index type) { return require(type).fullName; }
const std::string& registeredName(std::type_index type) { return require(type).name; }

}  // namespace host

// The type registry: run-time names (short and namespace-qualified), factories, editor fields,
// enum names, public methods callable by name (button bindings) and execution order. Scene files,
// save files and log lines read names from here, never from RTTI.
#pragma once

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/core/Object.h"
#include "host/math/Math.h"

namespace host {

class Component;
class GameObject;
class Asset;
template <class T> class LazyAssetRef;

enum class FieldKind {
    Bool,
    Int,
    Int64,
    Float,
    String,
    Vec2,
    Vec3,
    Quat,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    AssetRef,
    LazyAssetRef,
    List,
    Struct
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;  // declaration order
    const char* nameOf(int value) const;
    bool valueOf(std::string_view name, int& out) const;
};

struct FieldType;

// One editor field: a name and how to reach it inside its owner.
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    void* (*address)(void* owner) = nullptr;
};

// Describes the C++ type of a field so that the per-kind operations (host/content/FieldKinds.h)
// can handle every field without templates: primitives are reached through typed pointers, the
// rest through these hooks.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    // For messages: the referred type of refs, the enum's or struct's name otherwise.
    std::string typeName;
    // Refs: the referred C++ type, by which the registry is asked.
    std::type_index refType = typeid(void);
    const EnumInfo* enumInfo = nullptr;
    // A value of the field's C++ type on the heap: a copy of `value`, deleted with dispose. A
    // field is read into such a temporary and committed (moved into the field) only when the
    // whole value was read, so that a field is set whole or not at all.
    void* (*clone)(const void* value) = nullptr;
    void (*dispose)(void* value) = nullptr;
    void (*commit)(void* field, void* value) = nullptr;
    // Refs: store `value` (may be null); false when it is not of the referred type.
    bool (*assignRef)(void* field, Object* value) = nullptr;
    Object* (*readRef)(const void* field) = nullptr;
    // Lazy asset references (host/content/LazyAssetRef.h): the path, set or read without loading.
    void (*setAssetPath)(void* field, std::string path) = nullptr;
    const std::string& (*assetPath)(const void* field) = nullptr;
    // Lists (std::vector<E>).
    const FieldType* element = nullptr;
    std::size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, std::size_t n) = nullptr;
    void* (*listAt)(void* list, std::size_t i) = nullptr;
    // Nested plain structs with described members.
    std::vector<FieldInfo> members;
    // Enum fields are stored in their underlying int.
    int (*readEnum)(const void* field) = nullptr;
    void (*writeEnum)(void* field, int value) = nullptr;
};

using MethodCall = std::function<void(Object& target)>;

struct TypeInfo {
    std::string name;      // short: "Dispatcher"
    std::string fullName;  // namespace-qualified: "Vantor::Dispatcher"
    std::type_index cppType = typeid(void);
    bool isComponent = false;
    bool isAsset = false;
    Component* (*addComponent)(GameObject& owner) = nullptr;  // components
    Asset* (*createAsset)() = nullptr;                        // data assets
    bool (*isInstance)(const Object& o) = nullptr;            // dynamic type test
    std::vector<FieldInfo> fields;                            // base-class fields first
    std::map<std::string, MethodCall, std::less<>> methods;   // public void() methods by name
    int executionOrder = 0;                                   // lower runs earlier
    const FieldInfo* field(std::string_view fieldName) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    const TypeInfo& add(TypeInfo info);
    // By short or full name; nullptr when unknown.
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The registered type of an object's dynamic type, nullptr when it is not registered.
    const TypeInfo* typeOf(const Object& o) const;
    const std::vector<const TypeInfo*>& all() const { return _ordered; }
    void registerEnum(std::type_index type, const EnumInfo* info);
    const EnumInfo* findEnum(std::type_index type) const;

private:
    std::map<std::string, TypeInfo*, std::less<>> _byName;
    std::map<std::type_index, TypeInfo*> _byType;
    std::vector<const TypeInfo*> _ordered;
    std::map<std::type_index, const EnumInfo*> _enums;
};

// Short and full names of T for messages and log lines, from the registry; the demangled C++
// name when T is not registered. Never write these to a file: use registeredName() there.
std::string shortTypeName(std::type_index type);
std::string fullTypeName(std::type_index type);
template <class T> std::string shortTypeName() { return shortTypeName(typeid(T)); }
template <class T> std::string fullTypeName() { return fullTypeName(typeid(T)); }
// Name of the object's dynamic type ("GameManager"), or its C++ name when unregistered.
std::string typeNameOf(const Object& o);

// A name that is written to a file (a save-file name, a component in a save text) must come from
// the registry: one that depended on RTTI would change with the compiler. Raised for a type that
// is not registered; the message names the C++ type and how to register it.
class UnregisteredTypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
// The registered full (namespace-qualified) or short name of `type`; throws UnregisteredTypeError.
const std::string& registeredFullName(std::type_index type);
const std::string& registeredName(std::type_index type);

// ---- building field descriptions at compile time ------------------------------------------------

template <class T> const FieldType* fieldTypeOf();

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using Element = E; };
template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
template <class T> struct IsLazyAssetRef : std::false_type {};
template <class U> struct IsLazyAssetRef<LazyAssetRef<U>> : std::true_type { using Target = U; };

template <class T> const EnumInfo* enumInfoOf() {
    static const EnumInfo info = [] {
        EnumInfo e;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>(
            [&](auto D) { e.values.emplace_back(D.name, static_cast<int>(D.value)); });
        return e;
    }();
    return &info;
}

// Fields of T (bases first). `Owner` is the most-derived type whose address the accessors get, so
// a described base that is not the first base class is still reached at the right address.
template <class Owner, class T = Owner> void appendFields(std::vector<FieldInfo>& out) {
    if constexpr (boost::describe::has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_any_access>>(
            [&](auto B) { appendFields<Owner, typename decltype(B)::type>(out); });
    }
    if constexpr (boost::describe::has_describe_members<T>::value) {
        using Members =
            boost::describe::describe_members<T, boost::describe::mod_any_access>;  // non-static data members only
        boost::mp11::mp_for_each<Members>([&](auto D) {
            using D_t = decltype(D);
            using M = std::remove_cvref_t<decltype(std::declval<T&>().*D_t::pointer)>;
            FieldInfo f;
            f.name = D.name;
            f.type = fieldTypeOf<M>();
            f.address = [](void* owner) -> void* {
                T* self = static_cast<Owner*>(owner);
                return &(self->*D_t::pointer);
            };
            out.push_back(std::move(f));
        });
    }
}

template <class T> FieldType makeFieldType() {
    FieldType t;
    t.clone = [](const void* v) -> void* { return new T(*static_cast<const T*>(v)); };
    t.dispose = [](void* v) { delete static_cast<T*>(v); };
    t.commit = [](void* f, void* v) { *static_cast<T*>(f) = std::move(*static_cast<T*>(v)); };
    if constexpr (std::is_same_v<T, bool>)
        t.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        t.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        t.kind = FieldKind::Int64;
    else if constexpr (std::is_same_v<T, float>)
        t.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        t.kind = FieldKind::String;
    else if constexpr (std::is_same_v<T, Vec2>)
        t.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>)
        t.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<T, Quat>)
        t.kind = FieldKind::Quat;
    else if constexpr (std::is_same_v<T, Color>)
        t.kind = FieldKind::Color;
    else if constexpr (std::is_enum_v<T>) {
        static_assert(boost::describe::has_describe_enumerators<T>::value, "enum fields need BOOST_DESCRIBE_ENUM");
        t.kind = FieldKind::Enum;
        t.enumInfo = enumInfoOf<T>();
        t.readEnum = [](const void* f) { return static_cast<int>(*static_cast<const T*>(f)); };
        t.writeEnum = [](void* f, int v) { *static_cast<T*>(f) = static_cast<T>(v); };
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        if constexpr (std::is_base_of_v<GameObject, U>)
            t.kind = FieldKind::ObjectRef;
        else if constexpr (std::is_base_of_v<Asset, U>)
            t.kind = FieldKind::AssetRef;
        else
            t.kind = FieldKind::ComponentRef;
        // The name as known now (registration order is not fixed); lookups go by refType.
        t.typeName = shortTypeName<U>();
        t.refType = typeid(U);
        t.assignRef = [](void* f, Object* v) {
            if (v == nullptr) {
                *static_cast<T*>(f) = T{};
                return true;
            }
            U* u = dynamic_cast<U*>(v);
            if (!u) return false;
            *static_cast<T*>(f) = T(u);
            return true;
        };
        t.readRef = [](const void* f) -> Object* { return static_cast<const T*>(f)->get(); };
    } else if constexpr (IsLazyAssetRef<T>::value) {
        using U = typename IsLazyAssetRef<T>::Target;
        static_assert(std::is_base_of_v<Asset, U>, "a lazy reference names an asset type");
        t.kind = FieldKind::LazyAssetRef;
        t.typeName = shortTypeName<U>();
        t.refType = typeid(U);
        t.setAssetPath = [](void* f, std::string path) { *static_cast<T*>(f) = T::atPath(std::move(path)); };
        t.assetPath = [](const void* f) -> const std::string& { return static_cast<const T*>(f)->path(); };
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        t.kind = FieldKind::List;
        t.element = fieldTypeOf<E>();
        t.listSize = [](const void* l) { return static_cast<const T*>(l)->size(); };
        t.listResize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
        t.listAt = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
    } else {
        static_assert(boost::describe::has_describe_members<T>::value,
                      "field type not supported: describe it with BOOST_DESCRIBE_STRUCT");
        t.kind = FieldKind::Struct;
        appendFields<T>(t.members);
    }
    return t;
}
}  // namespace detail

template <class T> const FieldType* fieldTypeOf() {
    static const FieldType type = detail::makeFieldType<T>();
    return &type;
}

// Registers the public void() member functions that BOOST_DESCRIBE_CLASS lists, callable by name.
template <class T> void collectMethods(TypeInfo& info) {
    if constexpr (boost::describe::has_describe_members<T>::value) {
        using Fns = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_function |
                                                             boost::describe::mod_inherited>;
        boost::mp11::mp_for_each<Fns>([&](auto D) {
            using D_t = decltype(D);
            if constexpr (std::is_invocable_v<decltype(D_t::pointer), T&>) {
                info.methods[D.name] = [](Object& o) { (static_cast<T&>(o).*D_t::pointer)(); };
            }
        });
    }
}

template <class T> TypeInfo makeTypeInfo(std::string shortName, std::string fullName) {
    TypeInfo info;
    info.name = std::move(shortName);
    info.fullName = std::move(fullName);
    info.cppType = typeid(T);
    info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    detail::appendFields<T>(info.fields);
    collectMethods<T>(info);
    return info;
}

}  // namespace host

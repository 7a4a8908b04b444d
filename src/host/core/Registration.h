// Registration of component and asset types with the type registry, from the type's .cpp file:
//   HOST_REGISTER_COMPONENT(Player, "Player", "Player");
//   HOST_REGISTER_COMPONENT_ORDER(Vantor::Dispatcher, "Dispatcher", "Vantor::Dispatcher", -100);
//   HOST_REGISTER_ASSET(DataSO, "DataSO", "DataSO");
//   HOST_REGISTER_ENUM(CameraType);
// Editor fields and callable methods come from the type's BOOST_DESCRIBE_CLASS.
#pragma once

#include <type_traits>

#include "host/content/Asset.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/GameObject.h"

namespace host {

// Fills a TypeInfo and hands it to the registry, returning the reference that add() gives back.
// `order` is stored as the execution order and stays 0 unless the _ORDER macro passes one.
template <class T> const TypeInfo& registerComponent(std::string shortName, std::string fullName, int order = 0) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info = makeTypeInfo<T>(std::move(shortName), std::move(fullName));
    info.isComponent = true;
    info.executionOrder = order;
    // An abstract type, or one without an accessible default constructor, is still registered, but
    // no addComponent hook is assigned here. The `if constexpr` also keeps the lambda from being
    // compiled for such a type.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.addComponent = [](GameObject& g) -> Component* { return g.addComponent<T>(); };
    return TypeRegistry::instance().add(std::move(info));
}

template <class T> const TypeInfo& registerAsset(std::string shortName, std::string fullName) {
    static_assert(std::is_base_of_v<Asset, T>);
    TypeInfo info = makeTypeInfo<T>(std::move(shortName), std::move(fullName));
    info.isAsset = true;
    // The same condition as for components. The hook returns a raw pointer from new, so whoever
    // calls it must take ownership.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createAsset = []() -> Asset* { return new T(); };
    return TypeRegistry::instance().add(std::move(info));
}

// Returns true only so that the macro has a value to initialise a static with; the registration is
// the side effect.
template <class E> bool registerEnum() {
    TypeRegistry::instance().registerEnum(typeid(E), detail::enumInfoOf<E>());
    return true;
}

}  // namespace host

// Two steps are needed because ## does not expand its operands: the outer macro turns __LINE__
// into its number first. Without it, two registrations in one file would declare the same name, as
// would two on one line.
#define HOST_CONCAT_INNER(a, b) a##b
#define HOST_CONCAT(a, b) HOST_CONCAT_INNER(a, b)
#define HOST_REGISTER_COMPONENT(T, SHORT, FULL)                                           \
    [[maybe_unused]] static const ::host::TypeInfo& HOST_CONCAT(hostTypeReg_, __LINE__) = \
        ::host::registerComponent<T>(SHORT, FULL)
#define HOST_REGISTER_COMPONENT_ORDER(T, SHORT, FULL, ORDER)                              \
    [[maybe_unused]] static const ::host::TypeInfo& HOST_CONCAT(hostTypeReg_, __LINE__) = \
        ::host::registerComponent<T>(SHORT, FULL, ORDER)
#define HOST_REGISTER_ASSET(T, SHORT, FULL)                                               \
    [[maybe_unused]] static const ::host::TypeInfo& HOST_CONCAT(hostTypeReg_, __LINE__) = \
        ::host::registerAsset<T>(SHORT, FULL)
// The macros leave off the final semicolon for the caller to write.
#define HOST_REGISTER_ENUM(E) \
    [[maybe_unused]] static const bool HOST_CONCAT(hostEnumReg_, __LINE__) = ::host::registerEnum<E>()

// BaseFactory: the base of factories that build entities by a type value. Its editor list pairs
// type values with object templates (FactoryOutcome rows); on creation it maps each type to its
// template, a later row replacing an earlier one of the same type. A scene-local singleton of the
// concrete factory class, registered by its first lookup (its creation hook replaces the
// singleton's).
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/BaseSingleton.h"
#include "core/VantorError.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/TypeRegistry.h"

namespace Vantor {

template <class Type> struct FactoryOutcome {
    host::Ref<host::ObjectTemplate> prefab;
    Type type{};
};

template <class TPrefab, class TType, class TFactoryClass> class BaseFactory : public BaseSingleton<TFactoryClass> {
public:
    std::vector<TPrefab> prefabs;
    std::map<TType, host::Ref<host::ObjectTemplate>> prefabDictionary;

    virtual host::GameObject* getEntity(TType type) = 0;
    virtual void releaseEntity(host::GameObject* entity) = 0;
    virtual std::int32_t getCategory() = 0;

protected:
    void awake() override {
        prefabDictionary = {};
        for (const TPrefab& row : prefabs) prefabDictionary[row.type] = row.prefab;
    }

    const host::ObjectTemplate* getFromDictionary(TType type) const {
        auto it = prefabDictionary.find(type);
        if (it == prefabDictionary.end() || !it->second)
            throw VantorError("Factory does not have prefab coupled with enum: " + nameOf(type));
        return it->second.get();
    }

private:
    static std::string nameOf(TType type) {
        if constexpr (std::is_enum_v<TType> && boost::describe::has_describe_enumerators<TType>::value) {
            const char* name = host::detail::enumInfoOf<TType>()->nameOf(static_cast<int>(type));
            if (name) return name;
            return std::to_string(static_cast<long long>(type));
        } else {
            return std::to_string(static_cast<long long>(type));
        }
    }
};

}  // namespace Vantor

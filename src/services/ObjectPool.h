// ObjectPool: keeps scene objects for reuse instead of creating and destroying them. Objects are
// filed under two keys, a category and an entity type (read from their IPooledObject), and are
// either available (inactive, in the order they came back) or in use (handed out). A request takes
// an available object or, when none is left, makes one with the caller's generator. The pool never
// destroys objects. A scene-local singleton.
//
// Misuse raises VantorError: a request that must create an object without a generator (or whose
// generator makes none), an available object that was destroyed while the pool kept it, a return
// of nothing, of an object without IPooledObject, or of an empty batch.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/BaseSingleton.h"
#include "host/core/Object.h"

namespace host {
class GameObject;
}

namespace Vantor {

class IPooledObject;

class ObjectPool : public BaseSingleton<ObjectPool> {
public:
    using Generator = std::function<host::GameObject*()>;
    using ObjectList = std::vector<host::Ref<host::GameObject>>;
    using PoolMap = std::map<std::int32_t, std::map<std::int32_t, ObjectList>>;

    // One object, active and in use. A new one is renamed "<name>_<n>" with the pool's running
    // count n; a reused one gets prepareForReuse().
    host::GameObject* acquire(std::int32_t categoryType, std::int32_t entityType,
                              const Generator& generatorFunction = {});
    // `count` objects: the first available ones as they are (inactive, not prepared) when there
    // are enough; otherwise all available ones and new ones, every one activated.
    std::vector<host::GameObject*> acquire(std::int32_t categoryType, std::int32_t entityType, std::int32_t count,
                                           const Generator& generatorFunction = {});
    // Back to the available list of its keys, inactive; an object not in use is ignored.
    void release(host::GameObject* entity);
    // Each object back under its own keys; objects already available are skipped.
    void release(const std::vector<host::GameObject*>& entities);

    // The lists of a pair of keys (empty when the pair was never used).
    std::size_t availableCount(std::int32_t categoryType, std::int32_t entityType) const;
    std::size_t inUseCount(std::int32_t categoryType, std::int32_t entityType) const;

    // The number of objects single requests have created in this engine context; names new ones.
    static std::uint32_t entityCount();

protected:
    void onDisable() override;

private:
    struct Lists {
        ObjectList& available;
        ObjectList& inUse;
    };
    Lists listsOf(std::int32_t categoryType, std::int32_t entityType);
    static IPooledObject& pooledOf(host::GameObject& entity, const char* operation);
    static host::GameObject* generate(const Generator& generator, const char* operation);

    PoolMap _availableDict;
    PoolMap _inUseDict;
};

}  // namespace Vantor

/*
 * Lends out scene objects and takes them back by moving references between two maps that share the
 * same pair of keys. acquire() moves an object from the available list to the in-use list or asks
 * the generator for a new one; release() reads the keys from the object's IPooledObject and moves
 * it back. The single and the batch forms differ in activation, naming and in what they do with
 * objects not in use, so one cannot simply replace the other. Only references are kept, and
 * onDisable() drops them all.
 */
#include "services/ObjectPool.h"

#include <algorithm>
#include <string>

#include "core/VantorError.h"
#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/scene/GameObject.h"
#include "services/IPooledObject.h"

HOST_REGISTER_COMPONENT(Vantor::ObjectPool, "ObjectPool", "Vantor::ObjectPool");

namespace Vantor {

namespace {
// The running count of objects made by single requests: one per engine context, shared by its pools.
struct PoolEntityCount {
    // Starts at 0, so the first object made by a single request gets the suffix "_0".
    std::uint32_t value = 0;
};
std::uint32_t& s_entityCount() { return host::EngineContext::current().state<PoolEntityCount>().value; }

bool contains(const ObjectPool::ObjectList& list, const host::GameObject* o) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == o; });
}
// Removes the first match and keeps the order of the rest. The result tells the single release()
// whether the object was in use.
bool removeFrom(ObjectPool::ObjectList& list, const host::GameObject* o) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == o; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
// Uses find() rather than operator[], so asking for a count does not create an empty list for the
// pair.
std::size_t countOf(const ObjectPool::PoolMap& map, std::int32_t c, std::int32_t e) {
    auto a = map.find(c);
    if (a == map.end()) return 0;
    auto b = a->second.find(e);
    return b == a->second.end() ? 0 : b->second.size();
}
}  // namespace

std::uint32_t ObjectPool::entityCount() { return s_entityCount(); }

// operator[] creates missing lists on first use. The returned references stay valid when other
// keys are added, because std::map does not move its elements; clearing the maps would end them.
ObjectPool::Lists ObjectPool::listsOf(std::int32_t categoryType, std::int32_t entityType) {
    return {_availableDict[categoryType][entityType], _inUseDict[categoryType][entityType]};
}

std::size_t ObjectPool::availableCount(std::int32_t c, std::int32_t e) const { return countOf(_availableDict, c, e); }
std::size_t ObjectPool::inUseCount(std::int32_t c, std::int32_t e) const { return countOf(_inUseDict, c, e); }

IPooledObject& ObjectPool::pooledOf(host::GameObject& entity, const char* operation) {
    if (auto* p = entity.getComponentInChildren<IPooledObject>(true)) return *p;
    throw VantorError(std::string("[ObjectPool::") + operation + "] '" + entity.name() + "' has no IPooledObject!");
}

host::GameObject* ObjectPool::generate(const Generator& generator, const char* operation) {
    // An empty generator is tested first because calling an empty std::function throws
    // std::bad_function_call. No generator, a null result and a dead object thus all raise the
    // same error.
    host::GameObject* made = generator ? generator() : nullptr;
    if (!host::isAlive(made))
        throw VantorError(std::string("[ObjectPool::") + operation +
                          "] No object available and no generator function to create one!");
    return made;
}

host::GameObject* ObjectPool::acquire(std::int32_t categoryType, std::int32_t entityType,
                                      const Generator& generatorFunction) {
    Lists lists = listsOf(categoryType, entityType);
    if (lists.available.empty()) {
        // Runs before the name, the count or a list changes, so a failed generator leaves them as
        // they were. A new object does not get prepareForReuse().
        host::GameObject* made = generate(generatorFunction, "acquire");
        std::uint32_t& count = s_entityCount();
        // With the count at 7, an object named "Coin" becomes "Coin_7" and the count moves on to
        // 8.
        made->setName(made->name() + "_" + std::to_string(count));
        ++count;
        lists.inUse.emplace_back(made);
        made->setActive(true);
        return made;
    }
    // The object that has waited longest goes first. The reference is copied because the erase
    // below destroys the one in the list.
    host::Ref<host::GameObject> taken = lists.available.front();
    lists.available.erase(lists.available.begin());
    // The dead reference has already left the list, so a repeated request meets the next object
    // instead of failing on this one again.
    if (!taken) {
        host::Log::warning("[ObjectPool::acquire] entity is null, something is really wrong here.");
        throw VantorError("[ObjectPool::acquire] A pooled object was destroyed while the pool kept it!");
    }
    lists.inUse.push_back(taken);
    taken->setActive(true);
    pooledOf(*taken, "acquire").prepareForReuse();
    return taken.get();
}

std::vector<host::GameObject*> ObjectPool::acquire(std::int32_t categoryType, std::int32_t entityType,
                                                   std::int32_t count, const Generator& generatorFunction) {
    Lists lists = listsOf(categoryType, entityType);
    std::vector<host::GameObject*> out;
    // Also protects the conversion to an unsigned size below, where a negative count would become
    // huge.
    if (count <= 0) return out;
    // Objects destroyed while they waited are dropped (with the warning) before counting.
    auto dead = std::remove_if(lists.available.begin(), lists.available.end(), [](const auto& r) { return !r; });
    if (dead != lists.available.end()) {
        host::Log::warning("[ObjectPool::acquire] entity is null, something is really wrong here.");
        lists.available.erase(dead, lists.available.end());
    }
    std::size_t wanted = std::size_t(count);
    // With 5 available and 3 wanted, the first 3 move to the in-use list and 2 stay. The caller
    // has to activate and prepare them.
    if (lists.available.size() >= wanted) {
        for (std::size_t i = 0; i < wanted; ++i) {
            out.push_back(lists.available[i].get());
            lists.inUse.push_back(lists.available[i]);
        }
        lists.available.erase(lists.available.begin(), lists.available.begin() + std::ptrdiff_t(wanted));
        return out;
    }
    for (auto& r : lists.available) out.push_back(r.get());
    lists.available.clear();
    for (host::GameObject* o : out) o->setActive(true);
    // With 2 available and 5 wanted, this makes 3. Unlike in a single request, they keep the
    // generator's name and do not raise entityCount().
    while (out.size() < wanted) {
        host::GameObject* made = generate(generatorFunction, "acquire");
        made->setActive(true);
        out.push_back(made);
    }
    for (host::GameObject* o : out) lists.inUse.emplace_back(o);
    return out;
}

void ObjectPool::release(host::GameObject* entity) {
    if (!host::isAlive(entity)) throw VantorError("[ObjectPool::release] The entity is null!");
    IPooledObject& pooled = pooledOf(*entity, "release");
    Lists lists = listsOf(pooled.categoryType(), pooled.entityType());
    // The keys are read now, so they must still be those the object was acquired under, or it is
    // not found here. Returning early also keeps a second release from filing the object twice.
    if (!removeFrom(lists.inUse, entity)) return;
    entity->setActive(false);
    lists.available.emplace_back(entity);
}

void ObjectPool::release(const std::vector<host::GameObject*>& entities) {
    if (entities.empty()) throw VantorError("[ObjectPool::release] The entity list is empty!");
    // Every object is checked before any is moved, so a refused batch changes nothing.
    std::vector<IPooledObject*> pooled;
    for (host::GameObject* entity : entities) {
        if (!host::isAlive(entity)) throw VantorError("[ObjectPool::release] The entity is null!");
        pooled.push_back(&pooledOf(*entity, "release"));
    }
    for (std::size_t i = 0; i < entities.size(); ++i) {
        host::GameObject* entity = entities[i];
        Lists lists = listsOf(pooled[i]->categoryType(), pooled[i]->entityType());
        // The result is ignored on purpose of the batch form: an object that was not in use is
        // still deactivated and filed as available, whereas the single release() would skip it.
        removeFrom(lists.inUse, entity);
        entity->setActive(false);
        // An object already available stays there once: two later requests must not both get it.
        if (!contains(lists.available, entity)) lists.available.emplace_back(entity);
    }
}

// Objects still handed out remain in the scene. A single release() of one afterwards finds empty
// lists and does nothing.
void ObjectPool::onDisable() {
    _availableDict.clear();
    _inUseDict.clear();
}

}  // namespace Vantor

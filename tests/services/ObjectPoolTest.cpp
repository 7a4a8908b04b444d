// The object pool on its own fixture: pooled objects that count their reuse, requests single and
// batched, returns single and batched, and the misuse that is refused.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessWorld.h"
#include "core/VantorError.h"
#include "host/context/EngineContext.h"
#include "services/IPooledObject.h"
#include "services/ObjectPool.h"

namespace services_tests {
namespace {

using Vantor::ObjectPool;

// Carries the two keys under which the pool files its object. They are fixed at construction, so a
// returned object goes back to the list it came from.
class Pooled : public host::Behaviour, public Vantor::IPooledObject {
public:
    Pooled(int category, int entity) : _category(category), _entity(entity) {}
    std::int32_t categoryType() const override { return _category; }
    std::int32_t entityType() const override { return _entity; }
    void release() override {}
    // Counts the pool's calls, which tells a prepared reuse from a first hand-out or an object
    // handed out as it is.
    void prepareForReuse() override { ++reuses; }
    int reuses = 0;

private:
    int _category, _entity;
};

class ObjectPoolTest : public testing_support::HeadlessWorld {
protected:
    ObjectPoolTest() {
        // This scope ends with the constructor, so each test opens its own before it uses the
        // pool. Names and entityCount depend on the context that is current at that moment.
        host::EngineContext::Scope scope(context);
        pool = make("Pool")->addComponent<ObjectPool>();
    }
    // Objects of keys (1, 2) with the pooled component on a child, as prefabs often have it.
    ObjectPool::Generator generator(int category = 1, int entity = 2) {
        // Captures the keys by value, since the pool calls the generator after this method has
        // returned. The counter shows how many objects were really made, as opposed to reused.
        return [this, category, entity] {
            host::GameObject* root = make("Chick");
            make("Body", &root->transform())->addComponent<Pooled>(category, entity);
            ++generated;
            return root;
        };
    }
    // The argument true extends the search to inactive objects, which returned ones are. The
    // object must have a Pooled below it, because the result is dereferenced unchecked.
    static Pooled& pooled(host::GameObject* o) { return *o->getComponentInChildren<Pooled>(true); }

    host::EngineContext& context = _context;  // the test's own (entity count, log captures)
    ObjectPool* pool = nullptr;
    int generated = 0;
};

TEST_F(ObjectPoolTest, SingleRequestsNameNewObjectsByTheRunningCount) {
    host::EngineContext::Scope scope(context);
    host::GameObject* a = pool->acquire(1, 2, generator());
    host::GameObject* b = pool->acquire(1, 2, generator());
    EXPECT_EQ(a->name(), "Chick_0");
    EXPECT_EQ(b->name(), "Chick_1");
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool->inUseCount(1, 2), 2u);
    // The count started at 0 and rose with each new object, so the names took 0 and 1 and the
    // count now stands at 2.
    EXPECT_EQ(ObjectPool::entityCount(), 2u);
}

TEST_F(ObjectPoolTest, TheEntityCountIsPerEngineContext) {
    {
        host::EngineContext::Scope scope(context);
        pool->acquire(1, 2, generator());
    }
    host::EngineContext other;
    host::EngineContext::Scope scope(other);
    EXPECT_EQ(ObjectPool::entityCount(), 0u);
    // The pool is the same and its first object is still in use, so a new one is made. Its number
    // comes from the other context's count and starts at 0 again.
    EXPECT_EQ(pool->acquire(1, 2, generator())->name(), "Chick_0");
}

TEST_F(ObjectPoolTest, AReturnedObjectIsReusedAndPreparedOnce) {
    host::EngineContext::Scope scope(context);
    host::GameObject* a = pool->acquire(1, 2, generator());
    pool->release(a);
    EXPECT_FALSE(a->activeSelf());
    pool->release(a);  // a second return is ignored
    EXPECT_EQ(pool->availableCount(1, 2), 1u);

    host::GameObject* again = pool->acquire(1, 2, generator());
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->name(), "Chick_0");
    // The first hand-out does not count as a reuse; only the second request prepared the object.
    EXPECT_EQ(pooled(a).reuses, 1);
    EXPECT_EQ(generated, 1);
    // Keys are kept apart.
    EXPECT_NE(pool->acquire(1, 3, generator(1, 3)), a);
}

TEST_F(ObjectPoolTest, BatchRequests) {
    host::EngineContext::Scope scope(context);
    std::vector<host::GameObject*> five = pool->acquire(1, 2, 5, generator());
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0]->name(), "Chick");  // batch-made objects keep their names
    // A batch neither adds a number to the names nor moves the running count.
    EXPECT_EQ(ObjectPool::entityCount(), 0u);
    pool->release(five);
    EXPECT_EQ(pool->availableCount(1, 2), 5u);

    // Enough available: the first three, handed out as they are.
    std::vector<host::GameObject*> three = pool->acquire(1, 2, 3, generator());
    EXPECT_EQ(three, (std::vector<host::GameObject*>{five[0], five[1], five[2]}));
    for (host::GameObject* o : three) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(pooled(o).reuses, 0);
    }
    EXPECT_EQ(pool->availableCount(1, 2), 2u);

    // Too few: the available ones activated, then new active ones.
    pool->acquire(1, 2, 1, generator());
    std::vector<host::GameObject*> mixed = pool->acquire(1, 2, 3, generator());
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0], five[4]);
    for (host::GameObject* o : mixed) EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(pool->availableCount(1, 2), 0u);
    // Five objects from the first batch and two to fill up the mixed one. All seven are in use: 3
    // from the second batch, 1 from the third and 3 from the last.
    EXPECT_EQ(generated, 7);
    EXPECT_EQ(pool->inUseCount(1, 2), 7u);
}

TEST_F(ObjectPoolTest, BatchReturnsFileEachObjectUnderItsOwnKeys) {
    host::EngineContext::Scope scope(context);
    host::GameObject* chick = pool->acquire(1, 2, generator(1, 2));
    host::GameObject* egg = pool->acquire(4, 5, generator(4, 5));
    // One call returns objects with different keys, so the pool has to read the keys from each
    // object and not from the first alone.
    pool->release(std::vector<host::GameObject*>{chick, egg});
    EXPECT_EQ(pool->availableCount(1, 2), 1u);
    EXPECT_EQ(pool->availableCount(4, 5), 1u);
    EXPECT_EQ(pool->inUseCount(4, 5), 0u);
    EXPECT_EQ(pool->acquire(4, 5, generator(4, 5)), egg);
}

TEST_F(ObjectPoolTest, ABatchReturnNeverFilesAnObjectTwice) {
    host::EngineContext::Scope scope(context);
    host::GameObject* a = pool->acquire(1, 2, generator());
    pool->release(a);
    // The object is already available and is also listed twice here. Both repeats must be dropped,
    // or two later requests would receive the same object.
    pool->release(std::vector<host::GameObject*>{a, a});
    EXPECT_EQ(pool->availableCount(1, 2), 1u);
    // Two callers, two different objects.
    host::GameObject* first = pool->acquire(1, 2, generator());
    host::GameObject* second = pool->acquire(1, 2, generator());
    EXPECT_NE(first, second);
}

TEST_F(ObjectPoolTest, ObjectsNeverHandedOutJoinTheAvailableList) {
    host::EngineContext::Scope scope(context);
    // The first call builds the generator and the second runs it, so the object is made without
    // the pool knowing of it.
    host::GameObject* stranger = generator()();
    pool->release(std::vector<host::GameObject*>{stranger});
    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_EQ(pool->availableCount(1, 2), 1u);
    // The single form ignores them.
    host::GameObject* other = generator()();
    pool->release(other);
    EXPECT_TRUE(other->activeSelf());
    EXPECT_EQ(pool->availableCount(1, 2), 1u);
}

TEST_F(ObjectPoolTest, MisuseIsRefusedWithAnError) {
    host::EngineContext::Scope scope(context);
    EXPECT_THROW(pool->acquire(1, 2), Vantor::VantorError);  // nothing to reuse, no generator
    EXPECT_THROW(pool->acquire(1, 2, 2), Vantor::VantorError);
    // The cast gives the lambda a pointer as its return type; a plain nullptr would make it
    // std::nullptr_t.
    EXPECT_THROW(pool->acquire(1, 2, [] { return static_cast<host::GameObject*>(nullptr); }), Vantor::VantorError);
    EXPECT_THROW(pool->release(std::vector<host::GameObject*>{}), Vantor::VantorError);
    EXPECT_THROW(pool->release(static_cast<host::GameObject*>(nullptr)), Vantor::VantorError);
    EXPECT_THROW(pool->release(make("Plain")), Vantor::VantorError);  // no IPooledObject
    host::GameObject* out = pool->acquire(1, 2, generator());
    // The valid object comes first on purpose: the whole batch must be checked before the first
    // object is deactivated or moved.
    EXPECT_THROW(pool->release(std::vector<host::GameObject*>{out, make("Plain")}), Vantor::VantorError);
    EXPECT_TRUE(out->activeSelf());  // a refused batch changes nothing
    EXPECT_EQ(pool->inUseCount(1, 2), 1u);
    pool->release(out);

    // Hands out the object just released, the only one available. Once it is returned and
    // destroyed, the list holds a single dead entry, which the next request must meet.
    host::GameObject* a = pool->acquire(1, 2, generator());
    pool->release(a);
    world().destroyImmediate(a);
    EXPECT_THROW(pool->acquire(1, 2, generator()), Vantor::VantorError);
    EXPECT_EQ(
        log().count(host::LogLevel::Warning, "[ObjectPool::acquire] entity is null, something is really wrong here."),
        1);
    // The dead entry is gone: the next request makes a new object.
    EXPECT_TRUE(host::isAlive(pool->acquire(1, 2, generator())));
}

TEST_F(ObjectPoolTest, ADisabledPoolLetsGoOfEverything) {
    host::EngineContext::Scope scope(context);
    // Leaves one object in the available list, so that disabling has something to drop.
    pool->release(pool->acquire(1, 2, generator()));
    pool->setEnabled(false);
    EXPECT_EQ(pool->availableCount(1, 2), 0u);
    EXPECT_EQ(pool->inUseCount(1, 2), 0u);
}

}  // namespace
}  // namespace services_tests

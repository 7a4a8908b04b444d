// Counts heap allocations around deliveries: a delivery must allocate nothing, whatever the table
// size, so events are cheap enough to send every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "DispatcherFixture.h"

#include "AllocationCounter.h"

// Sanitizer builds allocate around deliveries for their own bookkeeping; the count is not checked there.
#ifndef __SANITIZE_ADDRESS__
#define HATCHWAY_COUNT_ALLOCATIONS 1
#endif

namespace core_tests {
namespace {

struct Counter : host::Behaviour {
    int heard = 0;
    void onEvent(host::Object*, Event<int>& e) { heard += e.data(); }
};

TEST_F(DispatcherFixture, DeliveriesDoNotAllocate) {
#ifndef HATCHWAY_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off in sanitizer builds";
#endif
    for (int keys : {1, 8, 20}) {
        std::vector<Counter*> counters;
        auto* root = make("Root");
        host::Transform* parent = &root->transform();
        for (int i = 0; i < keys; ++i) {
            auto* obj = make("L" + std::to_string(i), parent);
            parent = &obj->transform();
            counters.push_back(obj->addComponent<Counter>());
            dispatcher->add<int>("E", obj, EventHandler<int>::bind<&Counter::onEvent>(counters.back()));
        }
        auto* leaf = &parent->gameObject();
        Event<int> e("E", 1);

        const long before = testing_support::allocationCount;
        dispatcher->dispatch(root, e);
        dispatcher->dispatch(leaf, e, true);
        dispatcher->propagate(leaf, e);
        EXPECT_EQ(testing_support::allocationCount - before, 0) << keys << " keys";
        // Every listener: the broadcast and the propagation; the leaf also the local delivery.
        EXPECT_EQ(counters.front()->heard, keys == 1 ? 3 : 2);
        EXPECT_EQ(counters.back()->heard, 3);

        for (int i = 0; i < keys; ++i)
            dispatcher->remove<int>("E", &counters[std::size_t(i)]->gameObject(),
                                    EventHandler<int>::bind<&Counter::onEvent>(counters[std::size_t(i)]));
        EXPECT_FALSE(dispatcher->hasListeners("E"));
    }
}

}  // namespace
}  // namespace core_tests

// Cost of event delivery against a plain std::function call of the same callback signature.
// Target: a broadcast to one listener costs at most ten std::function calls, and no delivery
// allocates (see the allocs_per_delivery counter).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "host/core/Log.h"
#include "host/scene/World.h"

#include "AllocationCounter.h"
using testing_support::allocationCount;

namespace {

using Vantor::Dispatcher;
using Vantor::Event;
using Vantor::EventHandler;

// The handler does as little as it can, so the time measured is the delivery's. Each event here
// carries 1, so sum counts the calls received, and handing it to DoNotOptimize after the loop
// keeps the additions from being dropped as dead work.
struct Listener : host::Behaviour {
    long sum = 0;
    void onEvent(host::Object*, Event<int>& e) { sum += e.data(); }
};

// A world with a dispatcher and `count` listening objects, each the child of the one before.
struct Setup {
    explicit Setup(int count) {
        host::Log::setStderr(false);
        world = std::make_unique<host::World>();
        dispatcher = world->createObject("Dispatcher")->addComponent<Dispatcher>();
        host::Transform* parent = nullptr;
        // One pass fills both vectors, so objects[i] and listeners[i] belong to the same object.
        // Index 0 is the root of the chain and the last index its deepest child.
        for (int i = 0; i < count; ++i) {
            host::GameObject* go = world->createObject(fmt::format("L{}", i), parent);
            parent = &go->transform();
            objects.push_back(go);
            listeners.push_back(go->addComponent<Listener>());
        }
    }
    void listenAll(const char* name) {
        for (std::size_t i = 0; i < objects.size(); ++i)
            dispatcher->add<int>(name, objects[i], EventHandler<int>::bind<&Listener::onEvent>(listeners[i]));
    }
    std::unique_ptr<host::World> world;
    Dispatcher* dispatcher = nullptr;
    std::vector<host::GameObject*> objects;
    std::vector<Listener*> listeners;
};

// `before` has to be read after the setup and its registrations, or their allocations would count
// as the deliveries'. kAvgIterations divides the difference by the iteration count: 500
// allocations over 1000 deliveries show as 0.5.
void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_delivery"] =
        benchmark::Counter(double(allocationCount - before), benchmark::Counter::kAvgIterations);
}

void BM_StdFunctionCall(benchmark::State& state) {
    Listener listener;
    std::function<void(host::Object*, Event<int>&)> fn = [&](host::Object* s, Event<int>& e) {
        listener.onEvent(s, e);
    };
    // Makes the compiler assume fn may have been changed, so it cannot see the lambda through it
    // and inline the call that is the baseline.
    benchmark::DoNotOptimize(fn);
    Event<int> e("SET_EGG_COUNT_TEXT", 1);
    for (auto _ : state) {
        fn(nullptr, e);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listener.sum);
}
BENCHMARK(BM_StdFunctionCall);

void BM_DispatchBroadcast(benchmark::State& state) {
    Setup s(int(state.range(0)));
    s.listenAll("SET_EGG_COUNT_TEXT");
    // A second event name, never dispatched here, so the dispatcher holds more than the one
    // registration list being measured.
    s.dispatcher->add<int>("LEVEL_FAILED", s.objects[0], EventHandler<int>::bind<&Listener::onEvent>(s.listeners[0]));
    // Built once, outside the loop: constructing the event is not part of the delivery's time.
    Event<int> e("SET_EGG_COUNT_TEXT", 1);
    const long before = allocationCount;
    for (auto _ : state) {
        s.dispatcher->dispatch(s.objects[0], e);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(s.listeners[0]->sum);
}
BENCHMARK(BM_DispatchBroadcast)->Arg(1)->Arg(10);

void BM_DispatchLocal(benchmark::State& state) {
    Setup s(10);
    s.listenAll("SET_EGG_COUNT_TEXT");
    Event<int> e("SET_EGG_COUNT_TEXT", 1);
    const long before = allocationCount;
    for (auto _ : state) {
        // All ten objects listen, but the final true asks for local delivery, with L5 in the
        // middle of the chain as the source.
        s.dispatcher->dispatch(s.objects[5], e, true);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(s.listeners[5]->sum);
}
BENCHMARK(BM_DispatchLocal);

void BM_DispatchPropagate3(benchmark::State& state) {
    Setup s(3);  // L0 > L1 > L2, all listening; the propagation starts at L2
    s.listenAll("ON_TRIGGER_ENTER");
    Event<int> e("ON_TRIGGER_ENTER", 1);
    const long before = allocationCount;
    for (auto _ : state) {
        s.dispatcher->propagate(s.objects[2], e);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    // L0 is the far end of the path from L2, so its sum is the one kept alive.
    benchmark::DoNotOptimize(s.listeners[0]->sum);
}
BENCHMARK(BM_DispatchPropagate3);

}  // namespace

BENCHMARK_MAIN();

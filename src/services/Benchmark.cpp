/*
 * Keeps running stopwatches by name in the state of the current engine context. start() adds an
 * entry and stop() reads, logs and removes it, so each measurement needs its own pair of calls
 * under one name and one context.
 */
#include "services/Benchmark.h"

#include <fmt/format.h>

#include <map>

#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/time/Stopwatch.h"

namespace Vantor {

namespace {
struct Stopwatches {
    std::map<std::string, host::Stopwatch, std::less<>> byName;
};
Stopwatches& watches() { return host::EngineContext::current().state<Stopwatches>(); }
}  // namespace

void Benchmark::start(const std::string& name) {
    host::Stopwatch watch = host::Stopwatch::startNew();
    // try_emplace leaves an existing entry untouched, so a repeated start does not reset the time.
    if (!watches().byName.try_emplace(name, watch).second)
        host::Log::info(fmt::format("[Benchmark::start] Performance watcher with name {0} already exist.", name));
}

void Benchmark::stop(const std::string& name, std::int64_t& elapsedTime) {
    elapsedTime = 0;
    auto& map = watches().byName;
    auto it = map.find(name);
    if (it == map.end()) return;
    host::Stopwatch& watch = it->second;
    watch.stop();
    std::int64_t ms = watch.elapsedMilliseconds();
    // Whole seconds (integer division), shown with two decimals: 1999 ms reads 1.00s.
    host::Log::info(fmt::format("[Benchmark::{0}] Elapsed Time: {1:.2f}s {2}ms tick: {3}", name, double(ms / 1000), ms,
                                watch.elapsedTicks()));
    elapsedTime = ms;
    // Ends the life of the stopwatch behind `watch`, so its readings are taken before this.
    map.erase(it);
}

}  // namespace Vantor

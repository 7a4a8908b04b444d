// Time the automatic solver takes to solve each shipped level from its template alone, with one
// worker: the figure behind "every level in under a minute on one core". Run it in a release
// build pinned to one core (`taskset -c 7 build/release/bench/bench_auto_solver`); a level it
// cannot solve is reported as an error, not timed.
#include <benchmark/benchmark.h>

#include <string>

#include "AutoSolver.h"
#include "LevelList.h"
#include "host/core/Log.h"

namespace {

void BM_SolveShippedLevel(benchmark::State& state) {
    host::Log::setStderr(false);
    const levels::LevelList list = levels::readLevelList();
    const levels::LevelEntry* level = list.find(std::to_string(state.range(0)));
    if (!level) {
        state.SkipWithError("no such level");
        return;
    }
    for (auto _ : state) {
        const levels::AutoResult r = levels::solveAuto(*level, {.workers = 1});
        if (!r.solved) {
            state.SkipWithError(("not solved: " + r.reason).c_str());
            return;
        }
        state.counters["frames"] = r.frames;
        state.counters["steps"] = double(r.searchSteps);
        state.counters["replays"] = r.replays;
    }
}
BENCHMARK(BM_SolveShippedLevel)->DenseRange(1, 12)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// Cost of switching to the start scene in the background: the scene loader reads and parses
// assets/scenes/Main.json (with the templates it places and the images and clips it names) on its
// worker, builds the objects at the ends of frames within the frame budget (3 ms), and activates
// the scene once built. The time is the whole load, frames included; "longest_slice_ms" is the
// longest main-thread slice the loader took (building or activating), which is what a player would
// feel as a stalled frame, and "longest_slice_cpu_ms" the same in the main thread's processor time,
// which leaves out the time a busy machine gave to other programs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/core/Log.h"
#include "host/files/Files.h"
#include "host/input/InputSystem.h"
#include "host/scene/SceneLoader.h"
#include "host/scene/World.h"

namespace {

void BM_SceneLoadMain(benchmark::State& state) {
    host::Log::setStderr(false);
    host::installContentLoader();
    const std::string dataDir = (std::filesystem::temp_directory_path() / "hatchway-bench-scenes").string();
    host::Files::setPersistentDataPath(dataDir);
    double longest = 0.0, longestCpu = 0.0;
    int frames = 0;
    for (auto _ : state) {
        host::World world;
        world.setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
        host::InputSystem::install(world);
        world.createScene("Boot");
        host::SceneLoader& loader = host::SceneLoader::of(world);
        auto op = loader.loadSceneAsync("Main");
        if (!op) {
            state.SkipWithError("assets/scenes/Main.json cannot be loaded");
            break;
        }
        while (!op->isDone()) {
            world.step();
            ++frames;
        }
        longest = std::max(longest, loader.longestSlice());
        longestCpu = std::max(longestCpu, loader.longestSliceCpu());
        state.PauseTiming();
        world.quit();
        host::AssetDatabase::unloadAll();
        state.ResumeTiming();
    }
    state.counters["longest_slice_ms"] = longest * 1000.0;
    state.counters["longest_slice_cpu_ms"] = longestCpu * 1000.0;
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    host::Files::setPersistentDataPath("");
}
BENCHMARK(BM_SceneLoadMain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

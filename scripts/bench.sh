#!/usr/bin/env bash
# Builds the release preset, runs every benchmark on its own pinned cores (one core; two for
# rendering, with the software rasteriser told it has two) and writes docs/performance.md: each
# figure beside its yardstick from the same run, with the machine's facts. Five runs each; the
# report gives medians. BENCH_CORE / BENCH_CORES pick the cores, BENCH_RUNS the runs.
set -euo pipefail
cd "$(dirname "$0")/.."
ONE=${BENCH_CORE:-10}
TWO=${BENCH_CORES:-10,11}
RUNS=${BENCH_RUNS:-5}
BUILD=build/release
OUT=$BUILD/bench-results

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD/..}
cmake --preset release >/dev/null
# Only the program and the benchmarks: the tests run under the sanitizers.
cmake --build --preset release -j4 --target hatchway bench_actors bench_dispatcher bench_physics_queries \
    bench_vision bench_scenes bench_render bench_bare_start >/dev/null
rm -rf "$OUT"
mkdir -p "$OUT"

# bench NAME CORES: one benchmark program, every benchmark in it run RUNS times. The runs of the
# program's benchmarks are interleaved in random order, so that figures compared with each other
# (the scaling steps, a figure and its yardstick) are spread over the same minutes and a slow spell
# of the machine does not fall on one of them alone.
bench() {
    echo "bench_$1 on cores $2"
    LP_NUM_THREADS=$3 taskset -c "$2" "$BUILD/bench/bench_$1" --benchmark_repetitions="$RUNS" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_out="$OUT/$1.json" --benchmark_out_format=json >/dev/null 2>"$OUT/$1.log"
}
for name in actors dispatcher physics_queries vision scenes; do bench "$name" "$ONE" 1; done
bench render "$TWO" 2

# Cold start to the first drawn frame, as whole processes on the rendering cores: wall seconds
# and peak resident kilobytes of each run.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
startup() {
    local label=$1
    shift
    for _ in $(seq "$RUNS"); do
        LP_NUM_THREADS=2 /usr/bin/time -f "$label %e %M" -a -o "$OUT/startup.txt" taskset -c "$TWO" "$@" \
            >/dev/null 2>&1
    done
}
echo "cold start"
startup hatchway "$BUILD/hatchway" --headless --frames 1 --screenshot "$tmp/first.png" --data-dir "$tmp/data"
startup bare "$BUILD/bench/bench_bare_start" "$tmp/bare.png"
startup bare_draw "$BUILD/bench/bench_bare_start" --draw "$tmp/bare_draw.png"
startup bare_frame "$BUILD/bench/bench_bare_start" --frame "$tmp/bare_frame.png"
"$BUILD/bench/bench_bare_start" --describe >"$OUT/gl.txt" 2>/dev/null || echo "no GL|" >"$OUT/gl.txt"

python3 scripts/bench_report.py "$OUT" docs/performance.md --cores-one "$ONE" --cores-two "$TWO" --runs "$RUNS"
echo "wrote docs/performance.md"

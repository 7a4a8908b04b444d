#!/usr/bin/env python3
"""Writes docs/performance.md from the results of scripts/bench.sh: medians of the runs, each
figure beside its yardstick from the same run, the goals, and the machine's facts."""
import argparse
import datetime
import glob
import json
import os
import platform
import re
import statistics
import subprocess


def load(results):
    """name -> (median real time in ms, median cpu time in ms, label, counters) over every run."""
    out, context = {}, {}
    for path in sorted(glob.glob(os.path.join(results, "*.json"))):
        with open(path) as f:
            data = json.load(f)
        context = data.get("context", context)
        rows = data["benchmarks"]
        # With one run there are no aggregates: the run itself is the median.
        medians = {b["run_name"] for b in rows if b.get("aggregate_name") == "median"}
        for b in rows:
            if b.get("aggregate_name") != "median" and (b["run_name"] in medians or b.get("run_type") != "iteration"):
                continue
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            counters = {k: v for k, v in b.items() if isinstance(v, (int, float)) and k not in (
                "real_time", "cpu_time", "iterations", "repetitions", "repetition_index", "threads",
                "family_index", "per_family_instance_index")}
            # A benchmark that fixes its iteration count carries it in its name; the report keys on the name alone.
            name = re.sub(r"/iterations:\d+$", "", b["run_name"])
            out[name] = (b["real_time"] * scale, b["cpu_time"] * scale, b.get("label", ""), counters)
    return out, context


def startup(results):
    runs = {}
    path = os.path.join(results, "startup.txt")
    if os.path.exists(path):
        for line in open(path):
            parts = line.split()
            if len(parts) == 3:
                runs.setdefault(parts[0], []).append((float(parts[1]), float(parts[2]) / 1024.0))
    return {k: (statistics.median(t for t, _ in v), statistics.median(m for _, m in v), len(v))
            for k, v in runs.items()}


def ms(v):
    if v is None:
        return "–"
    if v >= 1:
        return f"{v:.2f} ms"
    return f"{v * 1000:.0f} µs" if v >= 0.01 else f"{v * 1e6:.1f} ns"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("results")
    p.add_argument("output")
    p.add_argument("--cores-one", default="10")
    p.add_argument("--cores-two", default="10,11")
    p.add_argument("--runs", default="5")
    a = p.parse_args()
    b, context = load(a.results)
    s = startup(a.results)

    def real(name):
        return b[name][0] if name in b else None

    def ok(value, goal):
        return "–" if value is None else ("met" if value <= goal else "**not met**")

    def ratio(x, y):
        return "–" if x is None or y is None or y <= 0 else f"{x / y:.2f}×"

    gl = "?"
    gl_path = os.path.join(a.results, "gl.txt")
    if os.path.exists(gl_path):
        gl = open(gl_path).read().strip().replace("|", ", OpenGL ")
    cpu = "?"
    try:
        for line in subprocess.run(["lscpu"], capture_output=True, text=True).stdout.splitlines():
            if line.startswith("Model name:"):
                cpu = line.split(":", 1)[1].strip()
    except OSError:
        pass
    mem = "?"
    try:
        for line in open("/proc/meminfo"):
            if line.startswith("MemTotal:"):
                mem = f"{int(line.split()[1]) / 1024 / 1024:.1f} GB"
    except OSError:
        pass
    try:
        commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True).stdout.strip()
    except OSError:
        commit = "?"
    compiler = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout.splitlines()[0]

    present = real("BM_PresentLevelFrame")
    readback = real("BM_RenderLevelFrame")
    bare_frame = real("BM_BareClearPresentFrame")
    stress = real("BM_StressActorsFrame")
    physics = real("BM_LevelFrame")
    cones = real("BM_VisionCones10")
    no_cones = real("BM_LevelFrameWithoutCones")
    cones_share = cones - no_cones if cones is not None and no_cones is not None else None
    plain_rays = real("BM_PlainBulletRays10Cones")
    dispatch = b.get("BM_DispatchBroadcast/1", (None,))[0]
    function = b.get("BM_StdFunctionCall", (None,))[0]
    game, bare, bare_draw, bare_frame_start = s.get("hatchway"), s.get("bare"), s.get("bare_draw"), s.get("bare_frame")
    tier = b.get("BM_PresentLevelFrame", (0, 0, "", {}))[2]
    st = b.get("BM_StressActorsFrame")
    share = f"{st[1] / st[0]:.2f}" if st and st[0] > 0 else "?"

    lines = [
        "# Performance",
        "",
        "Written by `scripts/bench.sh` (release build; every benchmark program alone on pinned cores, "
        f"{a.runs} runs, medians). Compare figures within one run: the machine is shared.",
        "",
        "## Goals",
        "",
        f"How much of its core a one-core benchmark had in this run (CPU time over wall time of "
        f"`BM_StressActorsFrame`): {share}. Below 1 the machine was busy and the wall figures are "
        "inflated by that much; the CPU times are in the last table.",
        "",
        "| figure | median | yardstick (same run) | yardstick median | ratio | goal | |",
        "|---|---|---|---|---|---|---|",
        f"| player-facing frame `BM_PresentLevelFrame`, 540×960, llvmpipe, 2 cores ({tier or '?'} tier) | {ms(present)} "
        f"| bare clear-and-present frame `BM_BareClearPresentFrame` | {ms(bare_frame)} | {ratio(present, bare_frame)} "
        f"| ≤ 16.7 ms | {ok(present, 16.7)} |",
        f"| cold start to the first drawn frame, `hatchway --headless --frames 1 --screenshot` "
        f"| {game[0]:.3f} s | bare SDL + GL start `bench_bare_start` | {bare[0]:.3f} s | {game[0] / bare[0]:.2f}× "
        f"| ≤ 0.25 s | {ok(game[0], 0.25)} |" if game and bare else "| cold start | – | | | | ≤ 0.25 s | |",
        f"| peak memory of that start | {game[1]:.0f} MB | bare SDL + GL start | {bare[1]:.0f} MB "
        f"| {game[1] / bare[1]:.2f}× | ≤ 95 MB | {ok(game[1], 95)} |" if game and bare else "| peak memory | – | | | | ≤ 95 MB | |",
        f"| stress frame `BM_StressActorsFrame`, 1 core | {ms(stress)} | the same actors' physics alone "
        f"`BM_LevelFrame` | {ms(physics)} | {ratio(stress, physics)} | ≤ 0.3 ms | {ok(stress, 0.3)} |",
        "",
        "## Scaling (`BM_StressActorsScaling`, 1 core)",
        "",
        "Each step doubles one kind of actor; the goal is at most 2.1 times the frame.",
        "",
        "| crowd | frame | growth over the step before | |",
        "|---|---|---|---|",
    ]
    def scaling(g, c):
        return real(f"BM_StressActorsScaling/guards:{g}/chicks:{c}")
    for series in ([(g, 50) for g in (5, 10, 20, 40)], [(10, c) for c in (25, 50, 100, 200)]):
        prev = None
        for g, c in series:
            v = scaling(g, c)
            grow = v / prev if v is not None and prev else None
            verdict = "" if grow is None else ("met" if grow <= 2.1 else "**not met**")
            lines.append(f"| {g} guards, {c} chicks | {ms(v)} | {'–' if grow is None else f'{grow:.2f}×'} | {verdict} |")
            prev = v
    lines += [
        "",
        "## Yardsticks",
        "",
        "| figure | median | yardstick | yardstick median | ratio |",
        "|---|---|---|---|---|",
        f"| frame with readback `BM_RenderLevelFrame` (2 cores) | {ms(readback)} | bare clear-and-present frame "
        f"| {ms(bare_frame)} | {ratio(readback, bare_frame)} |",
        f"| the ten cones' share of a frame (`BM_VisionCones10` − `BM_LevelFrameWithoutCones`) | {ms(cones_share)} "
        f"| the same rays as plain Bullet rays `BM_PlainBulletRays10Cones` | {ms(plain_rays)} "
        f"| {ratio(cones_share, plain_rays)} |",
        f"| event broadcast to one listener `BM_DispatchBroadcast/1` | {ms(dispatch)} | a `std::function` call "
        f"`BM_StdFunctionCall` | {ms(function)} | {ratio(dispatch, function)} |",
        f"| peak memory of the cold start | {game[1]:.0f} MB | a bare start that draws one triangle with one "
        f"shader `bench_bare_start --draw` | {bare_draw[1]:.0f} MB | {game[1] / bare_draw[1]:.2f}× |"
        if game and bare_draw else "| peak memory of the cold start | – | bare start drawing one triangle | – | |",
        f"| cold start | {game[0]:.3f} s | the same bare start drawing one triangle | {bare_draw[0]:.3f} s "
        f"| {game[0] / bare_draw[0]:.2f}× |" if game and bare_draw else "",
        f"| peak memory of the cold start | {game[1]:.0f} MB | a bare start asking the driver for what the first "
        f"frame asks (its programs, targets and pipeline states) `bench_bare_start --frame` "
        f"| {bare_frame_start[1]:.0f} MB | {game[1] / bare_frame_start[1]:.2f}× |" if game and bare_frame_start else "",
        "",
        "## Every benchmark",
        "",
        "| benchmark | wall | CPU | counters |",
        "|---|---|---|---|",
    ]
    for name in sorted(b):
        r, c, _, counters = b[name]
        shown = ", ".join(f"{k} {v:g}" for k, v in sorted(counters.items()))
        lines.append(f"| `{name}` | {ms(r)} | {ms(c)} | {shown} |")
    load_avg = os.getloadavg() if hasattr(os, "getloadavg") else (0, 0, 0)
    lines += [
        "",
        "## Machine",
        "",
        f"- CPU: {cpu}, {os.cpu_count()} logical cores, {mem} memory; benchmarks pinned to core {a.cores_one} "
        f"(rendering and the starts: {a.cores_two}, `LP_NUM_THREADS=2`)",
        f"- GL: {gl}",
        f"- system: {platform.system()} {platform.release()}; {compiler}",
        f"- load average when the report was written: {load_avg[0]:.1f} (1 min), {load_avg[1]:.1f} (5 min)",
        f"- commit {commit}, {datetime.datetime.now(datetime.timezone.utc).strftime('%Y-%m-%d %H:%M UTC')}",
        "",
    ]
    with open(a.output, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()

#!/bin/bash
# Regenerates the generated levels from the seeds and difficulties recorded in docs/levels.md
# ("## Generated levels"), writing their templates, LevelSO files, solutions and routes into
# assets/. Usage: scripts/generate_levels.sh [BUILD_DIR [FIRST [LAST]]]
# (default build/asan, every level of the table). Same binary, same seeds: the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
first=${2:-0}
last=${3:-100000}
tool="$build/tools/levels/hatchway-levels"
[ -x "$tool" ] || { echo "no $tool: build first" >&2; exit 2; }
# The table's rows: | 13 | level13 | 3 | 13 | route | ... (number, name, difficulty, seed, proved by).
# A level proved by its route is made again without the automatic solver, as it was made.
awk '/^## Generated levels/{on=1} on && /^\| [0-9]+ \|/{gsub(/ /,""); split($0,f,"|"); print f[2], f[3], f[4], f[5], f[6]}' docs/levels.md |
    while read -r number name difficulty seed by; do
        [ "$number" -ge "$first" ] && [ "$number" -le "$last" ] || continue
        auto=()
        [ "$by" = "route" ] && auto=(--no-auto)
        "$tool" generate --seed "$seed" --difficulty "$difficulty" --name "$name" --out assets --jobs "${JOBS:-4}" \
            "${auto[@]}" | grep -v '^  '
    done

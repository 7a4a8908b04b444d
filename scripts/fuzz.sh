#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while (default 20 s) on a copy
# of its seed corpus. Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
targets=(save_record_fuzz save_data_fuzz wav_fuzz)
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  corpus=$(mktemp -d)
  cp fuzz/corpus/"${t%_fuzz}"/* "$corpus"/
  echo "== $t for ${seconds}s"
  build/fuzz/fuzz/"$t" -max_total_time="$seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -4
done

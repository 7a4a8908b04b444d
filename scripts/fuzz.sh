#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while (default 20 s) on a copy
# of its seed corpus. Every target runs, also after one has crashed; each prints its runs, its
# coverage and its result. Crashing inputs are kept in fuzz/crashes/<target>/ (with the fuzzer's
# log), and the script exits 1 when any target crashed. As many targets run at once as there are
# cores. Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
targets=(save_record_fuzz save_data_fuzz content_fuzz scripted_input_fuzz program_options_fuzz wav_fuzz)
cmake --build --preset fuzz -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target "${targets[@]}"

# The value after `key` in the last line of `log` that has it ("cov: 123" -> 123), or "?".
last_value() {
  local v
  v=$(grep -oE "$2 [0-9]+" "$1" | tail -1 | awk '{print $NF}') || true
  echo "${v:-?}"
}

# Runs target $1 and writes its report (header, result line, on a crash the log's key lines) to $2;
# its exit status is the fuzzer's.
run_target() {
  local t=$1 report=$2
  local corpus crashes log status=0
  corpus=$(mktemp -d)
  cp fuzz/corpus/"${t%_fuzz}"/* "$corpus"/
  crashes=fuzz/crashes/$t
  mkdir -p "$crashes"
  log=$(mktemp)
  build/fuzz/fuzz/"$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -artifact_prefix="$crashes/" "$corpus" >"$log" 2>&1 || status=$?
  local runs cov ft corp result
  runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | awk '{print $NF}' | tail -1) || true
  cov=$(last_value "$log" 'cov:')
  ft=$(last_value "$log" 'ft:')
  corp=$(grep -oE 'corp: [0-9]+' "$log" | tail -1 | awk '{print $NF}') || true
  if [ "$status" -eq 0 ]; then result=ok; else result="CRASHED (exit $status)"; fi
  {
    echo "== $t for ${seconds}s"
    echo "   runs: ${runs:-?}  coverage: $cov edges, $ft features  corpus: ${corp:-?} inputs  result: $result"
    if [ "$status" -ne 0 ]; then
      cp "$log" "$crashes/fuzzer.log"
      grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error:)' "$log" | head -5 | sed 's/^/   /' || true
      grep -oE "Test unit written to .*" "$log" | sed 's/^/   /' || true
      echo "   full log: $crashes/fuzzer.log"
    fi
  } >"$report"
  rm -rf "$corpus" "$log"
  return "$status"
}

# One target per core at a time, so each still gets a whole core for its time; the reports are
# printed afterwards in the targets' order.
parallel=$(nproc)
reports=$(mktemp -d)
pids=()
for i in "${!targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_target "${targets[$i]}" "$reports/$i" &
  pids[$i]=$!
done
failed=()
for i in "${!targets[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  cat "$reports/$i"
  [ "$status" -eq 0 ] || failed+=("${targets[$i]}")
done
rm -rf "$reports"

if [ "${#failed[@]}" -ne 0 ]; then
  echo "fuzzing: ${#failed[@]} of ${#targets[@]} targets crashed: ${failed[*]} (inputs in fuzz/crashes/)"
  exit 1
fi
echo "fuzzing: all ${#targets[@]} targets ran ${seconds}s without a crash"

#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, folder build-fuzz) and runs each for
# SECONDS (default 60) on its seed corpus under tests/fuzz/corpus/<name>,
# collecting new inputs in build-fuzz/corpus/<name>. Prints the executions
# per target; exits non-zero when any target reports a crash (the input is
# kept in build-fuzz/crashes/<name>/).
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/tests/fuzz/*_fuzz.cpp; do
    n=$(basename "$f" _fuzz.cpp)
    targets+=("$n")
  done
fi
build=()
for t in "${targets[@]}"; do build+=("fuzz_$t"); done
bash "$here/scripts/build.sh" fuzz "${build[@]}" >/dev/null

status=0
for t in "${targets[@]}"; do
  work="$here/build-fuzz/corpus/$t"
  crashes="$here/build-fuzz/crashes/$t"
  mkdir -p "$work" "$crashes"
  log="$here/build-fuzz/fuzz-$t.log"
  if "$here/build-fuzz/bin/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
       -max_len=65536 -timeout=20 -artifact_prefix="$crashes/" "$work" "$here/tests/fuzz/corpus/$t" \
       >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$t: ${runs:-?} executions in ${seconds}s, no report"
  else
    echo "fuzz_$t: REPORT (see $log, input in $crashes)" >&2
    grep -E 'ERROR|SUMMARY|check failed' "$log" | head -5 >&2 || true
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Start-up of the desktop program with a full-market store (5,500 stocks,
# about 500 trading days, ending on the program's default last date, so
# nothing is fetched): `candora /rs` offscreen (start, frame, read the store,
# indicator pass, save, exit on the dry-run power-off) against
# `candora-cli load --source store` (the same read, pass and save without
# windows), run in turn; prints each run and the median of the A/B ratios.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build}/bin
runs=${2:-5}
home=$(mktemp -d /tmp/candora-startup-XXXXXX)
data=$home/velvasoft/candora/RC14
mkdir -p "$data"
. "$here/scripts/lib/sitesim.sh"
start_sitesim "$bin" --stocks 5500
trap 'kill $SITESIM_PID 2>/dev/null || true; rm -rf "$home"' EXIT
export CANDORA_POWER_DRY_RUN=1 QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$home
from=$(date -u -d '-700 days' +%Y/%m/%d)
echo "building the store: the simulated market from $from"
"$bin/candora-cli" --data "$data" load --source internet --from "$from" --threads 16 2>/dev/null | head -3

now() { date +%s.%N; }
ratios=()
for i in $(seq 1 "$runs"); do
  t0=$(now); "$bin/candora" /rs >/dev/null 2>&1; t1=$(now)
  "$bin/candora-cli" --data "$data" load --source store >/dev/null 2>&1; t2=$(now)
  a=$(awk -v x="$t0" -v y="$t1" 'BEGIN {print y - x}')
  b=$(awk -v x="$t1" -v y="$t2" 'BEGIN {print y - x}')
  r=$(awk -v x="$a" -v y="$b" 'BEGIN {print x / y}')
  ratios+=("$r")
  printf 'run %d: candora /rs %.2f s, candora-cli load --source store %.2f s, ratio %.2f\n' "$i" "$a" "$b" "$r"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{v[NR]=$1} END {printf "median ratio %.2f\n", v[int((NR+1)/2)]}'

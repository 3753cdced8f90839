#!/usr/bin/env bash
# Internet load of the whole simulated market (default 4,000 stocks, the
# default 118-day range) with 10 ms added to every answer, 16 threads: the
# load's own time, the part inside the downloader, and the rest.
#   bench/internet_load.sh [BUILD_DIR]
set -euo pipefail
bin=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}/bin
data=$(mktemp -d /tmp/candora-load-XXXXXX)
. "$(cd "$(dirname "$0")/.." && pwd)/scripts/lib/sitesim.sh"
start_sitesim "$bin" --stocks "${STOCKS:-4000}" --latency-ms 10
trap 'kill $SITESIM_PID 2>/dev/null || true; rm -rf "$data"' EXIT
export CANDORA_POWER_DRY_RUN=1
out=$("$bin/candora-cli" --data "$data" load --source internet --threads 16 2>/dev/null)
echo "$out"
total=$(echo "$out" | awk '/^seconds/ {print $2}')
net=$(echo "$out" | awk '/^internet/ {print $2}')
awk -v t="$total" -v n="$net" 'BEGIN { printf "outside the downloader: %.2f s (%.1f%% of %.2f s)\n", t - n, 100 * (t - n) / t, t }'

#!/usr/bin/env bash
# Internet load of the whole simulated market (default 4,000 stocks, the
# default 118-day range) with 10 ms added to every answer, 16 threads: the
# load's own time, the part inside the downloader, and the rest.
#   bench/internet_load.sh [BUILD_DIR]
set -euo pipefail
bin=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}/bin
data=$(mktemp -d /tmp/candora-load-XXXXXX)
log=$(mktemp)
"$bin/candora-sitesim" --port 0 --stocks "${STOCKS:-4000}" --latency-ms 10 >"$log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -rf "$data" "$log"' EXIT
url=""
for _ in $(seq 1 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$log" || true)
  [ -n "$url" ] && break
  sleep 0.1
done
export CANDORA_PRICE_HOST=$url CANDORA_POWER_DRY_RUN=1 no_proxy=127.0.0.1
out=$("$bin/candora-cli" --data "$data" load --source internet --threads 16 2>/dev/null)
echo "$out"
total=$(echo "$out" | awk '/^seconds/ {print $2}')
net=$(echo "$out" | awk '/^internet/ {print $2}')
awk -v t="$total" -v n="$net" 'BEGIN { printf "outside the downloader: %.2f s (%.1f%% of %.2f s)\n", t - n, 100 * (t - n) / t, t }'

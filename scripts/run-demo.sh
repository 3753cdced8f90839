#!/usr/bin/env bash
# The main job on the bundled simulated finance site: installs what is
# missing, builds candora, starts candora-sitesim on a free loopback port,
# loads the whole simulated market for the default range into a demo data
# folder with candora-cli, saves it, and prints the summary.
#   scripts/run-demo.sh [DEMO_DATA_FOLDER]   (default: ./demo-data)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
demo=${1:-$here/demo-data}
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" plain >/dev/null
bin=$here/build/bin
export CANDORA_POWER_DRY_RUN=1
mkdir -p "$demo"

log=$(mktemp)
"$bin/candora-sitesim" --port 0 --stocks "${DEMO_STOCKS:-4000}" >"$log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 1 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$log" || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "candora-sitesim did not start" >&2; cat "$log" >&2; exit 1; }
echo "simulated finance site at $url"
export CANDORA_PRICE_HOST=$url CANDORA_RANKING_HOST=$url CANDORA_PROFILE_HOST=$url
export no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost

# First run: the whole market from the site. Later runs: the stored range
# plus whatever days the site has beyond it.
"$bin/candora-cli" --data "$demo" load --threads 16 --statements
echo
"$bin/candora-cli" --data "$demo" info
echo
echo "first rows of stock 1301:"
"$bin/candora-cli" --data "$demo" series 1301 | head -5

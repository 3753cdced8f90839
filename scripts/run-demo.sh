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

. "$here/scripts/lib/sitesim.sh"
start_sitesim "$bin" --stocks "${DEMO_STOCKS:-4000}"
trap 'kill $SITESIM_PID 2>/dev/null || true' EXIT
echo "simulated finance site at $SITESIM_URL"

# First run: the whole market from the site. Later runs: the stored range
# plus whatever days the site has beyond it.
"$bin/candora-cli" --data "$demo" load --threads 16 --statements
echo
"$bin/candora-cli" --data "$demo" info
echo
echo "first rows of stock 1301:"
"$bin/candora-cli" --data "$demo" series 1301 | head -5

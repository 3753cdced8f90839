#!/usr/bin/env bash
# The main job on the bundled simulated finance site: installs what is
# missing, builds candora, starts candora-sitesim on a free loopback port,
# loads the whole simulated market for the default range into a demo data
# folder with candora-cli, saves it, and prints the summary. With a display
# (DISPLAY or WAYLAND_DISPLAY set) it then starts the program candora on the
# same data folder and site; CANDORA_DEMO_GUI=0 skips that.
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
# sed reads the whole series, so no pipe is closed early under pipefail.
"$bin/candora-cli" --data "$demo" series 1301 | sed -n '1,5p'

if [ "${CANDORA_DEMO_GUI:-1}" != 0 ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The program keeps its data under XDG_DATA_HOME/velvasoft/candora/RC14:
  # point it at the demo folder through a private data home.
  home=$(mktemp -d)
  mkdir -p "$home/velvasoft/candora"
  ln -s "$(cd "$demo" && pwd)" "$home/velvasoft/candora/RC14"
  echo
  echo "starting candora on $demo (ファイル → 読み込み loads the stored market)"
  XDG_DATA_HOME=$home "$bin/candora" || true
  rm -rf "$home"
fi

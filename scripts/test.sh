#!/usr/bin/env bash
# Installs what is missing, builds candora and runs every test, then the core
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
export CANDORA_POWER_DRY_RUN=1 QT_QPA_PLATFORM=offscreen
export XDG_DATA_HOME=$(mktemp -d /tmp/candora-xdg-XXXXXX)
trap 'rm -rf "$XDG_DATA_HOME"' EXIT

bash "$here/scripts/build.sh" plain
(cd "$here/build" && ctest --output-on-failure -j 2)

bash "$here/scripts/build.sh" asan
(cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j 2)

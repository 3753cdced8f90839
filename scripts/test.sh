#!/usr/bin/env bash
# Installs what is missing, builds candora and runs every test, then the
# core's tests again under AddressSanitizer + UndefinedBehaviorSanitizer
# (every test with CANDORA_ASAN_ALL=1), and the
# threaded parts (indicator pass, downloader, plug-in hooks) under
# ThreadSanitizer, then each fuzz target for a few seconds (clang build in
# build-fuzz) so that they keep building and their seeds keep passing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
export CANDORA_POWER_DRY_RUN=1 QT_QPA_PLATFORM=offscreen
export XDG_DATA_HOME=$(mktemp -d /tmp/candora-xdg-XXXXXX)
trap 'rm -rf "$XDG_DATA_HOME"' EXIT

bash "$here/scripts/build.sh" plain
(cd "$here/build" && ctest --output-on-failure -j 2)

bash "$here/scripts/build.sh" tsan test_platform test_store test_analysis test_net test_plugin test_session candora-sitesim cloudline proxyline
for t in test_platform test_store test_analysis test_net test_plugin test_session; do
  TSAN_OPTIONS="halt_on_error=1 suppressions=$here/tests/tsan.supp" "$here/build-tsan/bin/$t" --gtest_brief=1
done

# The core's tests under ASan+UBSan; CANDORA_ASAN_ALL=1 adds the windows'
# and the chart's (they pass too, but their build doubles this stage).
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$here/tests/lsan.supp
if [ "${CANDORA_ASAN_ALL:-0}" = 1 ]; then
  bash "$here/scripts/build.sh" asan
  (cd "$here/build-asan" && ctest --output-on-failure -j 2)
else
  core=(test_platform test_store test_analysis test_net test_plugin test_session test_lists test_cli)
  bash "$here/scripts/build.sh" asan "${core[@]}" candora-sitesim
  for t in "${core[@]}"; do "$here/build-asan/bin/$t" --gtest_brief=1; done
fi

bash "$here/scripts/fuzz.sh" 5

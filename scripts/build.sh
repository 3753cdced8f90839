#!/usr/bin/env bash
# Configures and builds one flavour of candora.
#   scripts/build.sh [plain|asan|tsan] [targets...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-plain}; shift || true
case "$flavour" in
  plain) dir=build; opts=() ;;
  asan)  dir=build-asan; opts=(-DCANDORA_ASAN=ON -DCANDORA_BENCH=OFF) ;;
  tsan)  dir=build-tsan; opts=(-DCANDORA_TSAN=ON -DCANDORA_BENCH=OFF) ;;
  *) echo "unknown flavour $flavour" >&2; exit 2 ;;
esac
cmake -S "$here" -B "$here/$dir" -G Ninja "${opts[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$here/$dir" -j "$(nproc)" --target "$@"
else
  cmake --build "$here/$dir" -j "$(nproc)"
fi
echo "$here/$dir"

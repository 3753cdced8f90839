#!/usr/bin/env bash
# Configures and builds one flavour of candora.
#   scripts/build.sh [plain|asan|tsan|fuzz] [targets...]
# fuzz: the libFuzzer targets, built with clang in build-fuzz.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-plain}; shift || true
case "$flavour" in
  plain) dir=build; opts=() ;;
  asan)  dir=build-asan; opts=(-DCANDORA_ASAN=ON -DCANDORA_BENCH=OFF) ;;
  tsan)  dir=build-tsan; opts=(-DCANDORA_TSAN=ON -DCANDORA_BENCH=OFF) ;;
  fuzz)  dir=build-fuzz; opts=(-DCANDORA_FUZZ=ON -DCANDORA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
                               -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown flavour $flavour" >&2; exit 2 ;;
esac
cmake -S "$here" -B "$here/$dir" -G Ninja "${opts[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$here/$dir" -j "$(nproc)" --target "$@"
else
  cmake --build "$here/$dir" -j "$(nproc)"
fi
echo "$here/$dir"

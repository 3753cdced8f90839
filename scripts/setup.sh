#!/usr/bin/env bash
# Installs every Debian package that candora's build, tests and demo need.
# Idempotent and non-interactive: packages already present are skipped.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-svg-dev libcurl4-openssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
      fonts-noto-cjk clang)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

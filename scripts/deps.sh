#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are there.
set -euo pipefail
packages=(cmake ninja-build g++ ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev zlib1g-dev libjpeg-dev libpng-dev wamerican qt6-base-dev fonts-dejavu-core
          libicu-dev diatheke libsword-utils sword-text-kjv sword-dict-strongs-greek sword-dict-strongs-hebrew
          sword-comm-scofield sword-comm-tdavid)
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-dev); fi
# SWORD's library is a benchmark peer only (bench_refs_lists), never used by the product.
if [ "${1:-}" = "--bench" ]; then packages+=(libsword-dev); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Configures and builds everything into build/ (or $VELDARO_BUILD_DIR).
# VELDARO_JOBS sets how many jobs run at once (default: one per processor).
# VELDARO_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELDARO_BUILD_DIR:-build}
# ccache finds earlier compilations of the same sources from any checkout folder.
export CCACHE_BASEDIR="$PWD"
# With debug information ccache would also hash the checkout folder; the compiled objects
# differ only in the folder their debug information names.
export CCACHE_NOHASHDIR=1
sanitize=OFF
[ "${VELDARO_SANITIZE:-0}" = "1" ] && sanitize=ON
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDARO_SANITIZE=$sanitize "$@"
cmake --build "$build" -j"${VELDARO_JOBS:-$(nproc)}"

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
ctest --test-dir "${VELDARO_BUILD_DIR:-build}" --output-on-failure -j"${VELDARO_JOBS:-$(nproc)}" --timeout 600

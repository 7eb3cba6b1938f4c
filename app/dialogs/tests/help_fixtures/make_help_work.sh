#!/usr/bin/env bash
# Makes the fixture help work from its readable source into a folder:
#   bash make_help_work.sh BUILD_DIR OUT_DIR
# FixtureHelp.KTX beside this script is compiled by the project's compiler
# (BUILD_DIR/bin/compile_work, over an installation of its own that BUILD_DIR/bin/vldr_setup sets
# up in OUT_DIR/compile_root) into OUT_DIR/FixtureHelp.KDR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
out=$2
mkdir -p "$out"
cp "$here/FixtureHelp.KTX" "$out/"
source "$(dirname "$0")/../../../../scripts/own-programs.sh"
own_compiler "$out/compile_root" "$build"
"$compile_work" "$out/FixtureHelp"
rm -rf "$out/FixtureHelp.KTX" "$out/compile_root"

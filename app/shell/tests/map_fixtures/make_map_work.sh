#!/usr/bin/env bash
# Makes the sample map and photo works into a folder:
#   bash make_map_work.sh BUILD_DIR OUT_DIR
# scripts/make-map-fixtures.sh draws the pictures and writes the sources into OUT_DIR; the
# project's compiler (BUILD_DIR/bin/compile_work, over an installation of its own that
# BUILD_DIR/bin/vldr_setup sets up in OUT_DIR/compile_root) makes HolyLandMaps.KDR,
# HolyLandMoreMaps.KDR and HolyLandPhotos.KDR of them. places.txt stays beside them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
out=$2
bash "$here/../../../../scripts/make-map-fixtures.sh" "$out"
source "$here/../../../../scripts/own-programs.sh"
own_compiler "$out/compile_root" "$build"
(cd "$out" && "$compile_work" "$out/HolyLandMaps" && "$compile_work" "$out/HolyLandMoreMaps" &&
  "$compile_work" "$out/HolyLandPhotos")
rm -rf "$out/compile_root"

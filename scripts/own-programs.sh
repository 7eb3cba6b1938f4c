# Sourced by test scripts: programs of the build with a settings store of their own.
#
# own_programs DIR BUILD PROGRAM...
#   puts the build's programs named (paths below BUILD: bin/compile_work, tests/engine_probe)
#   into DIR under the same names, hard links where the file system allows, else copies, with
#   DIR/lib and DIR/data linked to the build's. A program's settings store is VAK.DAT in the
#   parent of its folder, so these use DIR/VAK.DAT, never BUILD/VAK.DAT (the store of the
#   programs that scripts/run.sh and a person start from the build).
own_programs() {
  local dir=$1 build=$2 program
  shift 2
  mkdir -p "$dir"
  for program in "$@"; do
    mkdir -p "$dir/$(dirname "$program")"
    ln -f "$build/$program" "$dir/$program" 2>/dev/null || cp -p "$build/$program" "$dir/$program"
  done
  [ -e "$dir/lib" ] || ln -s "$build/lib" "$dir/lib"
  [ -e "$dir/data" ] || ln -s "$build/data" "$dir/data"
}

# own_compiler ROOT BUILD
#   an installation of its own for compiling works: LARKMOOR_ROOT set to ROOT (exported), the
#   build's vldr_setup and compile_work in ROOT/programs (own_programs) and the settings that
#   vldr_setup writes there; sets compile_work to the compiler's path.
own_compiler() {
  export LARKMOOR_ROOT=$1
  mkdir -p "$1"
  own_programs "$1/programs" "$2" bin/vldr_setup bin/compile_work
  "$1/programs/bin/vldr_setup" >/dev/null
  compile_work=$1/programs/bin/compile_work
}

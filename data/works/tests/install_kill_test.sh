#!/usr/bin/env bash
# The install of a static work and its index, killed at random moments: afterwards the engine
# shows the old work or the new one, never a mix. Over an installation of its own (the shipped
# works fixture's programs and settings, a works folder below a fresh LARKMOOR_ROOT), two
# generations of one work named Notes are installed in turn by scripts/install-work.sh: the old
# is the shipped Scofield commentary with its index, the new the Treasury of David with its index.
# Each round installs one generation over whatever the last round left and kills the install
# (SIGKILL to its process group) after a random delay spread over an install's duration; then
#   - Notes.KSR and Notes.KIX each equal one generation's file;
#   - a search through the engine's start (by the short name of the work in place, as a program
#     opens it, with the index found beside the work) answers as that whole generation does;
#   - the engine uses an index only beside the work it was built from: a mixed pair is listed
#     as "static", not "static with index".
# Finally an install that is not killed leaves the new pair, used with its index.
#   bash data/works/tests/install_kill_test.sh BUILD [ROUNDS]
# ROUNDS defaults to 60 (VELDARO_KILL_ROUNDS overrides). Prints "N passed, M failed".
set -uo pipefail
build=$(cd "$1" && pwd)
rounds=${VELDARO_KILL_ROUNDS:-${2:-60}}
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
probe=$build/shipped/tests/engine_probe
shipped=$build/shipped_root/c/Larkmoor/Works
for f in "$probe" "$shipped/Scofield.KSR" "$shipped/Scofield.KIX" "$shipped/TDavid.KSR" "$shipped/TDavid.KIX" \
  "$shipped/Settings.KDR"; do
  [ -e "$f" ] || { echo "install_kill_test: missing $f (run the shipped_works_setup test first)" >&2; exit 2; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export LARKMOOR_ROOT=$root
works=$root/c/Larkmoor/Works
mkdir -p "$works" "$root/old" "$root/new"
# The settings work and the study notes, without which the engine does not start.
cp "$shipped/Settings.KDR" "$shipped/Veldrin.KSR" "$shipped/Veldrin.KIX" "$works/"
for kind in KSR KIX; do
  cp "$shipped/Scofield.$kind" "$root/old/Notes.$kind"
  cp "$shipped/TDavid.$kind" "$root/new/Notes.$kind"
done

passed=0
failed=0
fail() {
  echo "FAIL round $1: $2" >&2
  failed=$((failed + 1))
}
# The generation a file is: old, new or other.
generation() {
  if cmp -s "$1" "$root/old/$(basename "$1")"; then echo old
  elif cmp -s "$1" "$root/new/$(basename "$1")"; then echo new
  else echo other; fi
}
install() { bash "$source_dir/scripts/install-work.sh" "$works" "$root/$1/Notes.KIX" "$root/$1/Notes.KSR"; }
query='"the Lord"'
# A search by the work's short name (Scofield's or the Treasury's), as a program opens it.
short_name() { if [ "$1" = old ]; then echo Scofield; else echo TDavid; fi; }
search() { "$probe" search "$(short_name "$1")" "$query" 2>/dev/null; }
storage() { "$probe" list 2>/dev/null | awk -F'\t' '$2 ~ /^(Scofield|TDavid)$/ { print $6 }'; }

# What each generation answers when installed whole.
for g in old new; do
  install "$g" || { echo "install_kill_test: the install of $g failed" >&2; exit 2; }
  search "$g" >"$root/$g.search" || { echo "install_kill_test: the search over $g failed" >&2; exit 2; }
  [ "$(storage)" = "static with index" ] || { echo "install_kill_test: $g is not used with its index" >&2; exit 2; }
done
cmp -s "$root/old.search" "$root/new.search" && { echo "install_kill_test: both works answer alike" >&2; exit 2; }
# An install's duration, in milliseconds: the kills are spread over it.
install old
start=$(date +%s%N)
install new
duration=$(( ($(date +%s%N) - start) / 1000000 + 1 ))

RANDOM=3217
mixed=0
for ((round = 1; round <= rounds; ++round)); do
  target=old
  [ $((RANDOM % 2)) -eq 0 ] && target=new
  delay_us=$(( (RANDOM * 32768 + RANDOM) % (duration * 1000) ))
  setsid bash "$source_dir/scripts/install-work.sh" "$works" "$root/$target/Notes.KIX" "$root/$target/Notes.KSR" \
    >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  ksr=$(generation "$works/Notes.KSR")
  kix=$(generation "$works/Notes.KIX")
  if [ "$ksr" = other ] || [ "$kix" = other ]; then
    fail "$round" "the files are neither generation (work $ksr, index $kix)"
    continue
  fi
  answer=$(search "$ksr")
  if [ "$answer" != "$(cat "$root/$ksr.search")" ]; then
    fail "$round" "the search does not answer as the $ksr work"
    continue
  fi
  used=$(storage)
  if [ "$ksr" = "$kix" ] && [ "$used" != "static with index" ]; then
    fail "$round" "the $ksr pair is listed as '$used'"
    continue
  fi
  if [ "$ksr" != "$kix" ]; then
    mixed=$((mixed + 1))
    if [ "$used" != "static" ]; then
      fail "$round" "the $ksr work beside the $kix index is listed as '$used'"
      continue
    fi
  fi
  passed=$((passed + 1))
done
# The next install completes whatever a kill left.
install new
if [ "$(generation "$works/Notes.KSR")$(generation "$works/Notes.KIX")" = newnew ] && [ "$(storage)" = "static with index" ] &&
  [ "$(search new)" = "$(cat "$root/new.search")" ]; then
  passed=$((passed + 1))
else
  fail final "an install after the kills does not leave the new pair in use"
fi
echo "$rounds kills over installs of about ${duration} ms; $mixed left the work and its index of different generations"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# The install of a static work and its index, killed at random moments: after the next engine
# start the pair is wholly the old one or wholly the new one, and nothing of the install is left.
# Over an installation of its own (the shipped works fixture's programs and settings, a works
# folder below a fresh LARKMOOR_ROOT), two generations of one work named Notes are installed in
# turn by scripts/install-work.sh: the old is the shipped Scofield commentary with its index, the
# new the Treasury of David with its index. Each round installs one generation over whatever the
# last round left and kills the install (SIGKILL to its process group) after a random delay
# spread over an install's duration; then an engine start (engine_probe list) completes or clears
# what the kill left, and
#   - Notes.KSR and Notes.KIX are both the old generation's files or both the new one's;
#   - the work renders as that generation and a search through the engine's start (by the short
#     name of the work in place, as a program opens it) answers as it does with its index;
#   - no copy (.part) and no install record (.install) is left in the folder.
# Then the install script's own completion of a killed install's record, and an install that is
# not killed, leave the new pair in use; a file that is no work file of the system's own is refused.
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
cp "$shipped/Settings.KDR" "$shipped/Veldrin.KDR" "$works/"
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
range='Ps 2'
# A search by the work's short name (Scofield's or the Treasury's), as a program opens it.
short_name() { if [ "$1" = old ]; then echo Scofield; else echo TDavid; fi; }
search() { "$probe" search "$(short_name "$1")" "$query" 2>/dev/null; }
render() { "$probe" render "$works/Notes.KSR" "$range" --plain 2>/dev/null; }
storage() { "$probe" list 2>/dev/null | awk -F'\t' '$2 ~ /^(Scofield|TDavid)$/ { print $6 }'; }
# What the install left in the folder: copies and records.
leftovers() { (cd "$works" && find . -maxdepth 1 \( -iname '*.part' -o -iname '*.install' \) -printf '%f ' | sort); }
# Whether the folder holds one whole generation, read as that generation (round, generation).
check_whole() {
  local ksr kix
  ksr=$(generation "$works/Notes.KSR")
  kix=$(generation "$works/Notes.KIX")
  if [ "$ksr" = other ] || [ "$ksr" != "$kix" ]; then
    fail "$1" "the work is $ksr, its index $kix"
  elif [ -n "$2" ] && [ "$ksr" != "$2" ]; then
    fail "$1" "the pair is $ksr, not $2"
  elif [ "$(storage)" != "static with index" ]; then
    fail "$1" "the $ksr pair is listed as '$(storage)'"
  elif [ "$(render)" != "$(cat "$root/$ksr.render")" ]; then
    fail "$1" "the work does not render as the $ksr work"
  elif [ "$(search "$ksr")" != "$(cat "$root/$ksr.search")" ]; then
    fail "$1" "the search does not answer as the $ksr work with its index"
  elif [ -n "$(leftovers)" ]; then
    fail "$1" "the install left $(leftovers)"
  else
    passed=$((passed + 1))
  fi
}

# What each generation answers when installed whole.
for g in old new; do
  install "$g" || { echo "install_kill_test: the install of $g failed" >&2; exit 2; }
  search "$g" >"$root/$g.search" || { echo "install_kill_test: the search over $g failed" >&2; exit 2; }
  render >"$root/$g.render" || { echo "install_kill_test: $g does not render $range" >&2; exit 2; }
  [ "$(storage)" = "static with index" ] || { echo "install_kill_test: $g is not used with its index" >&2; exit 2; }
done
cmp -s "$root/old.search" "$root/new.search" && { echo "install_kill_test: both works answer alike" >&2; exit 2; }
cmp -s "$root/old.render" "$root/new.render" && { echo "install_kill_test: both works render alike" >&2; exit 2; }
# An install's duration, in milliseconds: the kills are spread over it.
install old
start=$(date +%s%N)
install new
duration=$(( ($(date +%s%N) - start) / 1000000 + 1 ))

RANDOM=3217
recorded=0
halfway=0
copies=0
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
  # What the kill left for the start: a record to complete (the pair perhaps half renamed), or
  # copies without one.
  if [ -e "$works/Notes.install" ]; then
    recorded=$((recorded + 1))
    [ "$(generation "$works/Notes.KSR")" != "$(generation "$works/Notes.KIX")" ] && halfway=$((halfway + 1))
  elif [ -n "$(leftovers)" ]; then
    copies=$((copies + 1))
  fi
  "$probe" list >/dev/null 2>&1 || { fail "$round" "the engine does not start"; continue; }
  check_whole "$round" ""
done

# The install script completes a killed install's record itself: the old pair installed, then a
# record of the new one with its index already renamed and the work still a copy.
install old
cp "$root/new/Notes.KIX" "$works/Notes.KIX"
cp "$root/new/Notes.KSR" "$works/Notes.KSR.part"
printf 'Veldaro install 1\nNotes.KIX\nNotes.KSR\nend 2\n' >"$works/Notes.install"
bash "$source_dir/scripts/install-work.sh" "$works" "$works/Veldrin.KDR" || fail completion "the install failed"
if [ "$(generation "$works/Notes.KSR") $(generation "$works/Notes.KIX") $(leftovers)" != "new new " ]; then
  fail completion "the install script left the work $(generation "$works/Notes.KSR"), its index" \
    "$(generation "$works/Notes.KIX"), and $(leftovers)"
fi
check_whole completion new
# An install that is not killed leaves the new pair.
install old
install new
check_whole final new
# What is no work file of the system's own is refused (status 1) and nothing is written: every
# name the script lists in a record is one each start reads in a complete record.
for name in Notes.txt .Notes.KSR 'Back\slash.KSR' Notes.ABL Notes.KSR.part; do
  printf 'old' >"$root/$name"
  bash "$source_dir/scripts/install-work.sh" "$works" "$root/$name" 2>/dev/null
  status=$?
  if [ "$status" -ne 1 ] || [ -e "$works/$name" ] || [ -n "$(leftovers)" ]; then
    fail "refusal" "$name: status $status, $(ls "$works" | tr '\n' ' ')"
  else
    passed=$((passed + 1))
  fi
done
echo "$rounds kills over installs of about ${duration} ms: $recorded left a record for the start to complete" \
  "($halfway of them with the pair half renamed), $copies copies without a record"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/bin/bash
# The navigation panel's Commentary box, typed into in the running kavrel (tabbed arrangement) on
# an X server of the test's own, over an installation with the KJV and a fixture notes work of the
# user's whose notes are Romans 8:18-39, Romans 8:23 and Romans 9:1. The panel's state is read from
# its dump (VELDARO_NAVIGATION_DUMP), the panes from theirs (VELDARO_PANE_DUMP). A start-up macro
# opens the KJV (the stage); then, by the reader's hand, the Commentary sub-panel is opened with a
# click and references are typed into its box:
#   - a verse that a note covers counts as text there, also when the note begins before the verse
#     and another note begins between them (Romans 8:28 under Romans 8:18-39): the notes work's
#     caption carries no star; a verse no note covers (Romans 8:17) is starred. The user's own notes
#     can always be opened, so Go is enabled for every valid verse;
#   - Return at Romans 8:28 opens the notes at the note that covers the verse.
# Pictures: build/tests/reader_road/commentary_box_*.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
mkdir -p "$dir/fixture"
printf '%s\r\n' '#SET_FULL_NAME: Fixture Notes' '#SET_SHORT_NAME: FNotes' \
  '#BEGIN_VERSE_COMMENTARY: Romans 8:18-39' 'The glory which shall be revealed.' \
  '#BEGIN_VERSE_COMMENTARY: Romans 8:23' 'The firstfruits of the Spirit.' \
  '#BEGIN_VERSE_COMMENTARY: Romans 9:1' 'I say the truth in Christ.' >"$dir/fixture/FNotes.KTX"
kavrel_compile "$dir/fixture/FNotes"
cp "$dir/fixture/FNotes.KDR" "$dir/works/"
kavrel_register "$dir" "$build"
kavrel_x_server "$dir" 1024x768x24
shots=$build/tests/reader_road
mkdir -p "$shots"
panes=$dir/panes.txt
dump=$dir/navigation.txt
fail=0
source "$(dirname "$0")/kavrel_navigation_dump.sh"

# Waits (at most 60 s) until the command succeeds.
until_true() {
  for _ in $(seq 1 600); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
shot() { import -window root "$shots/commentary_box_$1.png" || fail=1; }
# The caption of the fixture's radio button in the Commentary work list.
fixture_caption() { line work_list | tr '|' '\n' | grep "Fixture Notes" || true; }

printf '%s\n' "@ the start @" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$dir/run/stage.mac"
cd "$dir/run"
QT_QPA_PLATFORM=xcb VELDARO_PANE_DUMP=$panes VELDARO_NAVIGATION_DUMP=$dump \
  dbus-run-session -- "$dir/bin/kavrel" @stage.mac >>"$dir/out.txt" 2>&1 &
kavrel_pid=$!
kavrel_main_window || { echo "kavrel's window was not found"; cat "$dir/out.txt"; exit 1; }
until_true '[ -s "$panes" ] && [ -s "$dump" ]' || { echo "no pane came up"; cat "$dir/out.txt"; exit 1; }

index=$(awk -F'|' '$1 == "items" { for (i = 2; i <= NF; ++i) if ($i == "Commentary") print i - 2 }' "$dump")
[ "$(field expanded)" = "$index" ] || click_in "$(item "$index")"
wait_for expanded "$index" || exit 1
until_true '[ -n "$(fixture_caption)" ]' || { echo "the Commentary list lacks the fixture: $(line work_list)"; exit 1; }

# typed|the caption's first character|Go enabled
cases=("rom 8:28| |1" "rom 8:17|*|1" "rom 8:23| |1" "rom 9:1| |1" "rom 9:2|*|1")
for case in "${cases[@]}"; do
  IFS='|' read -r typed mark go <<<"$case"
  type_into_edit "$typed" || true
  wait_for commentary_text "$typed" || true
  until_true '[ "$(fixture_caption | cut -c1)" = "$mark" ]' ||
    { echo "at $typed the fixture's caption is '$(fixture_caption)', not marked '$mark'"; fail=1; }
  read -r _ _ _ _ enabled <<<"$(field go_button)"
  [ "$enabled" = "$go" ] || { echo "at $typed Go is '$enabled', not '$go'"; fail=1; }
  shot "${typed//[ :]/_}"
done

# Return at Romans 8:28 opens the notes at the note that covers it.
type_into_edit "rom 8:28" || true
wait_for commentary_text "rom 8:28" || true
xdotool key Return
opened() { grep "^pane|Commentary Pane|FNotes|" "$panes" | tail -1 || true; }
until_true '[ "$(cut -d"|" -f5 <<<"$(opened)")" = "Romans 8:18-39" ]' ||
  { echo "Return at rom 8:28 opened '$(opened)'"; fail=1; }
shot opened

if [ "$fail" != 0 ]; then
  cat "$dump" "$panes" 2>/dev/null || true
  exit 1
fi
echo "pictures in $shots/commentary_box_*.png"

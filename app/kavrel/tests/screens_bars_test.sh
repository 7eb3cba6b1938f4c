#!/bin/bash
# The main window as a reader meets it, in the real kavrel on an X server of the test's own over
# an installation of its own with the KJV: in the classic arrangement (/CLASSIC) and the tabbed
# one, at 1280x900 and 800x600 without a window manager and at 1280x900 under openbox where it
# is installed. A start-up macro opens John 3:16 (the stage); then the screen shows the Bible
# window's reference bar (the key box of its template) inside the main window, the navigation
# toolbar that holds it, and the document window within reach (inside the main window, or the classic area shows the scroll bar
# that reaches it); "Romans 8:28" typed into the reference bar with Enter moves the window there.
# Pictures of the main window: tests/screens/screens_{classic,tabbed}_{1280x900,800x600}[_openbox].png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX
printf '%s\n' "@ open @" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$dir/run/open.mac"

# The document window (X Y W H) lies in the classic area's viewport, or the area shows the
# scroll bar that reaches the part outside (the area's line: V X Y W H, its scroll bars H V).
reachable() {
  local x y w h ax ay aw ah horizontal vertical
  read -r x y w h <<<"$1"
  read -r _ ax ay aw ah horizontal vertical <<<"$2"
  { { [ "$x" -ge "$ax" ] && [ $((x + w)) -le $((ax + aw)) ]; } || [ "$horizontal" = 1 ]; } &&
    { { [ "$y" -ge "$ay" ] && [ $((y + h)) -le $((ay + ah)) ]; } || [ "$vertical" = 1 ]; }
}

scenario() {
  local arrangement=$1 size=$2 manager=${3:-} name main bar toolbar document area=""
  name="screens_${arrangement}_${size}${manager:+_$manager}"
  screens_x "$size" "$manager"
  local arguments=("@open.mac")
  [ "$arrangement" = classic ] && arguments+=(/CLASSIC)
  screens_start "${arguments[@]}"
  wait_shown document_window '1 *"John 3'* || true
  wait_shown reference_bar '1 *' || true
  wait_settled
  main=$(rect main)
  bar=$(rect reference_bar)
  toolbar=$(shown "local_toolbar 1" | awk '{ print $2, $3, $4, $5 }')
  document=$(shown document_window)
  picture "$name"
  if [ "$(shown reference_bar | awk '{ print $1 }')" != 1 ] || ! inside "$bar" "$main"; then
    echo "$name: the reference bar ($(shown reference_bar)) is not shown inside the main window ($main)"
    fail=1
  fi
  case "$(shown 'local_toolbar 1')" in
    "1 "*) inside "$toolbar" "$main" || { echo "$name: the navigation toolbar lies outside the main window"; fail=1; } ;;
    *) echo "$name: the navigation toolbar is not shown: $(shown 'local_toolbar 1')"; fail=1 ;;
  esac
  if [ "$arrangement" = classic ]; then
    area=$(shown scroll_area)
    reachable "$(awk '{ print $2, $3, $4, $5 }' <<<"$document")" "$area" ||
      { echo "$name: the document window ($document) is out of reach in the area ($area)"; fail=1; }
  else
    inside "$(awk '{ print $2, $3, $4, $5 }' <<<"$document")" "$main" ||
      { echo "$name: the document window ($document) lies outside the main window ($main)"; fail=1; }
  fi
  # The reader's road: a reference typed into the box and Enter.
  if [ "$(shown reference_bar | awk '{ print $1 }')" = 1 ]; then
    # The X server hands the program the keys after the click.
    click "$bar"
    xdotool key ctrl+a
    xdotool type --delay 40 "Romans 8:28"
    xdotool key Return
    if [ "$arrangement" = classic ]; then
      wait_shown document_window '1 *"Romans 8'* || echo "$name: the window did not move to the typed reference"
    else
      wait_shown tab '0\* "Romans 8'* || echo "$name: the tab did not move to the typed reference"
    fi
  fi
  screens_quit
}

for arrangement in classic tabbed; do
  for size in 1280x900 800x600; do scenario "$arrangement" "$size"; done
  if command -v openbox >/dev/null; then scenario "$arrangement" 1280x900 openbox; fi
done

if [ "$fail" != 0 ]; then tail -40 "$log" 2>/dev/null || true; exit 1; fi
echo "pictures in $screens/screens_*.png"

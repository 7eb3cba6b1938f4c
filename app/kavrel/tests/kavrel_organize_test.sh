#!/bin/bash
# Organize Reference Works and the download lookup in the real kavrel (tabbed interface) over an
# installation of the test's own (the KJV and Scofield); pictures in build/tests/organize/.
#   organize  on a virtual X server, driven with xdotool: in the outline Scofield is cut from the
#             commentaries (Ctrl+X, the question answered Yes), a new sub-category is made there
#             (Insert, typed, Return), Scofield pasted into it (Ctrl+V), the sub-category renamed
#             to "Study Helps" through its property dialog (the Menu key, the popup's last item,
#             the name typed, Return) and the dialog closed (Return); the program is then killed.
#   restart   the next start (offscreen) files Scofield under "Study Helps" in the commentaries:
#             the File > Bookshelf menu (pictured held open) and the category's bookshelf list.
#   restore   on the X server, Scofield selected under "Study Helps" (its category, then the
#             sub-category typed, then its first item) and Restore pressed (Alt+R): Close writes
#             Scofield back in the commentaries by its own start-up records, "Study Helps" empty.
#   drag      on the X server, with the mouse: Scofield (now beside "Study Helps") is pressed where
#             the dialog logged it, moved in steps onto "Study Helps" and let go there; Close
#             writes Scofield as the first item of "Study Helps", and the next start (offscreen)
#             files it there in the bookshelf again.
#   panel     on the X server, the navigation panel's commentary item lists Scofield.
#   download  command 270 against a local "python3 -m http.server" named by the "Exchange Address"
#             setting: the store address of the served document goes to the desktop's opener (a
#             stand-in "xdg-open" on the path writes what it was given); a document of garbage
#             gives message 1532, and a server that is not there message 1531; without the
#             network module (missing, no library, no entry point) message 1531 with the reason
#             in the log.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX
kavrel_register "$dir" "$build"
log=$dir/root/windows/MESSAGES.LOG
pictures=$build/tests/organize
mkdir -p "$pictures"
rm -f "$pictures"/*.png
fail=0
kavrel_x_server "$dir" 1024x768x24

# Ends the run's kavrel (the program of this installation, however it was started) and waits
# until it is gone, so that the next start does not find its instance lock.
stop_kavrel() {
  local program
  for program in $(pgrep -f "^$dir/bin/kavrel" || true); do kill "$program" 2>/dev/null || true; done
  for _ in $(seq 300); do pgrep -f "^$dir/bin/kavrel" >/dev/null || break; sleep 0.1; done
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
}

# ---- organize ----
printf '%s\n' "@ organize @" "EXECUTE SCRIPT_ORGANIZE_RW" > "$dir/run/organize.mac"
rm -f "$log"
# Where the keyboard is and what the dialogs show, read from the program's screen dump: waits (a
# minute at most) for a line like the pattern (grep's basic regular expression, the whole line);
# otherwise says what it waited for and fails the run.
places=$dir/places.txt
places_wait() {
  for _ in $(seq 600); do grep -aqx -- "$1" "$places" 2>/dev/null && return 0; sleep 0.1; done
  echo "organize: waited in vain for $2 ($1); the keyboard: $(grep -a '^keyboard' "$places" || true)"
  fail=1
  return 1
}
(cd "$dir/run" && VELDARO_MESSAGE_BOX_ANSWERS=yes VELDARO_SCREEN_PLACES=$places exec timeout 300 dbus-run-session -- \
  "$dir/bin/kavrel" @organize.mac >"$dir/out.txt" 2>&1) &
kavrel_pid=$!
shown=$(kavrel_log_wait organize "Organize: shown, " 180 || true)
organize=$(x_new_window '^Organize Reference Works$')
[ -n "$organize" ] && [ -n "$shown" ] || { echo "organize: the dialog did not show"; cat "$dir/out.txt"; exit 1; }
x_take_keys "$organize"
# The commentaries' place among the categories, as the dialog logged them when shown.
captions=${shown#*: shown, * categories, tag *: }
position=-1
commentaries=""
index=0
while IFS= read -r caption; do
  plain=${caption//&/}
  case "${plain,,}" in *commentar*) [ "$position" -ge 0 ] || { position=$index; commentaries=$caption; } ;; esac
  index=$((index + 1))
done < <(printf '%s\n' "$captions" | sed 's/ | /\n/g')
[ "$position" -ge 0 ] || { echo "organize: no commentaries among: $captions"; exit 1; }
to_commentaries() {
  xdotool key Home
  for _ in $(seq "$position"); do xdotool key Down; done
}
to_commentaries
xdotool key Right Down
xdotool key ctrl+x
kavrel_log_wait organize "Message box answered: WARNING | By removing the item from this category" 30 >/dev/null || true
to_commentaries
xdotool key Insert
# The caption is typed once the new node's editor (a box without a name) has the keyboard, and
# the paste waits for the node under its caption.
places_wait "keyboard Organize_Dialog unnamed" "the new sub-category's caption editor with the keyboard" || true
xdotool type --delay 40 "Favourites"
xdotool key Return
places_wait 'tree_item "Favourites" .*' "the sub-category Favourites in the outline" || true
xdotool key ctrl+v
import -window root "$pictures/organize_pasted.png" || fail=1
xdotool key Menu
kavrel_log_wait organize "Organize: popup at Favourites" 30 >/dev/null || true
xdotool key Up Return
sub=$(x_new_window '^Sub-category$')
if [ -z "$sub" ]; then
  echo "organize: the sub-category dialog did not show"
  fail=1
else
  x_take_keys "$sub"
  places_wait "keyboard Sub_Category_Dialog Menu_Text" "the sub-category's text with the keyboard" || true
  xdotool key ctrl+a
  xdotool type --delay 40 "Study Helps"
  places_wait 'edit Menu_Text "Study Helps" .*' "the typed name in the sub-category's text" || true
  import -window root "$pictures/organize_sub_category.png" || fail=1
  xdotool key Return
  x_window_gone "$sub" || { echo "organize: the sub-category dialog stayed"; fail=1; }
fi
x_take_keys "$organize"
import -window root "$pictures/organize_renamed.png" || fail=1
xdotool key Return
kavrel_log_wait organize "Organize: category file written" 30 >/dev/null || true
grep -aq "<nest>Study Helps<nest>Scofield" "$dir/works/Category.cfg" ||
  { echo "organize: the category file does not hold Scofield under Study Helps"; fail=1; }
# Killed: what Close wrote stays.
stop_kavrel

# ---- restart ----
menu_caption=${commentaries//&/}
# A start (offscreen) whose bookshelf must file Scofield under "Study Helps" in the commentaries:
# the scenario's name, then the picture of File > Bookshelf held open there.
scofield_in_study_helps() {
  arrangement="" VELDARO_BOOKSHELF_DUMP=$dir/bookshelf.txt VELDARO_SNAPSHOT_MENU="File>Bookshelf>$menu_caption>Study Helps" \
    kavrel_macro_run "$2" "$1"
  kavrel_expect_picture "$2"
  # The category's list: the folder, and Scofield one level under it.
  awk -v category="category \"$commentaries\"" '
    index($0, "category ") == 1 { inside = (index($0, category) == 1) }
    inside && $1 == "bookshelf" { sub(/^ *bookshelf /, ""); print }' "$dir/bookshelf.txt" > "$dir/shelf.txt"
  grep -q '^0 "Study Helps" folder' "$dir/shelf.txt" && grep -q '^1 "Scofield' "$dir/shelf.txt" ||
    { echo "$1: the commentaries' bookshelf is:"; cat "$dir/shelf.txt"; fail=1; }
  grep -A1 '^menu [0-9] "Study Helps"' "$dir/bookshelf.txt" | tail -1 | grep -q '^menu [0-9] "Scofield' ||
    { echo "$1: File > Bookshelf has no Study Helps holding Scofield"; fail=1; }
}
scofield_in_study_helps restart "$pictures/organize_bookshelf.png"

# ---- restore ----
# Starts kavrel on the X server with the organize macro (the scenario's name given) and sets
# organize to the dialog's window once it shows; says so and fails when it does not.
start_organize() {
  rm -f "$log"
  (cd "$dir/run" && exec timeout 300 dbus-run-session -- "$dir/bin/kavrel" @organize.mac >"$dir/out.txt" 2>&1) &
  kavrel_pid=$!
  organize=""
  kavrel_log_wait "$1" "Organize: shown, " 180 >/dev/null && organize=$(x_new_window '^Organize Reference Works$')
  [ -n "$organize" ] || { echo "$1: the dialog did not show"; fail=1; return 1; }
  x_take_keys "$organize"
}
if start_organize restore; then
  to_commentaries
  xdotool key Right
  xdotool type --delay 30 "Study H"
  xdotool key Right Down
  xdotool key alt+r
  kavrel_log_wait restore "Organize: restores Scofield" 30 >/dev/null
  import -window root "$pictures/organize_restored.png" || fail=1
  xdotool key Return
  kavrel_log_wait restore "Organize: category file written" 30 >/dev/null
  commentary_line=$(grep -a "^<category>$commentaries<" "$dir/works/Category.cfg" || true)
  case "$commentary_line" in
    *"<nest>Study Helps<\nest>"*"<nest>Scofield"* | *"<nest>Scofield"*"<nest>Study Helps<\nest>"*) ;;
    *) echo "restore: the commentaries are: $commentary_line"; fail=1 ;;
  esac
fi
stop_kavrel

# ---- drag ----
if start_organize drag; then
  to_commentaries
  xdotool key Right
  # The dialog logs where the nodes it shows stand once the commentaries are open.
  kavrel_log_wait drag "Organize: node Scofield.* at " 30 >/dev/null
  read -r sx sy sw sh <<<"$(grep -a "Organize: node Scofield.* at " "$log" | tail -1 | sed 's/.* at //')"
  read -r tx ty tw th <<<"$(grep -a "Organize: node Study Helps at " "$log" | tail -1 | sed 's/.* at //')"
  if [ -z "$sx" ] || [ -z "$tx" ]; then
    echo "drag: the dialog did not say where Scofield and Study Helps stand"
    fail=1
  else
    # Pressed on Scofield, moved along its line until the drag starts, then onto Study Helps in
    # steps, and let go there.
    x=$((sx + 20)) y=$((sy + sh / 2))
    xdotool mousemove "$x" "$y" mousedown 1
    for step in $(seq 1 6); do xdotool mousemove $((x + step * 5)) "$y"; sleep 0.05; done
    x=$((x + 30))
    for step in $(seq 1 8); do
      xdotool mousemove $((x + (tx + 25 - x) * step / 8)) $((y + (ty + th / 2 - y) * step / 8))
      sleep 0.05
    done
    xdotool mousemove $((tx + 26)) $((ty + th / 2))
    sleep 0.05
    xdotool mouseup 1
    kavrel_log_wait drag "Organize: drops Scofield.* into Study Helps" 30 >/dev/null
    import -window root "$pictures/organize_dragged.png" || fail=1
    xdotool key Return
    kavrel_log_wait drag "Organize: category file written" 30 >/dev/null
    grep -aq "^<category>$commentaries<.*<nest>Study Helps<nest>Scofield" "$dir/works/Category.cfg" ||
      { echo "drag: the commentaries are: $(grep -a "^<category>$commentaries<" "$dir/works/Category.cfg")"; fail=1; }
  fi
fi
stop_kavrel
scofield_in_study_helps dragged "$pictures/organize_dragged_bookshelf.png"

# ---- panel ----
dump=$dir/navigation.txt
source "$(dirname "$0")/kavrel_navigation_dump.sh"
start_kavrel
commentary_item=$(awk -F'|' '$1 == "items" { for (i = 2; i <= NF; i++) if (tolower($i) ~ /c&?o&?m&?m&?e&?n&?t&?a&?r/) { print i - 2; exit } }' "$dump")
if [ -z "$commentary_item" ]; then
  echo "panel: no commentary item in: $(line items)"
  fail=1
else
  click_in "$(item "$commentary_item")"
  for _ in $(seq 200); do grep -q '^work_list.*Scofield' "$dump" && break; sleep 0.1; done
  grep -q '^work_list.*Scofield' "$dump" || { echo "panel: the commentaries list: $(line work_list)"; fail=1; }
  import -window root "$pictures/organize_panel.png" || fail=1
fi
stop_kavrel

# ---- download ----
mkdir -p "$dir/exchange/documents" "$dir/opener"
# The desktop's opener stand-in: the address it was given lands in a file.
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/opened.txt"\n' "$dir" > "$dir/opener/xdg-open"
chmod +x "$dir/opener/xdg-open"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir/exchange" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 100); do python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break; sleep 0.1; done
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set-text "Exchange Address=http://127.0.0.1:$port" >/dev/null
# One run on the X server (where the desktop's opener is asked) of command 270, the main window
# pictured once the macro has ended; message boxes are answered OK and logged.
download() {
  rm -f "$dir/opened.txt" "$log"
  printf '%s\n' "@ $1 @" "EXECUTE SCRIPT_DOWNLOAD" > "$dir/run/$1.mac"
  (cd "$dir/run" && PATH=$dir/opener:$PATH VELDARO_MESSAGE_BOX_ANSWERS=ok VELDARO_SNAPSHOT=$pictures/organize_$1.png \
    VELDARO_SNAPSHOT_EXIT=1 timeout 180 dbus-run-session -- "$dir/bin/kavrel" "@$1.mac" /CLASSIC >"$dir/out.txt" 2>&1) ||
    { echo "$1: kavrel ended with $?"; cat "$dir/out.txt"; fail=1; }
}
printf 'Version=4\r\nZelvoDownloadStore="https://store.example/veldaro?from=kavrel"\r\n' > "$dir/exchange/documents/zelvoupload.txt"
download download
expect download "Download: opens https://store.example/veldaro?from=kavrel"
for _ in $(seq 100); do [ -s "$dir/opened.txt" ] && break; sleep 0.1; done
[ "$(cat "$dir/opened.txt" 2>/dev/null)" = "https://store.example/veldaro?from=kavrel" ] ||
  { echo "download: the opener was given: $(cat "$dir/opened.txt" 2>/dev/null)"; fail=1; }
# The exchange is there, but the network module is not: taken out of the installation, a file
# that is no library in its place, a library without its entry point. The reader is told that the
# exchange cannot be reached, the log says why, nothing is opened and the program ends cleanly.
module=$dir/lib/libkavrel_network.so
kept=$(readlink "$module")
while IFS='|' read -r name why; do
  rm -f "$module"
  case $name in
    broken) head -c 4096 /dev/urandom > "$module" ;;
    no_entry) ln -s "$build/lib/liblmspell.so" "$module" ;;
  esac
  download "$name" </dev/null
  expect "$name" "$why"
  expect "$name" "Message box answered:  | Cannot connect to Zelvo"
  [ ! -s "$dir/opened.txt" ] || { echo "$name: the opener was given: $(cat "$dir/opened.txt")"; fail=1; }
done <<CASES
missing|Download: the network module libkavrel_network.so cannot be loaded: library not found: kavrel_network
broken|/lib/libkavrel_network.so cannot be loaded: $dir/bin/../lib/libkavrel_network.so: invalid ELF header
no_entry|Download: the network module has no entry point kavrel_network_http_fetch
CASES
rm -f "$module"
ln -s "$kept" "$module"
head -c 300 /dev/urandom | tr -d '=' > "$dir/exchange/documents/zelvoupload.txt"
download garbage
expect garbage "Message box answered:  | Cannot retrieve configuration data from Larkmoor Authoring System Exchange"
[ ! -s "$dir/opened.txt" ] || { echo "garbage: the opener was given: $(cat "$dir/opened.txt")"; fail=1; }
kill "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
download nobody
expect nobody "Message box answered:  | Cannot connect to Zelvo"
for picture in "$pictures"/*.png; do echo "picture $picture"; done
exit "$fail"

#!/bin/bash
# Damaged works and stored files under the real kavrel, each over an installation of its own made
# from the shipped works and then damaged; pictures in build/tests/damaged/NAME.png.
#
#   kavrel_damaged_test.sh BUILD works
#     Offscreen runs that open John 3:16 in the KJV and then in Scofield, the main window pictured
#     when the macro has ended:
#       kjv_block      one byte of John 3:16's record flipped (its place found with catalogue_dump,
#                      the key, and the file's own section table): the Bible pane names the work
#                      and the place, the run ends normally (status 0) and Scofield still opens;
#       scofield_keys  one byte of Scofield's notes' key table flipped: the damage is named (the
#                      work and its key table), the KJV opens whole at the verse, status 0.
#   kavrel_damaged_test.sh BUILD bible
#       kjv_cut        the only Bible cut short: on an X server of the test's own, message 380 shows
#                      in its box with the KJV's file and what is wrong with it; status 1.
#   kavrel_damaged_test.sh BUILD stores
#     On an X server of the test's own, each damage of a file the start needs shows a question
#     naming the file and the fault; the box is pictured and answered with the keyboard (Yes or
#     No). Yes sets the file aside as FILE.damaged with its bytes as they were (a link stays the
#     same link) and makes a new one, so the next start (offscreen) runs; No moves nothing. Every
#     run ends with status 1.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
mode=$2
kavrel_kjv_run "$1"
log=$dir/root/windows/MESSAGES.LOG
pictures=$build/tests/damaged
mkdir -p "$pictures"
fail=0
works=$build/shipped_root/c/Larkmoor/Works

# A fresh installation of the named works (with the KJV), registered.
fresh() {
  rm -rf "$dir/bin" "$dir/lib" "$dir/works" "$dir/root" "$dir/run" "$dir/data" "$dir/VAK.DAT"* "$dir"/*.damaged*
  kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX "$@"
  kavrel_register "$dir" "$build"
}

# One offscreen run to its end on a start-up macro: the run's name, the status it must end with,
# then the macro's lines; the main window is pictured when the macro has ended.
offscreen_run() {
  local name=$1 wanted=$2 status=0
  shift 2
  printf '%s\n' "@ $name @" "$@" > "$dir/run/$name.mac"
  rm -f "$log" "$pictures/$name.png"
  (cd "$dir/run" && QT_QPA_PLATFORM=offscreen VELDARO_SNAPSHOT=$pictures/$name.png VELDARO_SNAPSHOT_EXIT=1 \
    timeout 180 dbus-run-session -- "$dir/bin/kavrel" "@$name.mac" /CLASSIC >"$dir/out.txt" 2>&1) || status=$?
  [ "$status" = "$wanted" ] || { echo "$name: kavrel ended with $status, not $wanted"; cat "$dir/out.txt"; fail=1; }
}

# One run on the X server whose start stops at a box: the run's name, the log line that says the
# box is asked, the key that answers it ("y", "n" or Return), the status the run must end with.
# The screen is pictured while the box shows.
box_run() {
  local name=$1 asked=$2 key=$3 wanted=$4 status=0 box=""
  rm -f "$log" "$pictures/$name.png"
  (cd "$dir/run" && exec timeout 180 dbus-run-session -- "$dir/bin/kavrel" /CLASSIC >"$dir/out.txt" 2>&1) &
  kavrel_pid=$!
  for _ in $(seq 600); do grep -aqF -- "$asked" "$log" 2>/dev/null && break; sleep 0.1; done
  grep -aqF -- "$asked" "$log" 2>/dev/null || { echo "$name: the log lacks: $asked"; fail=1; }
  box=$(x_new_window '^Veldaro')
  if [ -n "$box" ]; then
    import -window root "$pictures/$name.png" || fail=1
    echo "picture $pictures/$name.png"
    x_take_keys "$box"
    xdotool key "$key"
  else
    echo "$name: no box shown"
    fail=1
  fi
  # A message that follows the answer (what was done) is taken with Return.
  for _ in $(seq 300); do
    kill -0 "$kavrel_pid" 2>/dev/null || break
    if grep -aqF "Damaged file message:" "$log" 2>/dev/null; then
      local told
      told=$(x_new_window '^Veldaro')
      [ -n "$told" ] && { x_take_keys "$told"; xdotool key Return; }
    fi
    sleep 0.2
  done
  wait "$kavrel_pid" || status=$?
  kavrel_pid=""
  [ "$status" = "$wanted" ] || { echo "$name: kavrel ended with $status, not $wanted"; cat "$dir/out.txt"; fail=1; }
  cp "$log" "$dir/$name.messages" 2>/dev/null || true
}

# Flips the byte at an offset of a file.
flip() {
  python3 -c 'import sys; p, at = sys.argv[1], int(sys.argv[2]); b = bytearray(open(p, "rb").read()); b[at] ^= 0xFF; open(p, "wb").write(b)' "$1" "$2"
}

# The file offsets of a static work's layout (4-byte little-endian words; the outer image's 89 end
# offsets after its count word, each section's image a count word N, N - 1 end offsets and its
# data): "section N" prints each section's number and element count, "record S K" the offset of
# the middle byte of section S's record K, "keys S" the offset of the middle of section S's key
# table.
layout() {
  python3 - "$@" <<'EOF'
import struct, sys
data = open(sys.argv[1], 'rb').read()
word = lambda at: struct.unpack_from('<I', data, at)[0]
def start(s):
    return 360 + (word(4 + 4 * (s - 1)) if s > 0 else 0)
what = sys.argv[2]
if what == 'sections':
    for s in range(89):
        if word(4 + 4 * s) - (word(4 + 4 * (s - 1)) if s > 0 else 0) >= 8:
            print(s, word(start(s)) - 1)
elif what == 'record':
    s, k = int(sys.argv[3]), int(sys.argv[4])
    image = start(s)
    n = word(image)
    begin = word(image + 4 * k) if k > 0 else 0
    print(image + 4 * n + (begin + word(image + 4 + 4 * k)) // 2)
elif what == 'keys':
    s = int(sys.argv[3])
    print(start(s) + 4 + 4 * ((word(start(s)) - 1) // 2))
EOF
}

# A catalogue_dump command's answer over the installation.
catalogue() {
  cp "$build/tests/catalogue_dump" "$dir/bin/"
  (cd "$dir/bin" && QT_QPA_PLATFORM=offscreen ./catalogue_dump "$@" 2>/dev/null) | tail -1 || true
}

case $mode in
works)
  fresh Scofield.KSR Scofield.KIX
  # John 3:16's key, and the section of the Bible text: the one whose element count is the
  # text's last key + 1.
  key=$(catalogue --key KJV DK_BIBLE "John 3:16" | sed -n 's/^key "John 3:16" -> \([0-9]*\) -> .*/\1/p')
  last=$(catalogue --last-key KJV DK_BIBLE | awk '{ print $3 }')
  section=$(layout "$dir/works/KJV.KSR" sections | awk -v n="$((last + 1))" '$2 == n { print $1 }' | head -1)
  [ -n "$key" ] && [ -n "$section" ] || { echo "kjv_block: John 3:16's key ($key) or section ($section) not found"; exit 1; }
  flip "$dir/works/KJV.KSR" "$(layout "$dir/works/KJV.KSR" record "$section" "$key")"
  offscreen_run kjv_block 0 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
    'OPEN COMMENTARIES, "Scofield", DK_COMMENTARY_VERSE, "John 3:16"'
  kavrel_expect_picture "$pictures/kjv_block.png"
  expect kjv_block "Damaged work shown in its pane: The reference work $dir/works"
  expect kjv_block "KJV.KSR is damaged: section $section, key"
  expect kjv_block 'Start-up macro: >OPEN COMMENTARIES, "Scofield"'
  refuse kjv_block "Unknown exception"

  fresh Scofield.KSR Scofield.KIX
  # The notes' section: Scofield's largest.
  notes=$(layout "$dir/works/Scofield.KSR" sections | sort -k2 -n | tail -1 | awk '{ print $1 }')
  flip "$dir/works/Scofield.KSR" "$(layout "$dir/works/Scofield.KSR" keys "$notes")"
  offscreen_run scofield_keys 0 'OPEN COMMENTARIES, "Scofield", DK_COMMENTARY_VERSE, "John 3:16"' \
    'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"'
  kavrel_expect_picture "$pictures/scofield_keys.png"
  expect scofield_keys "The reference work $dir/works/Scofield.KSR is damaged: section $notes, its key table."
  expect scofield_keys 'Start-up macro: >OPEN BIBLES, "KJV"'
  # The KJV, whose verses carry the notes' markers, opens whole at the verse: no statement failed.
  expect scofield_keys 'caption "John 3 (KJV)": KJV at John 3:16'
  refuse scofield_keys 'Start-up macro: The reference work'
  refuse scofield_keys "Unknown exception"
  ;;
bible)
  kavrel_x_server "$dir" 1024x768x24
  fresh
  truncate -s 1000000 "$dir/works/KJV.KSR"
  box_run kjv_cut "No Bible:" Return 1
  expect kjv_cut "No Bible: Cannot run program.  You have no bible versions available"
  expect kjv_cut "Unable to open the file $dir/works"
  expect kjv_cut "KJV.KSR."
  expect kjv_cut "it is cut short or damaged"
  ;;
stores)
  kavrel_x_server "$dir" 1024x768x24
  # name | file | damage | answer | fault named
  while IFS='|' read -r name file damage answer fault; do
    fresh
    target=$dir/$file
    [ "$file" = VAK.DAT ] || target=$dir/works/$file
    size=$(stat -c %s "$target")
    case $damage in
      empty) : > "$target" ;;
      cut) truncate -s $((size / 2)) "$target" ;;
      flip) flip "$target" 0 ;;
      random) head -c 8192 /dev/urandom > "$target" ;;
      link) mv "$target" "$dir/elsewhere"; ln -s "$dir/elsewhere" "$target" ;;
    esac
    cp -P "$target" "$dir/before"
    box_run "$name" "Damaged file question: " "$answer" 1
    expect "$name" "Damaged file question: $fault"
    if [ "$answer" = y ]; then
      # Set aside whole, never lost; a link stays a link to the same file.
      if [ -L "$dir/before" ]; then
        [ "$(readlink "$target.damaged")" = "$dir/elsewhere" ] || { echo "$name: the link was not set aside"; fail=1; }
      elif [ ! -s "$dir/before" ]; then
        # An empty work file is made a blank work by the engine's start before it is refused.
        [ -e "$target.damaged" ] || { echo "$name: $target.damaged is missing"; fail=1; }
      else
        cmp -s "$dir/before" "$target.damaged" || { echo "$name: $target.damaged lacks the file's bytes"; fail=1; }
      fi
      expect "$name" "Damaged file question answered Yes"
      if [ "$file" = VAK.DAT ]; then
        # A new, empty store: the works are registered again, and the program starts.
        [ -s "$target" ] || { echo "$name: no new store"; fail=1; }
        kavrel_register "$dir" "$build"
      fi
      offscreen_run "${name}_next" 0 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"'
    else
      cmp -s "$dir/before" "$target" || { echo "$name: the file was changed"; fail=1; }
      ! ls "$target".damaged* >/dev/null 2>&1 || { echo "$name: a file was set aside"; fail=1; }
      expect "$name" "Damaged file question answered No: nothing was moved"
    fi
    rm -f "$dir/before" "$dir/elsewhere"
  done <<EOF
settings_empty|Settings.KDR|empty|y|The settings work $dir/works/Settings.KDR is empty
settings_cut|Settings.KDR|cut|n|The settings work $dir/works/Settings.KDR is cut short or damaged
settings_flipped|Settings.KDR|flip|y|The settings work $dir/works/Settings.KDR is cut short or damaged
settings_link|Settings.KDR|link|y|The settings work $dir/works/Settings.KDR is a symbolic link
notes_empty|Veldrin.KDR|empty|y|The study-notes work $dir/works/Veldrin.KDR is cut short or damaged
notes_cut|Veldrin.KDR|cut|y|The study-notes work $dir/works/Veldrin.KDR is cut short or damaged
notes_flipped|Veldrin.KDR|flip|n|The study-notes work $dir/works/Veldrin.KDR is cut short or damaged
notes_link|Veldrin.KDR|link|y|The study-notes work $dir/works/Veldrin.KDR is a symbolic link
store_empty|VAK.DAT|empty|y|The configuration store $dir/VAK.DAT is empty
store_cut|VAK.DAT|cut|n|The configuration store $dir/VAK.DAT is damaged
store_random|VAK.DAT|random|y|The configuration store $dir/VAK.DAT is damaged
EOF
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac
exit $fail

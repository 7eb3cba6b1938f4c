#!/bin/bash
# The global commands in the real kavrel over an installation of the test's own (the KJV,
# Scofield's notes and the fixed works of the shipped works, on a session bus of its own), each
# scenario driven by a start-up macro and read back from the message log, with a picture of the
# main window after each (tests/pane_output/kavrel_global_*.png):
#   table      171 reported as unimplemented "Specials"; eleven Bible windows: the Window menu
#              lists nine of them and "More Windows..."; the exit while shutting down closes and
#              frees every document window;
#   clipboard  CLOSE_WINDOW closes the classic window of the current pane; one copy, then Clear
#              asks nothing; Close All, and the Window menu has no list and no separator;
#   copy       Copy of a selection with its source line; Restore puts the copy back without
#              appending it again; Copy without a selection lets the pane copy itself; the
#              central control's focus command (8) sees the clipboard's text (after Clear in
#              the clipboard scenario: an empty clipboard);
#   source     Save Source writes the current pane's work as compiler source to the chosen file;
#   copyrights the Copyright Notices dialog holds the fixture lexicon's copyright page;
#   lookup     Help without a window shows the contents page; a selection without letters looks
#              nothing up; "God" is found in a fixture dictionary; Mail hands the selection to a stub
#              xdg-email as a mailto: address; "enemies" is tried as ENEMIES, ENEM, then ENEMIE;
#   arrange    next and previous round three windows; cascade, tile, arrange; the append-mode,
#              multiple-clear and highlighting toggles; the error file's list; the maker's sites;
#              the status bar's help page;
#   tabbed     the key and work boxes take the focus, the left panel hides and shows, the macro
#              commands dialog, the start-up hints asked for by hand, centred text;
#   watch      (on a virtual X server of its own, on a free display) a compiled work copied into the works
#              folder while the program runs is catalogued by the idle watch; a damaged one is
#              logged and not catalogued.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX
mkdir -p "$dir/stub"
cp -r "$build/bin/help" "$dir/bin/help"
# A dictionary that knows "God" and "Enemie", for the information lookup, with a copyright page.
mkdir -p "$dir/fixture"
printf '#SET_FULL_NAME: Fixture Lexicon\r\n#SET_SHORT_NAME: FLex\r\n#BEGIN_COPYRIGHT_PAGE\r\nFixture Lexicon notice: free to copy.\r\n#BEGIN_DICTIONARY_DEFINITION: God\r\nThe maker of heaven and earth.\r\n#BEGIN_DICTIONARY_DEFINITION: World\r\nAll that is made.\r\n#BEGIN_DICTIONARY_DEFINITION: Enemie\r\nThe old spelling of enemy.\r\n' \
  > "$dir/fixture/Lexicon.KTX"
kavrel_compile "$dir/fixture/Lexicon"
cp "$dir/fixture/Lexicon.KDR" "$dir/works/"
kavrel_register "$dir" "$build"
# The desktop's mail program: a stub that keeps what it was given.
printf '#!/bin/sh\nprintf "%%s" "$*" > "%s/mailed.txt"\n' "$dir" > "$dir/stub/xdg-email"
chmod +x "$dir/stub/xdg-email"
log=$dir/root/windows/MESSAGES.LOG
fail=0

# One run: the scenario's name, then its macro's lines (kavrel_macro_run, with the stub programs
# first on the path; the menu of VELDARO_SNAPSHOT_MENU is held open for the picture when set); its
# picture must be taken.
run() {
  local picture=$build/tests/pane_output/kavrel_global_$1.png
  PATH="$dir/stub:$PATH" kavrel_macro_run "$picture" "$@"
  kavrel_expect_picture "$picture"
}

verses=()
for verse in 1 2 3 4 5 6 7 8 9 10 11; do verses+=("OPEN BIBLES, \"KJV\", DK_BIBLE, \"John 3:$verse\""); done
VELDARO_SNAPSHOT_MENU=Window run table "EXECUTE SCRIPT_VIEW_DISPATCH" "${verses[@]}" "EXECUTE SCRIPT_WINDOW_MENU_CLICK"
expect table "Unimplemented Specials Script: Script_171 (Script_User + 15)"
expect table "Window menu: 11 windows, 10 entries, separator, More Windows"
expect table "Global command 1 while shutting down: every document window closed"
table_log=$(cat "$log")

run clipboard 'OPEN BIBLES, "KJV", DK_BIBLE, "Genesis 1:1"' "CLOSE_WINDOW" "EXECUTE SCRIPT_WINDOW_MENU_CLICK" \
  'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' "EXECUTE COMMAND_START_SELECTION" \
  "EXECUTE COMMAND_CARET_PARAGRAPH_DOWN" "EXECUTE COMMAND_EXTEND_SELECTION" "EXECUTE SCRIPT_COPY_SELECTION_OR_REFERENCE" \
  "EXECUTE SCRIPT_CLEAR" "EXECUTE /MAIN SCRIPT_FOCUS" "EXECUTE SCRIPT_CLOSE_ALL" "EXECUTE SCRIPT_WINDOW_MENU_CLICK"
expect clipboard "Global command 11: closing Genesis 1 (KJV)"
expect clipboard "Global command 162: clipboard cleared (1 items)"
expect clipboard "Global command 8: the clipboard is empty, the paste commands as they were"
expect clipboard "Global command 172: closing 1 windows"
expect clipboard "No window: print article (87), print selection (88), add bookmark (241) and the selection commands off"
expect clipboard "Window menu: 0 windows, 0 entries, no separator"

# Copy (173) of a selection ends with the selection's reference and the work's source line; the
# put-back (242) in append mode (the shipped setting) leaves the clipboard as the copy made it,
# not doubled; without a selection the pane copies itself.
run copy 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' "EXECUTE COMMAND_START_SELECTION" \
  "EXECUTE COMMAND_CARET_PARAGRAPH_DOWN" "EXECUTE COMMAND_EXTEND_SELECTION" "EXECUTE /MAIN SCRIPT_COPY_TO_CLIPBOARD" \
  "EXECUTE /MAIN SCRIPT_RESTORE" "EXECUTE COMMAND_KILL_SELECTION" "EXECUTE /MAIN SCRIPT_COPY_TO_CLIPBOARD" \
  "EXECUTE /MAIN SCRIPT_FOCUS"
expect copy "Global command 173: source line John 3:16 PUBLIC DOMAIN"
copied=$(grep -a -o 'Global command 173: [0-9]* characters copied, [0-9]* on the clipboard' "$log" | head -1 |
  sed 's/.*copied, \([0-9]*\) on.*/\1/')
[ -n "$copied" ] && [ "$copied" -gt 0 ] || { echo "copy: 173 copied nothing"; fail=1; }
expect copy "Global command 242: the last copied text, ${copied:-0} on the clipboard"
expect copy "Global command 173: nothing selected, the pane copies itself"
expect copy "Global command 8: the clipboard holds something, the paste commands on"

# Save Source (52) of the current pane: the file chooser (answered by the test hook) offers the
# work's file name with "ktx"; the work is written there as compiler source.
VELDARO_SAVE_SOURCE_FILE=$dir/Scofield_source.ktx run source \
  'OPEN COMMENTARIES, "Scofield", DK_COMMENTARY_VERSE, "John 3:16"' "EXECUTE /MAIN SCRIPT_SAVE_SOURCE"
expect source "Save source dialog: Save Scofield Reference Notes, 1917 Edition as source file, offered Scofield.ktx"
expect source "Global command 52: source written for Scofield"
grep -aq '^#SET_FULL_NAME:Scofield Reference Notes, 1917 Edition' "$dir/Scofield_source.ktx" 2>/dev/null &&
  grep -aq '^#VERSE_COMMENTARY:John 3:' "$dir/Scofield_source.ktx" ||
  { echo "source: the work was not written as compiler source"; fail=1; }

# Copyright Notices (174): the copyright page of every work that has one in one editor (the
# fixture lexicon's among them); the test hook logs the editor's text and closes the dialog.
VELDARO_COPYRIGHT_NOTICES=1 run copyrights "EXECUTE /MAIN SCRIPT_COPYRIGHTS"
# Of the installed works only the fixture lexicon has a copyright page.
expect copyrights "Copyright notices: 1 works"
expect copyrights "Copyright notices dialog: Copyright Notices: Fixture Lexicon notice: free to copy."

rm -f "$dir/mailed.txt"
run lookup "EXECUTE SCRIPT_HELP_BUTTON" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' "EXECUTE COMMAND_START_SELECTION" \
  "EXECUTE COMMAND_CARET_RIGHT_WORD" "EXECUTE COMMAND_EXTEND_SELECTION" "EXECUTE /MAIN SCRIPT_INFORMATION" \
  "EXECUTE COMMAND_KILL_SELECTION" "EXECUTE COMMAND_CARET_RIGHT_WORD" "EXECUTE COMMAND_START_SELECTION" \
  "EXECUTE COMMAND_CARET_RIGHT_WORD" "EXECUTE COMMAND_EXTEND_SELECTION" "EXECUTE /MAIN SCRIPT_INFORMATION" \
  "EXECUTE SCRIPT_MAIL" 'OPEN BIBLES, "KJV", DK_BIBLE, "Matthew 5:44"' "EXECUTE COMMAND_CARET_RIGHT_WORD" \
  "EXECUTE COMMAND_CARET_RIGHT_WORD" "EXECUTE COMMAND_CARET_RIGHT_WORD" "EXECUTE COMMAND_CARET_RIGHT_WORD" \
  "EXECUTE COMMAND_CARET_RIGHT_WORD" "EXECUTE COMMAND_CARET_RIGHT_WORD" "EXECUTE COMMAND_CARET_RIGHT_WORD" \
  "EXECUTE COMMAND_START_SELECTION" "EXECUTE COMMAND_CARET_RIGHT_WORD" "EXECUTE COMMAND_EXTEND_SELECTION" \
  "EXECUTE /MAIN SCRIPT_INFORMATION"
# Help without a window shows the contents. The verse's first "word" is its paragraph mark:
# nothing to look up.
expect lookup "Information lookup: no word in the selection"
expect lookup "Information lookup of GOD: 1 works"
expect lookup 'Information list "Information on GOD": 1 entries'
expect lookup "Mail: xdg-email took mailto:?body=God"
# "enemies," of Matthew 5:44: nothing for ENEMIES nor, without IES, for ENEM; without S the fixture's
# ENEMIE is found, and ED and ING are not tried.
grep -a -o 'Information lookup of [A-Z]*: [0-9]* works' "$log" | tail -3 | paste -sd'|' |
  grep -qx 'Information lookup of ENEMIES: 0 works|Information lookup of ENEM: 0 works|Information lookup of ENEMIE: 1 works' ||
  { echo "lookup: the endings of ENEMIES were not tried as they should be"; fail=1; }
expect lookup 'Information list "Information on ENEMIE": 1 entries'
expect lookup "Help contents: "
expect lookup "contents.html: Veldaro Help"
[ -s "$dir/mailed.txt" ] && grep -q '^mailto:?body=God' "$dir/mailed.txt" || { echo "lookup: the stub got no mailto: address"; fail=1; }
lookup_log=$(cat "$log")

# Three windows: next from the last goes round to the first, previous twice back to the second;
# cascade, tile and arrange; the three option toggles; the error file's list; the maker's two
# sites (the offscreen platform hands addresses to no desktop opener; the starter's part is
# shown by MakerSites.EachCommandHandsItsAddressToTheStarter).
run arrange 'OPEN BIBLES, "KJV", DK_BIBLE, "Genesis 1:1"' 'OPEN BIBLES, "KJV", DK_BIBLE, "Exodus 1:1"' \
  'OPEN BIBLES, "KJV", DK_BIBLE, "Ruth 1:1"' "EXECUTE /MAIN SCRIPT_NEXT" "EXECUTE /MAIN SCRIPT_PREVIOUS" \
  "EXECUTE /MAIN SCRIPT_PREVIOUS" "EXECUTE /MAIN SCRIPT_CASCADE" "EXECUTE /MAIN SCRIPT_TILE" "EXECUTE /MAIN SCRIPT_ARRANGE" \
  "EXECUTE /MAIN SCRIPT_APPEND_MODE" "EXECUTE /MAIN SCRIPT_CONFIRM_MULTIPLE_CLEAR" "EXECUTE /MAIN SCRIPT_AUTOHIGHLIGHT" \
  "EXECUTE /MAIN SCRIPT_VIEW_ERROR_LOG" "EXECUTE /MAIN SCRIPT_WWW_LARKMOOR_COM" "EXECUTE /MAIN SCRIPT_GO_ZELVO" \
  "EXECUTE /MAIN SCRIPT_STATUS_BAR_HELP"
grep -a -o 'Global command 16[89]: window [A-Za-z]* 1 (KJV)' "$log" | paste -sd'|' |
  grep -qx 'Global command 169: window Genesis 1 (KJV)|Global command 168: window Ruth 1 (KJV)|Global command 168: window Exodus 1 (KJV)' ||
  { echo "arrange: previous and next did not step round the window list"; fail=1; }
for number in 159 160 161; do expect arrange "Global command $number: 3 windows arranged"; done
# The shipped options: append mode on, confirm multiple clear on, highlighting off.
expect arrange "Global command 239: unchecked"
expect arrange "Global command 244: unchecked"
expect arrange "Global command 251: checked"
expect arrange "Global command 203: Startup Error Log, "
expect arrange "Global command 261: opening https://www.larkmoor.com/"
expect arrange "Global command 267: opening https://exchange.larkmoor.com/"
expect arrange "Global command 213: help context 98"
expect arrange "status_bar.html: The status bar"
refuse arrange "nothing in this run carries it out"

# The tabbed arrangement: the current pane's key box and work box take the focus; the left panel
# hides and shows again; the "Execute macro commands" dialog is made; the start-up hints are asked
# for by hand (not shown without a screen); the Bible pane's text is centred (seen in the picture).
arrangement= run tabbed 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' "EXECUTE /MAIN SCRIPT_FOCUS_REFERENCE" \
  "EXECUTE /MAIN SCRIPT_FOCUS_REFERENCE_WORK" "EXECUTE /MAIN SCRIPT_TOGGLE_LEFT_MENU" "EXECUTE /MAIN SCRIPT_TOGGLE_LEFT_MENU" \
  "EXECUTE /MAIN SCRIPT_MACRO_COMMAND" "EXECUTE /MAIN SCRIPT_VIEW_STARTUP_HINTS" "EXECUTE /MAIN SCRIPT_ALIGN_TEXT_CENTER"
expect tabbed "Global command 40: key box of "
expect tabbed "Global command 41: work box of "
grep -a -o 'Global command 153: the left panel is [a-z]*' "$log" | paste -sd'|' |
  grep -qx 'Global command 153: the left panel is hidden|Global command 153: the left panel is shown' ||
  { echo "tabbed: the left panel did not hide and show again"; fail=1; }
expect tabbed "Global command 260: Execute macro commands dialog made"
expect tabbed "Start-up hints not shown: no screen"
expect tabbed "Global command 188: alignment 3 for Bible Pane"
refuse tabbed "nothing in this run carries it out"

# The folder watch, on a virtual X server of the test's own: the program runs without a start-up
# macro; a damaged work file and a compiled outline book are put into the works folder; once the
# log shows both handled, the screen is grabbed and the program told to end through its bus object.
printf '#SET_FULL_NAME: Watched Psalter\r\n#SET_SHORT_NAME: WPs\r\n#BEGIN_OUTLINE_TEXT: 1, Songs\r\nThe songs.\r\n#BEGIN_OUTLINE_TEXT: 2, Song 1\r\nBlessed is the man.\r\n' \
  > "$dir/fixture/Psalter.KTX"
kavrel_compile "$dir/fixture/Psalter"
picture=$build/tests/pane_output/kavrel_global_watch.png
rm -f "$log" "$picture"
kavrel_x_server "$dir" 1024x768x24
cat > "$dir/watch.sh" <<INNER
set -u
cd "$dir/run"
"$dir/bin/kavrel" /CLASSIC >"$dir/out.txt" 2>&1 &
pid=\$!
wait_log() { for _ in \$(seq 1 600); do grep -qE -- "\$1" "$log" 2>/dev/null && return 0; sleep 0.1; done; return 1; }
wait_log "Start: message loop" || echo "watch: the program did not reach its message loop"
wait_log "Reference-work folder: watching $dir/works" || echo "watch: the works folder is not watched"
head -c 4000 /dev/urandom > "$dir/works/Broken.KSR"
cp "$dir/fixture/Psalter.KDR" "$dir/works/Psalter.KDR"
wait_log "catalogued .*Psalter.KDR as" || echo "watch: the fixture work was not catalogued"
wait_log "Broken.KSR not catalogued" || echo "watch: the damaged file was not reported"
import -window root "$picture"
dbus-send --session --type=method_call --print-reply --dest=com.larkmoor.Kavrel /Automation com.larkmoor.Kavrel.Automation.Macro string:HALT >/dev/null 2>&1 || kill \$pid
wait \$pid
INNER
watch_out=$(timeout 240 dbus-run-session -- bash "$dir/watch.sh" 2>&1 | grep '^watch:' || true)
[ -z "$watch_out" ] || { echo "$watch_out"; fail=1; }
expect watch "Reference-work folder: catalogued"
expect watch "Application error: Could not install new reference work"
expect watch "Broken.KSR not catalogued"
# Started with no window: print article, print selection and add bookmark are off from the start,
# well before the end (whose closing turns them off as well).
off_line=$(grep -anF "No window: print article (87), print selection (88), add bookmark (241)" "$log" | head -1 | cut -d: -f1)
watched_line=$(grep -anE "catalogued .*Psalter.KDR as" "$log" | head -1 | cut -d: -f1)
[ -n "$off_line" ] && [ -n "$watched_line" ] && [ "$off_line" -lt "$watched_line" ] ||
  { echo "watch: the window commands were not off at start-up (line ${off_line:-none}, watch line ${watched_line:-none})"; fail=1; }
refuse watch "catalogued $dir/works/Broken.KSR as"
[ -s "$picture" ] || { echo "watch: no picture at $picture"; fail=1; }
echo "picture $picture"

if [ "$fail" != 0 ]; then
  echo "---- table"; grep -a -v 'CN_USER' <<<"$table_log" | grep -a "Specials\|Window menu\|Global command" | head -20
  echo "---- last"; grep -a -v 'CN_USER' "$log" | tail -60
  exit 1
fi

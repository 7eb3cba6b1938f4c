#!/bin/bash
# Every item of every main menu and of the workspace popup, run through its script id by one
# start-up macro in the real kavrel (tabbed interface, offscreen) over an installation of the
# test's own, with a KJV window open. The list of items comes from the menu test, which writes it
# to tests/main_menu_items.txt (path, what the item ran there, its command, the command's name).
#
# Each item runs as (-1, command) ("EXECUTE /MAIN NAME"), as a chosen item does without a current
# pane. The study-note editing items (114 to 138) run first, before any window is open: with a
# pane current several of them ask through modal dialogs (type lists, file names, the symbol
# picker, the word count and spelling forms). Then the KJV window opens; the commands an item
# hands to the current pane because nothing program-wide carries them out (Print Article 87 and
# Selection 88, Toggle Footnotes 110; the study note's Save 123, Find 126, Replace 127) run on its
# pane, and then the other items. "View source" (263) shares its name with a pane command, so it runs last
# through its keyboard-macro name (EXECUTE MACRO ends the macro).
#
# Left out: Exit (157) ends the program; these open modal dialogs that nothing in an offscreen
# run would answer: Bookmarks... (240, the bookmark chooser), Add Bookmark (241, the dialog that
# names the new bookmark), New Search (183, the search criteria dialog), Find (181, the find
# dialog of the current pane), Printer setup... (248, the printer set-up dialog), Print... (250,
# the print choice dialog), Print > Reference work... (249, the print dialog of the whole work).
#
# With VELDARO_LOG_GLOBAL_COMMANDS=1 the program logs every global command as handled or as
# without a handler; the test fails when an item's command is neither handled nor one whose table
# action the executor logs ("... nothing in this run carries it out"), when a pane command reaches
# the global executor unhandled, when the macro reports an error, when the script stack is not
# empty afterwards or when the program does not end cleanly. What each item did is written to
# tests/main_menu_items_run.txt; the main window's picture to tests/pane_output/kavrel_menu_items.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder

list=$build/tests/main_menu_items.txt
[ -x "$build/tests/app_shell_command_tests" ] || { echo "app_shell_command_tests is not built"; exit 1; }
(cd "$build/tests" && QT_QPA_PLATFORM=offscreen ./app_shell_command_tests \
  --gtest_filter=Main_Menus_Test.EveryItemRunsItsCommand >"$dir/menu_test.txt" 2>&1) ||
  { echo "the menu test failed"; cat "$dir/menu_test.txt"; exit 1; }
[ -s "$list" ] || { echo "no item list at $list"; exit 1; }

kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX
cp -r "$build/bin/help" "$dir/bin/help"
kavrel_register "$dir" "$build"
# The desktop's mail and browser programs: stubs that keep what they were given.
mkdir -p "$dir/stub"
for program in xdg-email xdg-open; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/stub/called.txt"\n' "$program" "$dir" > "$dir/stub/$program"
  chmod +x "$dir/stub/$program"
done

left_out=" 157 240 241 183 181 248 249 250 "
pane_commands=" 87 88 110 123 126 127 "
view_source=263
macro=$dir/run/items.mac
runs=$dir/runs.txt
: > "$runs"
study_note() { [ "$1" -ge 114 ] && [ "$1" -le 138 ] && case "$pane_commands" in *" $1 "*) false ;; *) true ;; esac; }
{
  echo "@ items @"
  while IFS=$'\t' read -r path ran command name; do
    study_note "$command" || continue
    echo "EXECUTE /MAIN ${name^^}"
    echo "$path	$command	$name	main" >> "$runs"
  done < "$list"
  echo 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"'
  while IFS=$'\t' read -r path ran command name; do
    case "$pane_commands" in *" $command "*) ;; *) continue ;; esac
    echo "EXECUTE ${name^^}"
    echo "$path	$command	$name	pane" >> "$runs"
  done < "$list"
  while IFS=$'\t' read -r path ran command name; do
    [ "$command" -ge 0 ] || continue
    case "$left_out$pane_commands" in *" $command "*) continue ;; esac
    ! study_note "$command" || continue
    if [ "$command" = "$view_source" ]; then
      echo "$path	$command	$name	macro" >> "$runs"
      continue
    fi
    echo "EXECUTE /MAIN ${name^^}"
    echo "$path	$command	$name	main" >> "$runs"
  done < "$list"
  echo "EXECUTE MACRO \"_Script_View_Source\""
} > "$macro"

log=$dir/root/windows/MESSAGES.LOG
picture=$build/tests/pane_output/kavrel_menu_items.png
rm -f "$picture"
fail=0
(cd "$dir/run" && PATH="$dir/stub:$PATH" QT_QPA_PLATFORM=offscreen VELDARO_LOG_GLOBAL_COMMANDS=1 \
  VELDARO_SNAPSHOT=$picture VELDARO_SNAPSHOT_EXIT=1 timeout ${KAVREL_MENU_TIMEOUT:-300} dbus-run-session -- "$dir/bin/kavrel" @items.mac \
  >"$dir/out.txt" 2>&1) || { echo "kavrel ended with $?"; tail -20 "$dir/out.txt"; fail=1; }
[ -s "$picture" ] || { echo "no picture at $picture"; fail=1; }

# The macro's own log: every line read, no error.
diff <(sed 's/^/>/' "$macro") "$dir/run/items.LOG" >"$dir/macro_diff.txt" ||
  { echo "the macro log differs from the macro:"; cat "$dir/macro_diff.txt"; fail=1; }
grep -q '^>EXECUTE MACRO "_Script_View_Source"$' "$dir/run/items.LOG" || { echo "the macro did not reach its end"; fail=1; }

result=$build/tests/main_menu_items_run.txt
: > "$result"
while IFS=$'\t' read -r path command name how; do
  handled="Global command $command ($name): handled"
  unhandled="Global command $command ($name): no handler"
  table_line=$(grep -aF "Specials $command ($name): " "$log" | grep -aF "; nothing in this run carries it out" | head -1 |
               sed 's/^ *//') || true
  if [ "$how" = pane ]; then
    if grep -aqF "Unimplemented Specials Script: $name" "$log"; then
      echo "$path ($command): the pane command reached the global executor unhandled"; fail=1
      outcome="no handler"
    else
      outcome="run on the current pane"
    fi
  elif grep -aqF "$handled" "$log"; then
    outcome="handled"
  elif grep -aqF "$unhandled" "$log" && [ -n "$table_line" ]; then
    outcome="logged: $table_line"
  else
    echo "$path ($command $name): reached no handler"; fail=1
    outcome="no handler"
  fi
  printf '%s\t%s\t%s\n' "$path" "$command" "$outcome" >> "$result"
done < "$runs"
[ "$(wc -l < "$result")" -gt 60 ] || { echo "only $(wc -l < "$result") items ran"; fail=1; }
grep -aqF "Script stack after the start-up work: 0 entries" "$log" || { echo "the script stack is not empty after the macro"; fail=1; }
grep -aqF "End: clean shut-down marked" "$log" || { echo "the program did not end cleanly"; fail=1; }
echo "items: $result"
echo "picture $picture"
if [ "$fail" != 0 ]; then
  echo "---- message log (global commands)"; grep -a "Global command\|Specials\|Start-up macro:" "$log" | head -200
fi
exit "$fail"

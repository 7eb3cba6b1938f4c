#!/bin/bash
# What follows the current tab in the tabbed arrangement, in the real kavrel on an X server of the
# test's own (1024x768, without a window manager) over a copy of the installation run.sh makes
# (kavrel_shipped_run: every shipped work, no stored preference; the set-up helper of the first
# start is closed with Escape). Everything after the start-up macro is the mouse:
#   more      with one row of tabs at most ("UI\Main Tab Row Max Count" 1) and twelve KJV windows:
#             a click on "More tabs" and on the chooser's first entry brings that window back as
#             the current tab at the start of the row, left of "More tabs", which stays the row's
#             last tab;
#   switch    a new start with the KJV at 1 Samuel 4:1 and Scofield's notes at Romans 8:28 open
#             (Scofield's tab current): a click on the KJV's tab brings the Bible's pane menu
#             ("Bible") and its reference ("1 Samuel 4:1") to the menu bar and the reference bar
#             at once, without a click into the text; a click on Scofield's tab brings back
#             "Commentary Pane" and its reference;
#   style     on the KJV's tab, Options, Preferences..., "Abbreviations", "Compact", OK: the window's
#             caption, the tab and the reference bar name the book in the new style at once ("1Sa
#             4 (KJV)", "1Sa 4:1 (KJV)", "1Sa 4:1").
# Pictures: tests/screens_tab_follow/follow_{more,bible,commentary,style}.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
source "$here/preferences_helpers.sh"
screens_shipped_setup "$1" screens_tab_follow
printf '%s\n' "@ open @" 'OPEN BIBLES, "KJV", DK_BIBLE, "1 Samuel 4:1"' \
  'OPEN COMMENTARIES, "Scofield", DK_COMMENTARY_VERSE, "Romans 8:28"' >"$dir/run/open.mac"
{
  echo "@ many @"
  for book in Genesis Exodus Leviticus Numbers Deuteronomy Joshua Judges Ruth Esther Job Psalms Proverbs; do
    echo "OPEN BIBLES, \"KJV\", DK_BIBLE, \"$book 2:1\""
  done
} >"$dir/run/many.mac"

tab_line() { grep -a "^tab [0-9]*\*\{0,1\} \"$1" "$dump" | tail -1 || true; }
tab_rect() { awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' <<<"$1"; }
# The captions of the menu bar's menus, one line.
menus() { grep -a '^menu "' "$dump" | sed -E 's/^menu "([^"]*)".*/\1/' | paste -sd'|' - || true; }
key_box() { shown key_box | sed -E 's/^"([^"]*)".*/\1/'; }
document_title() { shown document_window | sed -E 's/^[^"]*"(.*)"$/\1/'; }
# The set-up helper of a new installation's first start closes with Escape; the main window then
# gets the keyboard back.
close_setup_helper() {
  local helper
  helper=$(x_new_window "Veldaro v4  Setup Helper")
  [ -n "$helper" ] || return 0
  x_take_keys "$helper"
  xdotool key Escape
  x_window_gone "$helper" || { echo "the set-up helper stayed"; fail=1; }
  x_take_keys "$window"
}

# more: a hidden window chosen from "More tabs".
screens_x 1024x768
kavrel_env=("VELDARO_PREFERENCES=UI\\Main Tab Row Max Count=1")
screens_start "@many.mac"
close_setup_helper
wait_until "more: the last window's tab" '[ -n "$(tab_line "Proverbs 2")" ] && [ -n "$(tab_line "More tabs")" ]' 60 || true
click "$(tab_rect "$(tab_line "More tabs")")"
wait_shown tab_chooser '1 *' || true
read -r x y w h <<<"$(rect tab_chooser)"
first=$(grep -a '^Tab chooser at' "$log" | tail -1 | sed -E 's/^[^"]*"([^"]*)".*/\1/')
xdotool mousemove $((x + w / 2)) $((y + 12)) click 1
wait_shown tab_chooser '0 *' || true
chosen=${first%% (*}
wait_match 10 "tab 0\\* \"$chosen*" "more: the chosen window ($first) is not the first and current tab:" tab_line "$chosen" || true
last=$(grep -a '^tab [0-9]' "$dump" | tail -1)
[[ "$last" == *'"More tabs"'* ]] || { echo "more: the row's last tab is $last, not \"More tabs\""; fail=1; }
picture follow_more

# switch and style: a new start with the row's default limit.
screens_stop
kavrel_env=()
screens_start "@open.mac"
wait_until "Scofield's tab" '[[ "$(tab_line "Romans 8")" == "tab "*"* "* ]]' || true

# switch: a click on the KJV's tab, nothing more.
click "$(tab_rect "$(tab_line "1 Samuel 4")")"
wait_match 20 'tab *\* "1 Samuel 4*' "switch: the KJV's tab is not current:" tab_line "1 Samuel 4" || true
wait_match 10 '*|Bible|*' "switch: after the click on the KJV's tab the menus are" menus || true
wait_match 10 "1 Samuel 4:1" "switch: after the click on the KJV's tab the reference bar shows" key_box || true
picture follow_bible
click "$(tab_rect "$(tab_line "Romans 8")")"
wait_match 10 '*|Commentary Pane|*' "switch: after the click on Scofield's tab the menus are" menus || true
wait_match 10 "Romans 8:*" "switch: after the click on Scofield's tab the reference bar shows" key_box || true
picture follow_commentary

# style: the compact abbreviation style saved while the KJV's tab is current.
click "$(tab_rect "$(tab_line "1 Samuel 4")")"
wait_match 10 "1 Samuel 4:1" "style: before the change the reference bar shows" key_box || true
wait_match 10 "1 Samuel 4 (KJV)" "style: before the change the window's caption is" document_title || true
if preferences_open style; then
  preferences_node Abbreviations
  wait_present 'list_item Default_Abbreviation_List_Box "Compact"' &&
    click "$(rect 'list_item Default_Abbreviation_List_Box "Compact"')"
  wait_shown 'list_item Default_Abbreviation_List_Box "Compact"' 'current *' || true
  preferences_close OK_Button style || true
  x_take_keys "$window"
  wait_match 10 "1Sa 4 (KJV)" "style: after the change the window's caption is" document_title || true
  wait_match 10 '*"1Sa 4:1 (KJV)"*' "style: after the change the tab is" tab_line "1Sa 4" || true
  wait_match 10 "1Sa 4:1" "style: after the change the reference bar shows" key_box || true
  picture follow_style
fi

exit $fail

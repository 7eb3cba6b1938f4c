#!/bin/bash
# What the Preferences dialog's look-and-feel settings change in the running kavrel, by mouse and
# keys on an X server of the test's own, over an installation of its own with the KJV and
# Scofield's notes (the classic arrangement). A start-up macro opens John 3:16 (the stage). Then:
#   at the start  the "Pathmarks: " label and the information panel's button stand on the local
#                 toolbar and the Window menu offers "Display/Hide Bible Verse" (tool labels and
#                 information panels are on by default), the menus show no pictures ("No Menu
#                 Bitmaps" is on by default), and with "Hide search" (on by default) the main
#                 toolbar shows the concordance's button, not the new-search button, and the Bible
#                 pane's search button is disabled; the interlinear's new-reference button, one of
#                 the buttons of the 2.1 style (on by default), stands on the local toolbar;
#   the dialog    the "Spacing" node of the tree, clicked from the first page, brings its group
#                 into view; there the toolbar size is typed as 200, on the "2.1
#                 compatibility" page "Show tool labels", "Info panels enabled", "Hide Search",
#                 "No bitmaps on menus" and "2.1 style buttons" are clicked off, and the dialog
#                 saved: the main toolbar is
#                 at once about twice as tall as before, the label is hidden, the information
#                 panel's button has left the local toolbar, the Window menu no longer offers
#                 "Display/Hide Bible Verse", "Preferences..." in the Options menu shows the
#                 picture of its button, the main toolbar shows the new-search button instead
#                 of the concordance's, the open Bible pane's search button is enabled at once,
#                 and the new-reference button has gone back to the button pool;
#   the restart   all stay so (the stored "Toolbar magnification" is 200 in preferences_dump), and
#                 the Bible pane's search button is enabled; "Hide Search" clicked on again and
#                 saved disables it at once and brings the concordance's button back.
#   captions      a start-up macro opens the Commentary window on Scofield at John 3:16: its verse
#                 pane is captioned "Commentary (John 3:16)"; on the "Commentaries/Study Notes"
#                 group "Short tab titles" is clicked on and the dialog saved: the caption is
#                 "John 3:16" at once, the store holds "Reduced caption text" on, and after a
#                 restart the pane is captioned short from the start. In the same dialog "2.1 style
#                 buttons" is clicked on again: the new-reference button is back on the local
#                 toolbar at once, and after the restart.
#   tabs          in the tabbed arrangement the Bible's tab names the work after the place ("John
#                 3:16 (KJV)") and the main toolbar's large buttons show pictures and words; on
#                 "Version 4 Interface" "RW Name On Left" is clicked on, "Show button text" off
#                 and the dialog saved: the tab is at once "(KJV) John 3:16" and the large buttons
#                 show their pictures without words, and so after a restart.
# Pictures: tests/preferences_apply/apply_{start,spacing,labels,saved,restart}.png,
# apply_captions_{full,dialog,short,restart}.png and apply_tabs_{right,left}.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
source "$here/preferences_helpers.sh"
screens_setup "$1" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX
screens=$build/tests/preferences_apply
mkdir -p "$screens"
printf '%s\n' "@ open @" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$dir/run/open.mac"
printf '%s\n' "@ notes @" 'OPEN COMMENTARIES, "Scofield", DK_COMMENTARY_VERSE, "John 3:16"' >"$dir/run/notes.mac"

# The main toolbar's height on the screen.
toolbar_height() { rect 'main_toolbar 0' | awk '{ print $4 }'; }
# Waits (a minute at most) until the main toolbar is at least the height given.
wait_toolbar_at_least() {
  for _ in $(seq 1 600); do [ "$(toolbar_height)" -ge "$1" ] 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# The line of the item in the menu of the menu bar, opened for it (by a click) and closed again;
# empty when the open menu has no such item.
menu_item_line() {
  local line="" i
  choose_menu_bar "$1"
  for i in $(seq 1 100); do
    line=$(grep -a "^menu_item \"$2\" " "$dump" || true)
    [ -n "$line" ] && break
    # The menu has been open a while and its items are listed: the item is not among them.
    [ "$i" -ge 20 ] && grep -aq '^menu_item ' "$dump" && break
    sleep 0.1
  done
  xdotool key Escape
  for _ in $(seq 1 100); do grep -aq '^menu_item ' "$dump" || break; sleep 0.1; done
  echo "$line"
}
# The line of "Preferences..." in the Options menu.
preferences_item() { menu_item_line Options "Preferences..."; }
# The line of "Display/Hide Bible Verse" in the Window menu.
verse_item() { menu_item_line Window "Display/Hide Bible Verse"; }
# A main toolbar's button by its glyph: shown, showing its picture, showing its words ("none" when
# the toolbar does not hold it).
main_button() { shown "main_button $1 $2" | awk '{ print ($1 == "none") ? $1 : $1 " " $2 " " $3 }'; }
# With "Hide search" the main toolbar holds the concordance's button, without it the new-search
# button (WHEN says when); with "pane" the Bible pane has its search button disabled with it and
# enabled without.
expect_search_buttons() {
  local hide=$1 when=$2 search concordance state
  if [ "$hide" = 1 ]; then search=none concordance="1 1 1" state=disabled; else search="1 1 1" concordance=none state=enabled; fi
  wait_match 60 "$search" "$when: the main toolbar's new-search button is" main_button 0 DO_SEARCH || true
  wait_match 60 "$concordance" "$when: the main toolbar's concordance button is" main_button 0 CONCORDANCE_BUTTON || true
  [ "${3:-}" = pane ] || return 0
  wait_shown search_current_button "1 * $state" || echo "$when: the pane's search button is not $state"
}
# Where the interlinear's new-reference button lies (local_toolbar or pool), WHEN says when.
expect_new_reference_button() {
  wait_match 60 "$1" "$2: the new-reference button of the 2.1 style lies in" new_reference_place || true
}
new_reference_place() { shown 'style_2_1_button R_BUTTON' | awk '{ print $1 }'; }
# Opens a menu of the menu bar.
choose_menu_bar() { click "$(grep -a "^menu \"$1\" " "$dump" | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')"; }

screens_x 1280x900
screens_start "@open.mac" /CLASSIC
wait_shown document_window '1 *"John 3 (KJV)"' || true
wait_shown 'main_toolbar 0' '1 *' || true
wait_settled
before=$(toolbar_height)
picture apply_start
[ "${before:-0}" -gt 0 ] || { echo "start: the main toolbar has no height: $(shown 'main_toolbar 0')"; fail=1; }
wait_shown 'tool_label 0 Pathmarks_Label' '1 * "Pathmarks: "' || true
wait_shown info_panel_button '1 *' || true
case "$(preferences_item)" in
  *" picture "*) echo "start: the menus show pictures though they are off by default"; fail=1 ;;
  "") echo "start: no Preferences... item in the Options menu"; fail=1 ;;
esac
[ -n "$(verse_item)" ] || { echo "start: no Display/Hide Bible Verse item in the Window menu"; fail=1; }
expect_search_buttons 1 start pane
expect_new_reference_button local_toolbar start

if preferences_open dialog; then
  wait_settled
  preferences_node Spacing
  if wait_shown 'spin Toolbar_Magnification' '100 *'; then
    # The group's node brings the group into the dialog's view, also from another page.
    wait_settled
    read -r dx dy dw dh <<<"$(rect 'dialog Preferences_Dialog')"
    read -r _ sy _ sh <<<"$(rect 'spin Toolbar_Magnification')"
    [ "$sy" -gt "$dy" ] && [ $((sy + sh)) -lt $((dy + dh - 80)) ] ||
      { echo "dialog: the toolbar size box ($(rect 'spin Toolbar_Magnification')) is out of the dialog's view ($dx $dy $dw $dh)"; fail=1; }
    picture apply_spacing
    type_until 'spin Toolbar_Magnification' Preferences_Dialog Toolbar_Magnification 200 '200 *' || true
  fi
  preferences_node "2.1 compatibility"
  if wait_shown 'check Show_Tool_Labels' '1 *'; then
    click "$(rect 'check Show_Tool_Labels')"
    wait_shown 'check Show_Tool_Labels' '0 *' || true
  fi
  for box in Info_Panels_Enabled Hide_Search No_Menu_Bitmaps Buttons_Ala_2_1; do
    preferences_check "$box" 1 0
  done
  picture apply_labels
  preferences_close OK_Button dialog
fi
# Twice the size, give or take the toolbar's fixed margins.
wait_toolbar_at_least $((before * 3 / 2)) ||
  { echo "saved: the main toolbar is $(toolbar_height) pixels tall, not about twice the $before before"; fail=1; }
wait_shown 'tool_label 0 Pathmarks_Label' '0 *' || true
wait_shown info_panel_button none || true
case "$(preferences_item)" in
  *" picture "*) ;;
  *) echo "saved: the Preferences... item shows no picture: $(preferences_item)"; fail=1 ;;
esac
[ -z "$(verse_item)" ] || { echo "saved: the Window menu still offers Display/Hide Bible Verse"; fail=1; }
expect_search_buttons 0 saved pane
expect_new_reference_button pool saved
picture apply_saved
screens_quit

"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" | grep -aqx 'Toolbar magnification = 200' ||
  { echo "restart: the stored toolbar size is not 200: $("$dir/tests/preferences_dump" --store "$dir/VAK.DAT" | grep -a '^Toolbar')"; fail=1; }
screens_start "@open.mac" /CLASSIC
wait_shown 'main_toolbar 0' '1 *' || true
wait_toolbar_at_least $((before * 3 / 2)) ||
  { echo "restart: the main toolbar is $(toolbar_height) pixels tall, not about twice the $before of the first start"; fail=1; }
wait_shown 'tool_label 0 Pathmarks_Label' '0 *' || true
wait_shown info_panel_button none || true
case "$(preferences_item)" in
  *" picture "*) ;;
  *) echo "restart: the Preferences... item shows no picture: $(preferences_item)"; fail=1 ;;
esac
[ -z "$(verse_item)" ] || { echo "restart: the Window menu offers Display/Hide Bible Verse"; fail=1; }
expect_search_buttons 0 restart pane
expect_new_reference_button pool restart
picture apply_restart
# "Hide Search" clicked on again and saved: the open Bible pane's search button is disabled at once.
if preferences_open "hide search"; then
  preferences_node "2.1 compatibility"
  preferences_check Hide_Search 0 1
  preferences_close OK_Button "hide search"
fi
expect_search_buttons 1 "hidden again" pane
screens_quit

# The commentary's captions, full and short.
verse_caption() { wait_shown 'pane "Commentary Pane"' "\"$1\" *"; }
screens_start "@notes.mac" /CLASSIC
wait_shown document_window '1 *"Scofield Reference Notes, 1917 Edition"' || true
verse_caption "Commentary (John 3:16)" || true
picture apply_captions_full
if preferences_open captions; then
  preferences_node "Commentaries/Study Notes"
  if wait_shown 'check Reduced_Caption_Text' '0 *'; then
    preferences_check Reduced_Caption_Text 0 1
    picture apply_captions_dialog
  fi
  preferences_node "2.1 compatibility"
  preferences_check Buttons_Ala_2_1 0 1
  preferences_close OK_Button captions
fi
verse_caption "John 3:16" || true
expect_new_reference_button local_toolbar captions
picture apply_captions_short
screens_quit
stored=$("$dir/tests/preferences_dump" --store "$dir/VAK.DAT")
grep -aqx 'Reduced caption text = true' <<<"$stored" ||
  { echo "captions: the store does not hold short captions: $(grep -a '^Reduced caption' <<<"$stored")"; fail=1; }
grep -aqx '2.1 Style buttons = true' <<<"$stored" ||
  { echo "captions: the store does not hold the 2.1 style on: $(grep -a '^2.1' <<<"$stored")"; fail=1; }
screens_start "@notes.mac" /CLASSIC
verse_caption "John 3:16" || true
expect_new_reference_button local_toolbar "captions restart"
picture apply_captions_restart
screens_quit

# The tabs' captions, the work's name after the place and then before it.
first_tab() { grep -a '^tab 0' "$dump" | tail -1 | sed -E 's/^tab 0\*? "([^"]*)".*/\1/'; }
# The large buttons of the tabbed arrangement's main toolbar: pictures and words, then pictures only.
large_buttons() {
  local button
  for button in main_back main_print main_help; do
    wait_match 60 "1 1 $1" "$2: the main toolbar's $button (shown, picture, words) is" main_button 1 "$button" || true
  done
}
screens_start "@open.mac"
wait_match 60 'John 3* (KJV)' "tabs: the first tab's caption is" first_tab || true
large_buttons 1 tabs
picture apply_tabs_right
if preferences_open tabs; then
  preferences_node "Version 4 Interface"
  for change in "RW_Name_On_Left 0 1" "Show_Button_Text 1 0"; do
    read -r box from to <<<"$change"
    preferences_check "$box" "$from" "$to"
  done
  preferences_close OK_Button tabs
fi
wait_match 60 '(KJV) John 3*' "tabs: after the dialog the first tab's caption is" first_tab || true
large_buttons 0 "tabs after the dialog"
picture apply_tabs_left
screens_quit
screens_start "@open.mac"
wait_match 60 '(KJV) John 3*' "tabs: after a restart the first tab's caption is" first_tab || true
large_buttons 0 "tabs after a restart"
screens_quit

if [ "$fail" != 0 ]; then tail -40 "$log" 2>/dev/null || true; exit 1; fi
echo "pictures in $screens/apply_*.png"

#!/bin/bash
# The toolbar editor in the real kavrel (classic interface, offscreen) over an installation of the
# test's own: a start-up macro runs global command 180 (Script_Toolbar_Properties), which shows
# the editor; the test hooks drop an entry of its command list on main toolbar 0 and close it
# with Close, which saves the main toolbars; the next run reads them back.
#   edit     "Edit>Word count" is placed on main toolbar 0; "Edit>Clear" (its button is on main
#            toolbar 0 already) is not listed; each category is listed once ("Commentary
#            Pane" once for its three templates); the editor's picture is left in
#            tests/pane_output/kavrel_toolbar_editor.png;
#   restart  the next start restores the saved toolbars and main toolbar 0 still holds the
#            word-count button after the buttons it had, the callback button still hidden;
#   clicks   right clicks with a KJV window open (VELDARO_RIGHT_CLICK): the status bar's menu, the
#            pane's menu (the shared pane items first), the main form's own menu (the workspace
#            menu), a toolbar's position menu, a bookshelf button's menu, and the help of a
#            plain button (its help context in the help window's log line).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
# The status bar shown, as the runs below dock it and click it.
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Status bar\\Enabled=1" >/dev/null
log=$dir/root/windows/MESSAGES.LOG
fail=0

# One run: its name, then the macro's lines (kavrel_macro_run; the test hooks' variables are set on
# the call).
run() {
  VELDARO_LOG_GLOBAL_COMMANDS=1 VELDARO_LOG_MAIN_TOOLBAR=1 kavrel_macro_run "$build/tests/pane_output/kavrel_toolbar_$1.png" "$@"
}
toolbar_line() { grep -a '^ *Main toolbar 0:' "$log" | tail -1 | sed 's/^ *//'; }

picture=$build/tests/pane_output/kavrel_toolbar_editor.png
rm -f "$picture"
run before "EXECUTE SCRIPT_CASCADE"
before=$(toolbar_line)
[ -n "$before" ] || { echo "before: main toolbar 0 was not logged"; fail=1; }
case "$before" in *WORD_COUNT_BUTTON*) echo "before: the word-count button is on main toolbar 0 already"; fail=1 ;; esac

VELDARO_TOOLBAR_EDIT="Edit>Clear" run edit "EXECUTE SCRIPT_TOOLBAR_PROPERTIES"
expect edit "Toolbar editor: Edit>Clear not listed"
VELDARO_TOOLBAR_EDIT="Edit>Word count" VELDARO_TOOLBAR_EDITOR_PICTURE=$picture run edit "EXECUTE SCRIPT_TOOLBAR_PROPERTIES"
expect edit "Global command 180"
expect edit "Toolbar editor: Edit>Word count placed on main toolbar 0"
# Each category once: the three commentary pane templates' menus are one "Commentary Pane".
categories=$(grep -a '^ *Toolbar editor categories: ' "$log" | tail -1 | sed 's/^ *Toolbar editor categories: //')
[ "$(printf '%s\n' "$categories" | sed 's/ | /\n/g' | grep -c '^Commentary Pane$')" = 1 ] &&
  [ -z "$(printf '%s\n' "$categories" | sed 's/ | /\n/g' | sort | uniq -d)" ] ||
  { echo "edit: the editor's categories are: $categories"; fail=1; }
[ "$(toolbar_line)" = "$before WORD_COUNT_BUTTON" ] ||
  { echo "edit: main toolbar 0 holds: $(toolbar_line)"; fail=1; }
[ -s "$picture" ] || { echo "edit: no picture of the editor at $picture"; fail=1; }

run restart "EXECUTE SCRIPT_CASCADE"
grep -aq "Main toolbars restored: [1-9]" "$log" || { echo "restart: no main toolbar was restored"; fail=1; }
[ "$(toolbar_line)" = "$before WORD_COUNT_BUTTON" ] ||
  { echo "restart: main toolbar 0 holds: $(toolbar_line) (before the edit: $before)"; fail=1; }
VELDARO_RIGHT_CLICK="status bar;pane;main form;main toolbar 0;bookshelf 0;HELP_BUTTON;PRIOR_WINDOW_BUTTON" \
  run clicks 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"'
expect clicks "Right click on status bar: menu Position [Default | Top | Bottom] | Help..."
# The pane menu's Crossrefs and Pathmarks hold each category's item.
expect clicks "Right click on pane: menu Text Styles... | Paragraph Styles... | Alignment [Default | Left | Right | Center | Full] | Crossrefs [Bible Studies... | Bibles... | Commentaries... | Cross-reference Tools... | Dictionaries And Encyclopedias... | General Books... | Greek/Hebrew Study Tools... | Hymnals... | Maps... | Photos... | Sermons... | Timelines... | Topical Bibles... | Word Studies...] | Pathmarks [Bible Studies... | Bibles... | Commentaries... | Cross-reference Tools... | Dictionaries And Encyclopedias... | General Books... | Greek/Hebrew Study Tools... | Hymnals... | Maps... | Photos... | Sermons... | Timelines... | Topical Bibles... | Word Studies...] | Pane Help | Window Help | Navigation [Next embedding | Prior embedding | Next like embedding | Prior like embedding | Next Bible reference | Prior Bible reference] | View highlighted topic | Toggle Footnotes | Title page and copyright..."
expect clicks "Right click on main form: menu Clear clipboard | Text Styles... | Preferences... | Close All | Cascade | Tile | Arrange icons | Help | Tutorials | Copyright Notices... | Print [Selection | Article | Page | Reference work...] | Exit"
expect clicks "Right click on main toolbar 0: menu Position [Default | Top | Bottom | Left | Right] | Help..."
expect clicks "Right click on bookshelf 0: menu Reorganize existing material... | What's This?"
expect clicks "Right click on HELP_BUTTON: no menu"
expect clicks "(help context 1611)"
expect clicks "Right click on PRIOR_WINDOW_BUTTON: no menu"
expect clicks "(help context 1615)"
echo "picture $picture"
exit "$fail"

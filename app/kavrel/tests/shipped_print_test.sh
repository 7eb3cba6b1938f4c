#!/bin/bash
# Printing on the installation run.sh makes (kavrel_shipped_run: every shipped work, a new user's
# preferences), with the sample maps and timeline added, in the running kavrel on an X server of
# the test's own without printers (Qt's printer writes PDF files only, once one is named). Start-up
# macros only open the window; everything after is a reader's keys and clicks: File > Print... (the
# menu clicked), a choice of the print options clicked and Return, then the print dialog a job
# without printer offers, the test's file typed into "Output file" and Return. Each PDF is read
# back with pdftotext. Shows:
#   1. the print options open with an option the reader can choose checked (nothing is selected,
#      so "Selection" is offered disabled and is not the one checked);
#   2. Article at John 3:17 prints John 3:17 under its heading ("God sent not his Son"), not the
#      first verse of its paragraph (John 3:16); at John 4:10 John 4:10 ("living water"), not 4:1;
#   3. the interlinear at John 3:16, File > Print... Article twice: each PDF holds the verse's
#      words with their Strong's numbers (God, 2316) and the work's source line, not the next
#      verse, and kavrel still runs.
# Pictures: BUILD/tests/shipped_print/*.png.
set -euo pipefail
export LC_ALL=C
source "$(dirname "$0")/kavrel_installation.sh"
source "$(dirname "$0")/screens_dump.sh"
source "$(dirname "$0")/shipped_print_helpers.sh"
screens_shipped_setup "$1" shipped_print
kavrel_env=()
# The print dialog proposes its files in the home folder: the test's own.
export HOME=$dir/home
mkdir -p "$HOME"
# The sample maps and timeline, compiled by the build's compiler, beside the shipped works.
bash "$(dirname "$0")/../../../scripts/make-map-fixtures.sh" "$dir/maps" >/dev/null
bash "$(dirname "$0")/../../../scripts/make-timeline-fixtures.sh" "$dir/timelines" >/dev/null
kavrel_compile "$dir/maps/HolyLandMaps"
kavrel_compile "$dir/timelines/BibleTimeline"
cp "$dir/maps/HolyLandMaps.KDR" "$dir/timelines/BibleTimeline.KDR" "$works/"
export LARKMOOR_ROOT=$dir/root
screens_x 1024x768

# File > Print..., the menu clicked with the mouse.
file_print() {
  x_take_keys "$window"
  choose_menu File 'Print...'
}
# The print options of File > Print...: the checked option must be one the pane offers; the option
# named is clicked (a picture of the dialog when a name is given) and Return prints it.
choose_option() {
  wait_dialog PrintOptionsDlg '^Print' || return 1
  wait_settled
  local checked
  checked=$(grep -a '^check [A-Za-z]* 1 ' "$dump" || true)
  [ -n "$checked" ] || { echo "$3: the print options open with no option checked"; fail=1; }
  case "$checked" in *disabled*) echo "$3: the print options open with a disabled option checked: $checked"; fail=1 ;; esac
  [ -z "${2:-}" ] || picture "$2"
  # A radio button takes a click on its circle or its caption: near its left edge.
  local x y w h
  read -r x y w h <<<"$(rect "check $1")"
  xdotool mousemove $((x + 8)) $((y + h / 2)) click 1
  wait_shown "check $1" '1 *' || return 1
  xdotool key Return
  wait_shown 'dialog PrintOptionsDlg' none
}
# The PDF's text (lines joined) holds each text given after the name; one starting "!" it lacks.
expect_pdf() {
  local pdf=$1 what=$2 text wanted
  shift 2
  text=$(pdftotext "$pdf" - 2>/dev/null | tr '\n' ' ' || true)
  for wanted in "$@"; do
    case "$wanted" in
      !*) case "$text" in *"${wanted#!}"*) echo "$what: the PDF holds \"${wanted#!}\": $text"; fail=1 ;; esac ;;
      *) case "$text" in *"$wanted"*) ;; *) echo "$what: the PDF lacks \"$wanted\": $text"; fail=1 ;; esac ;;
    esac
  done
}
# The main toolbar's Print button clicked.
toolbar_print() {
  local button
  button=$(grep -a '^main_button [01] main_print 1 ' "$dump" | tail -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')
  [ -n "$button" ] || { echo "$1: the main toolbar shows no Print button"; fail=1; return 1; }
  x_take_keys "$window"
  click "$button"
}

# 1 and 2: the Article at John 3:17, then at John 4:10.
if start_on 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:17"' 'John 3:17' 'Bible Pane'; then
  file_print
  choose_option Article options_opened 'John 3:17' && print_to "$dir/john_3_17.pdf" 'John 3:17' &&
    expect_pdf "$dir/john_3_17.pdf" 'John 3:17' 'John 3:17' 'God sent not his Son' '!so loved the world'
fi
if start_on 'OPEN BIBLES, "KJV", DK_BIBLE, "John 4:10"' 'John 4:10' 'Bible Pane'; then
  file_print
  choose_option Article '' 'John 4:10' && print_to "$dir/john_4_10.pdf" 'John 4:10' &&
    expect_pdf "$dir/john_4_10.pdf" 'John 4:10' 'John 4:10' 'living water' '!Pharisees had heard'
fi

# 3: the interlinear, printed twice.
if start_on 'OPEN "GREEK/HEBREW STUDY TOOLS", "KJVMAP", DK_INTERLINEAR, "John 3:16"' interlinear 'Interlinear Pane'; then
  picture interlinear_opened
  for round in 1 2; do
    file_print
    choose_option Article '' "interlinear $round" && print_to "$dir/interlinear_$round.pdf" "interlinear $round" &&
      expect_pdf "$dir/interlinear_$round.pdf" "interlinear $round" 'loved the' '2316' 'PUBLIC DOMAIN' '!condemn'
    holds_for "interlinear print $round" 3 'alive "interlinear print $round"' || break
  done
fi

alive 'at the end' || true
echo "pictures in $screens"
exit $fail

// Find and replace in a pane's editor through the pane's modeless find and replace dialogs.
//
// The range searched: with a selection, from its start to its end, but when the caret lies in it
// (its ends included), from the caret on (down) or up to the position before the caret (up);
// without one, from the caret to the end (down) or from the start to the position before the
// caret (up). A search that finds nothing shows message 388 and leaves the selection as it was;
// the search does not wrap round.
//
// The editor's search flags: 16 puts the caret after the match and gives the editor the focus,
// 8 selects the match in selection set 0, 1 searches backwards, 2 compares letter case, 4 finds
// the text inside longer words (without it only whole words match).
#include <QApplication>
#include <algorithm>
#include <string>

#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/find_dialog.h"
#include "app_script/pane_control.h"
#include "foundation/message_table.h"
#include "pane_boxes.h"

namespace app_script {

namespace {

constexpr int32_t kEnd_Of_Text = 2147483647;
constexpr int32_t kSearch_Down = 24, kSearch_Up = 25, kMatch_Case = 2, kAnywhere = 4;

// The selection set that marks a match.
constexpr int32_t kMatch_Set = 2;

struct Trange {
  int32_t start = 0, end = kEnd_Of_Text;
};

Trange search_range(display::TAbstract_Virtual_Editor& ve, bool down) {
  const int32_t caret = ve.Get_Caret_Position();
  const int32_t first = ve.Selection_Start_Offset(0), last = ve.Selection_End_Offset(0);
  if (first >= 0 && last >= 0 && first != last) {
    const int32_t low = std::min(first, last), high = std::max(first, last);
    if (caret < low || caret > high) return {low, high};
  }
  if (down) return {caret, kEnd_Of_Text};
  return {0, std::max(caret - 1, 0)};
}

int32_t search_flags(uint32_t options) {
  int32_t flags = (options & frDown) ? kSearch_Down : kSearch_Up;
  if (options & frMatchCase) flags |= kMatch_Case;
  if ((options & frWholeWord) == 0) flags |= kAnywhere;
  return flags;
}

void no_match(const std::string& text) {
  pane_boxes::Show(foundation::Substitute_1(foundation::Msg_No_Matches_Found_For_388(), text), 3926);
}

TFind_Dialog* make_dialog(TVLDR_Control* pane, bool with_replace) {
  auto* dialog = new TFind_Dialog(pane, with_replace);
  dialog->setObjectName(with_replace ? "ReplaceDialog" : "FindDialog");
  dialog->On_Find = [pane, with_replace] { pane->Send_Command(with_replace ? 85 : 84); };
  if (with_replace) dialog->On_Replace = [pane] { pane->Send_Command(86); };
  return dialog;
}

}  // namespace

void TVLDR_Control::Show_Find_Dialog() {
  if (find_dialog_ == nullptr) find_dialog_ = make_dialog(this, false);
  find_dialog_->show();
}

void TVLDR_Control::Show_Replace_Dialog() {
  if (replace_dialog_ == nullptr) replace_dialog_ = make_dialog(this, true);
  replace_dialog_->show();
}

void TVLDR_Control::Find_Next(bool from_replace_dialog) {
  TFind_Dialog* dialog = from_replace_dialog ? replace_dialog_ : find_dialog_;
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (dialog == nullptr || editor == nullptr) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  editor->setFocus();
  ve.Set_Selection_Range(kMatch_Set, 0, 0);
  const std::string text = dialog->Find_Text();
  const uint32_t options = dialog->Options();
  const Trange range = search_range(ve, (options & frDown) != 0);
  const int32_t hit = text.empty() ? -1 : ve.Find_Text(text.c_str(), range.start, search_flags(options), range.end);
  if (hit < 0) {
    no_match(text);
  } else {
    ve.Set_Selection_Range(kMatch_Set, hit, hit + int32_t(text.size()));
    ve.Set_Selection_Range(0, hit, hit + int32_t(text.size()));
  }
  if (!ve.Caret_Fully_Visible()) ve.Scroll_Caret_Into_Window();
}

void TVLDR_Control::Replace() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (replace_dialog_ == nullptr || editor == nullptr) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  const std::string text = replace_dialog_->Find_Text();
  const std::string replacement = replace_dialog_->Replace_Text();
  const uint32_t options = replace_dialog_->Options();
  const int32_t flags = search_flags(options | frDown);
  Trange range = search_range(ve, true);
  auto replace_at = [&](int32_t hit) {
    ve.Set_Selection_Range(0, hit, hit + int32_t(text.size()));
    ve.Set_Selection_Text(0, replacement.c_str());
    const int32_t after = hit + int32_t(replacement.size());
    ve.Set_Selection_Range(kMatch_Set, hit, after);
    return after;
  };
  if (text.empty() || ve.Get_Read_Only()) {
    no_match(text);
  } else if (options & frReplaceAll) {
    for (int32_t hit; (hit = ve.Find_Text(text.c_str(), range.start, flags, range.end)) >= 0;) {
      const int32_t after = replace_at(hit);
      if (range.end != kEnd_Of_Text) range.end += int32_t(replacement.size()) - int32_t(text.size());
      range.start = after;
    }
    ve.Set_Selection_Range(0, 0, 0);
    ve.Set_Selection_Range(kMatch_Set, 0, 0);
  } else {
    const int32_t hit = ve.Find_Text(text.c_str(), range.start, flags, range.end);
    if (hit < 0)
      no_match(text);
    else
      replace_at(hit);
  }
  if (!ve.Caret_Fully_Visible()) ve.Scroll_Caret_Into_Window();
  editor->setFocus();
}

}  // namespace app_script

/*
 * Serves two requests with the same reference dialog: the choice of a work and range for a new
 * note, and a plain query for a reference. Start_New_Study_Note_Dialog registers both with the
 * code that asks, and Finish_New_Study_Note_Dialog withdraws them. Each request loads the caller's
 * values into a dialog local to the call and writes them back only when it is confirmed, so a
 * cancelled one leaves them unchanged.
 */
#include "app_dialogs/new_study_note_dialog.h"

#include "app_core/catalogue_lookups.h"
#include "app_core/query_reference.h"
#include "app_dialogs/bible_reference_dialog.h"
#include "app_panes/study_notes.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

// The "Verse Reference" dialog where the program asks for a reference (a commentary window opened
// without one, a commentary pane's reference query): the caption, the mode and the text given; the
// confirmed range text back.
class Tverse_reference_face final : public app_core::TReference_Dialog_Face {
 public:
  bool Show_Reference_Dialog(const std::string& caption, bool verse_only, int32_t note_range_mode,
                             std::string& text) override {
    TBible_Reference_Dialog dialog;
    if (!caption.empty()) dialog.setWindowTitle(platform::ui::toolkit_text(caption));
    dialog.Set_Verse_Only_Mode(verse_only);
    dialog.Set_NoteRangeFlag(note_range_mode);
    dialog.Set_RangeText(text);
    if (dialog.Show_Modal() != app_shell::mrOk) return false;
    text = dialog.RangeText();
    return true;
  }
};

// Registered by address, so it must outlive each query made before the finish function runs.
Tverse_reference_face verse_reference_face;

}  // namespace

bool Ask_New_Note(app_panes::TNew_Note_Request& request) {
  TBible_Reference_Dialog dialog;
  dialog.RefWorkLabel->setText(platform::ui::toolkit_text(foundation::Msg_Reference_Work_415()));
  dialog.RefWorks->clear();
  // One row per name in the same order makes a row number an index into Work_Names too.
  for (const std::string& name : request.Work_Names) dialog.RefWorks->addItem(platform::ui::toolkit_text(name));
  // With three works, both 5 and -1 fall back to 0.
  const int selected = request.Selected >= 0 && request.Selected < dialog.RefWorks->count() ? request.Selected : 0;
  if (dialog.RefWorks->count() > 0) {
    dialog.RefWorks->setCurrentIndex(selected);
    dialog.Set_RefWorkNum(app_core::Find_Reference_Work(request.Work_Names[size_t(selected)]));
    // Set once more so that the box ends on the chosen row whatever the call above does to it.
    dialog.RefWorks->setCurrentIndex(selected);
  }
  dialog.RefWorks->setEnabled(request.Work_Box_Enabled);
  dialog.RW_Panel_Widget->setVisible(request.Work_Box_Enabled);
  dialog.Set_NoteRangeFlag(request.Note_Range_Flag);
  dialog.Set_RangeText(request.Range_Text);
  if (dialog.Show_Modal() != app_shell::mrOk) return false;
  request.Range_Text = dialog.RangeText();
  request.Selected = dialog.RefWorks->currentIndex();
  return true;
}

void Start_New_Study_Note_Dialog() {
  app_panes::Set_New_Note_Chooser(Ask_New_Note);
  app_core::Set_Reference_Dialog_Face(&verse_reference_face);
}

void Finish_New_Study_Note_Dialog() {
  app_panes::Set_New_Note_Chooser(nullptr);
  app_core::Set_Reference_Dialog_Face(nullptr);
}

}  // namespace app_dialogs

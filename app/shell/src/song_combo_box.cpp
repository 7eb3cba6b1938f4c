// TSong_Combo_Box.
#include "app_shell/song_combo_box.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>

#include "app_core/catalogue_lookups.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_shell/selection_dialogs.h"
#include "foundation/data_kinds.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// An index outside the catalogue, such as -1, gives false before Get_Item is reached, and so does
// an empty entry.
bool holds_songs(int32_t work) {
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  if (work < 0 || work >= works.Count()) return false;
  const app_core::TReference_Work_Info* info = works.Get_Item(work);
  return info && info->Has_Kind(foundation::DK_Song_Text);
}

int32_t first_song_work() {
  for (int32_t work = 0; work < app_core::Reference_Work_List().Count(); ++work)
    if (holds_songs(work)) return work;
  return -1;
}

}  // namespace

TSong_Combo_Box::TSong_Combo_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {}

// Starts from the box's own work, or the first work with song text when that one has none. An
// empty result stands for no such work, a dismissed dialog or no chosen song, and take() then
// leaves the box alone.
std::string TSong_Combo_Box::ask(TSong_Dialog& dialog, bool all_works) {
  int32_t work = Get_Reference_Work();
  if (!holds_songs(work)) work = first_song_work();
  if (work < 0) return std::string();
  // The dialog finds the work by its short name.
  dialog.RefWorks->clear();
  for (int32_t i = 0; i < app_core::Reference_Work_List().Count(); ++i)
    if (i == work || (all_works && holds_songs(i)))
      dialog.RefWorks->addItem(platform::ui::toolkit_text(app_core::Reference_Work_Short_Name(i)));
  dialog.Select_Reference_Work(work);
  dialog.Reference_Panel->hide();
  if (dialog.Show_Modal() != mrOk || dialog.Chosen() < 0) return std::string();
  return platform::ui::stored_text(dialog.Chosen_Text());
}

// The title is the box's text; the bound pane looks the song up by it.
void TSong_Combo_Box::take(const std::string& title) {
  if (title.empty()) return;
  Set_Text(title);
  Take_Typed_Text();
  Focus_Current_Pane();
  if (On_Change) On_Change();
  // Read back last, so it holds the text as Take_Typed_Text() and On_Change left it.
  Kept_Text = Get_Text();
}

void TSong_Combo_Box::Choose_Song() {
  std::string title;
  {
    // The inner block destroys the dialog before take() moves the focus and runs On_Change.
    TSong_Dialog dialog(window());
    title = ask(dialog, true);
  }
  take(title);
}

void TSong_Combo_Box::Activate() {
  // One dialog serves later calls too. If its parent window deletes it, the QPointer turns null
  // and the next call makes another.
  static QPointer<TSong_Dialog> kept;
  if (!kept) kept = new TSong_Dialog(QApplication::activeWindow());
  take(ask(*kept, false));
}

}  // namespace app_shell

// The topic and word dialogs: the selection dialog over the topics of an encyclopedia or the words
// of a dictionary, with the works of that kind to choose from.
#include <QApplication>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>

#include "app_core/catalogue_lookups.h"
#include "app_core/hourglass.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/selection_lists.h"
#include "app_dialogs/encyclopedia_panes.h"
#include "app_display/string_table.h"
#include "app_script/dispatcher.h"
#include "app_shell/selection_box_dialog.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using foundation::DK_Dictionary;
using foundation::DK_Encyclopedia;

// Gives null for an index outside the list, so the -1 from selected_work can be passed in
// unchecked and the callers test one pointer.
app_core::TReference_Work_Info* info_of(int32_t work) {
  return work >= 0 && work < app_core::Reference_Work_List().Count() ? app_core::Reference_Work_List().Get_Item(work)
                                                                        : nullptr;
}

// Replaces the first "$1" alone, so "Select topic for $1" with the name "X" becomes "Select topic
// for X"; a text without the mark comes back unchanged.
std::string with_name(std::string text, const std::string& name) {
  const size_t at = text.find("$1");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

// The texts as the dialog's source (the dialog holds its own reference).
void set_texts(app_shell::TVLDR_Selection_Box_Dialog& dialog, const std::vector<std::string>& texts) {
  auto* table = new display::TString_Table;
  for (const std::string& text : texts) table->Add(text);
  auto* source = new display::TString_Array_Interface;
  source->Set_Table(table);
  // This function's own reference spans the hand-over in Set_Source; after Detach the source lives
  // on by the reference the dialog took.
  source->Attach();
  dialog.Set_Source(source);
  source->Detach();
}

// The combo box holds names, not indices, so the current name is looked up again in the work list.
// With no current row the result is -1.
int32_t selected_work(const app_shell::TVLDR_Selection_Box_Dialog& dialog) {
  return dialog.RefWorks->currentIndex() < 0
             ? -1
             : app_core::Find_Reference_Work(platform::ui::stored_text(dialog.RefWorks->currentText()));
}

std::string context_text(int32_t which) {
  return app_script::Dispatcher_Exists() ? app_script::Dispatcher().Get_Context_Text(which) : std::string();
}

// The dialog's chosen text: the selected entry, else what was typed.
std::string chosen_text(const app_shell::TVLDR_Selection_Box_Dialog& dialog) {
  const std::string selected = dialog.Selected_Item();
  return selected.empty() ? dialog.Edit_Text() : selected;
}

}  // namespace

// On cancel both parameters keep their values. With work_choice false the caller's work is fixed
// and left as it was; with it true, work is set from the dialog or by a search for the topic.
bool Ask_Topic(int32_t& work, std::string& topic, bool work_choice) {
  app_core::Show_Hourglass_Cursor();
  app_shell::TVLDR_Selection_Box_Dialog dialog(QApplication::activeWindow());
  dialog.setObjectName("Select_Topic");
  const bool remembered = !work_choice && work >= 0;
  dialog.setWindowTitle(platform::ui::toolkit_text(
      work_choice ? foundation::Get_Text(468, "Select topic")
                  : with_name(foundation::Get_Text(469, "Select topic for $1"), app_core::Reference_Work_Name(work))));
  dialog.Show_Work_Management(false);
  dialog.RW_Panel_Widget->setVisible(work_choice);
  dialog.Limit_RW->setVisible(work_choice);
  app_core::Fill_Work_List_Control(DK_Encyclopedia, *dialog.RefWorks, false, work);
  if (dialog.RefWorks->currentIndex() < 0 && dialog.RefWorks->count() > 0) dialog.RefWorks->setCurrentIndex(0);
  // Passes the chosen work when the limit box is ticked and -1 otherwise. An empty result leaves
  // the edit text as it stood.
  const auto reload = [&dialog] {
    const int32_t chosen = selected_work(dialog);
    set_texts(dialog, Topic_Source("", dialog.Limit_RW->isChecked() ? chosen : -1));
    if (dialog.Count() > 0) dialog.Set_Edit_Text(dialog.Get_Item(0));
  };
  // Connected after the work list is filled and preselected, so those steps do not start a reload.
  QObject::connect(dialog.RefWorks, &QComboBox::currentIndexChanged, &dialog, [&reload](int) { reload(); });
  QObject::connect(dialog.Limit_RW, &QCheckBox::toggled, &dialog, [&reload](bool) { reload(); });
  {
    // Without the blocker, setChecked would emit toggled and run reload, which overwrites the edit
    // text with the first topic; the list is loaded explicitly below instead.
    const QSignalBlocker block(dialog.Limit_RW);
    dialog.Limit_RW->setChecked(remembered);
  }
  dialog.RefWorks->setEnabled(remembered);
  set_texts(dialog, Topic_Source("", remembered ? work : -1));
  const std::string preset = context_text(app_script::Topic_Text);
  if (!preset.empty()) {
    // The text goes into the edit box as well as the selection, so chosen_text can still return it
    // when no entry is selected.
    dialog.Set_Edit_Text(preset);
    dialog.Set_Selected_Item(preset);
  }
  if (dialog.Show_Modal_Dialog() != app_shell::mrOk) return false;
  topic = chosen_text(dialog);
  if (!work_choice) return true;
  if (dialog.Limit_RW->isChecked()) {
    work = selected_work(dialog);
    return true;
  }
  // The first work of the list that has the topic (the last one tried when none has it).
  work = -1;
  // With three works of which the second alone has the topic, the loop stops at the second; with
  // none having it, the third is left in work. An empty list leaves -1.
  for (int32_t i = 0; i < dialog.RefWorks->count(); ++i) {
    work = app_core::Find_Reference_Work(platform::ui::stored_text(dialog.RefWorks->itemText(i)));
    app_core::TReference_Work_Info* info = info_of(work);
    if (info && info->Key_Of_Text(topic, DK_Encyclopedia) >= 0) break;
  }
  return true;
}

// Differs from Ask_Topic in that the words shown belong to one work, the current one in the box,
// so no search follows. Cancel leaves both parameters untouched.
bool Ask_Word(int32_t& work, std::string& word, bool work_choice) {
  app_core::Show_Hourglass_Cursor();
  app_shell::TVLDR_Selection_Box_Dialog dialog(QApplication::activeWindow());
  dialog.setObjectName("Select_Word");
  dialog.setWindowTitle(platform::ui::toolkit_text(
      work_choice ? foundation::Get_Text(470, "Select word")
                  : with_name(foundation::Get_Text(471, "Select word for $1"), app_core::Reference_Work_Name(work))));
  dialog.Show_Work_Management(false);
  dialog.RW_Panel_Widget->setVisible(work_choice);
  dialog.Limit_RW->setVisible(false);
  app_core::Fill_Work_List_Control(DK_Dictionary, *dialog.RefWorks, false, work);
  if (dialog.RefWorks->currentIndex() < 0 && dialog.RefWorks->count() > 0) dialog.RefWorks->setCurrentIndex(0);
  dialog.RefWorks->setEnabled(work_choice);
  std::string remembered = context_text(app_script::Word_Text);
  const auto load = [&dialog, &remembered] {
    app_core::TReference_Work_Info* info = info_of(selected_work(dialog));
    // Read before the new list is set, so a word typed or chosen for one work is looked up again
    // in the next one.
    if (!dialog.Edit_Text().empty()) remembered = dialog.Edit_Text();
    // An unknown work gives an empty list; a work that is not a dictionary offers its topics in
    // place of entries.
    set_texts(dialog, !info                                         ? std::vector<std::string>()
                      : info->Has_Kind(DK_Dictionary)         ? info->Dictionary_Entries()
                                                                : Topic_Source("", selected_work(dialog)));
    if (dialog.Count() == 0) return;
    dialog.Set_Edit_Text(remembered);
    dialog.Set_Selected_Item(remembered);
    // When the remembered word is not in the new list, the first entry is selected instead.
    if (dialog.Item_Index() < 0) dialog.Select_Index(0);
  };
  QObject::connect(dialog.RefWorks, &QComboBox::currentIndexChanged, &dialog, [&load](int) { load(); });
  // The connection reports later changes of work, so the first load is made by hand.
  load();
  if (dialog.Show_Modal_Dialog() != app_shell::mrOk) return false;
  word = chosen_text(dialog);
  const int32_t chosen = selected_work(dialog);
  // With no work selected the caller's value stands.
  if (chosen >= 0) work = chosen;
  return true;
}

}  // namespace app_dialogs

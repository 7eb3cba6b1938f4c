/*
 * Shows the parsings lines of a reference work in an editor pane and answers the script commands
 * sent to that pane. Open_Parsings_Pane takes an open record and finds or opens the pane, then
 * Setup_Parsings_Pane gives its editor an iterator over the record's lines. The pane owns that
 * iterator through Pane_Data, while the editor just borrows it. Start_Parsings_Pane registers the
 * command executor, and Finish_Parsings_Pane unregisters it before it is freed.
 */
#include "app_panes/parsings_pane.h"

#include <memory>

#include <QPointer>

#include "app_core/application_errors.h"
#include "app_core/categories.h"
#include "app_display/key_translator.h"
#include "app_display/parsings_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"

namespace app_panes {

namespace {

// The pane's parsings iterator, kept with the pane; the editor lets go of it before it is freed.
class Tparsings_source final : public app_script::TPane_Data {
 public:
  Tparsings_source(display::TVLDR_Virtual_Editor* editor, int32_t work)
      : editor_(editor), iterator_(work, foundation::DK_Book) {}
  ~Tparsings_source() override {
    if (editor_) editor_->Virtual_Editor().Set_Data_Source(nullptr);
  }
  display::TParsings_Iterator& Iterator() { return iterator_; }

 private:
  // Becomes null by itself when the editor widget is destroyed first, so the destructor does not
  // touch a dead editor.
  QPointer<display::TVLDR_Virtual_Editor> editor_;
  display::TParsings_Iterator iterator_;
};

TParsings_Window_Opener& window_opener() {
  static TParsings_Window_Opener opener;
  return opener;
}

std::unique_ptr<TParsings_Pane_Executor> executor;

}  // namespace

void Setup_Parsings_Pane(app_script::TVLDR_Control* pane, std::vector<std::string> lines) {
  pane->Set_Script_Name("Parsings Pane");
  pane->Data_Kind = foundation::DK_Book;
  if (pane->Category_Index < 0)
    if (app_script::TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  pane->Bind_Command_Script(33, app_script::GLOBAL_CATEGORY, PARSINGS_BASE_CODE + 33);
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  // The pane's previous source (a parsings pane opened again) lets go of the editor first.
  pane->Pane_Data.reset();
  // The old source has to be gone by now: its destructor sets the editor's data source to null,
  // and would detach the new iterator if it ran when Pane_Data is replaced below.
  auto source = std::make_unique<Tparsings_source>(editor, pane->Work_Index());
  source->Iterator().Set_Lines(std::move(lines));
  editor->Virtual_Editor().Set_Data_Source(&source->Iterator());
  editor->Virtual_Editor().Set_Translator(new display::TKey_Translator);
  pane->Pane_Data = std::move(source);
}

void Set_Parsings_Window_Opener(TParsings_Window_Opener opener) { window_opener() = std::move(opener); }

app_script::TVLDR_Control* Open_Parsings_Pane(app_script::TScript_Open_Record* record) {
  const int32_t work = record ? record->Reference_Work : -1;
  if (work < 0) {
    app_core::Log_Error("Parsings file is missing or not specified");
    return nullptr;
  }
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(record->Target);
  // A null target, or one that is not a TVLDR_Control, leads to a new window. An existing pane is
  // reused and is not given the focus.
  const bool opened = pane == nullptr;
  if (opened) {
    if (window_opener()) pane = window_opener()(work);
    if (!pane) return nullptr;
  }
  pane->Category_Index = record->Category;
  pane->Reference_Text = record->Text;
  Setup_Parsings_Pane(pane, record->Lines);
  if (opened) {
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->setFocus();
  }
  return pane;
}

void TParsings_Pane_Executor::Execute(int32_t number, app_script::TScript_Control* control,
                                      app_script::TScript_Cell& data) {
  switch (number) {
    case 3: return;
    // The script cell carries the address of the open record here, so the caller has to pass a
    // TScript_Open_Record pointer.
    case 7: Open_Parsings_Pane(reinterpret_cast<app_script::TScript_Open_Record*>(data)); return;
    case 33:
      if (control) control->Handle_Command(33, data);
      app_script::Execute_Script(app_script::GLOBAL_CATEGORY, 68, control, data);
      return;
    default:
      if (number >= 500 && number <= 32767) app_script::Report_Invalid_Script("Parsings Pane", number);
      else app_script::Report_Unimplemented_Script("Parsings Pane", number);
  }
}

void Start_Parsings_Pane() {
  executor = std::make_unique<TParsings_Pane_Executor>();
  app_script::Set_Script_Executor(PARSINGS_CATEGORY, executor.get());
}

void Finish_Parsings_Pane() {
  // The script side was given a bare pointer, so it is cleared before the object goes.
  app_script::Set_Script_Executor(PARSINGS_CATEGORY, nullptr);
  executor.reset();
}

}  // namespace app_panes

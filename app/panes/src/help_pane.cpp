/*
 * Shows help text in a pane and lets the reader follow help links and go back. Script commands
 * arrive at the executor, which opens a pane, follows the link before the caret or steps back.
 * Each help pane carries its own data: the editor it draws in, the text source on view and the
 * history of places. Opening and following both show a page and record it, while going back drops
 * the newest entry and shows the one under it. The executor has to be registered before commands
 * can reach it.
 */
#include "app_panes/help_pane.h"

#include <QPointer>

#include "app_core/control_tree.h"
#include "app_core/pane_framework.h"
#include "app_display/key_translator.h"
#include "app_display/system_metrics.h"
#include "app_display/tag_targets.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/template_registration.h"
#include "app_script/control_retirement.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/script_ids.h"
#include "foundation/data_kinds.h"

namespace app_panes {

namespace {

// The caption of a help window and of a pane that shows help.
const char HELP_CAPTION[] = "Help";

std::unique_ptr<THelp_Pane_Executor> executor;

void enable_back(app_script::TVLDR_Control& pane, bool enabled) {
  pane.Enable_Command(app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, HELP_BACK_COMMAND), enabled);
}

// The registration: on local toolbar 0 the group "Help_Pane", hidden until a help pane is active,
// with the help index button and the back button (disabled until a link was followed).
void register_help_pane() {
  const std::string name = "Help Pane", group = "Help_Pane";
  app_script::TScript_Class* script_class = Template_Class(name);
  // Without a script class for the template there is nothing to hang the toolbar group on, so
  // neither group nor buttons are made.
  if (!script_class) return;
  Declare_Template_Groups(group, "");
  script_class->Template_Toolbar_Group = group;
  Add_Template_Buttons(name, group,
                       {{"HELP_INDEX_BUTTON", 1, HELP_PANE_BASE_CODE + 156, 0, "", "Display definition", "", 0},
                        {"BACK_BUTTON", 1, HELP_BACK_COMMAND, 0, "", "Display definition", "", 0, false, false, true}});
}

}  // namespace

THelp_Pane_Data::THelp_Pane_Data(display::TVLDR_Virtual_Editor* editor) : editor_(editor) {}

THelp_Pane_Data::~THelp_Pane_Data() {
  // The editor holds only a plain pointer to the source, so it lets go here, before the member
  // that owns the source is destroyed.
  if (editor_) editor_->Virtual_Editor().Set_Data_Source(nullptr);
}

void THelp_Pane_Data::Show(int32_t work, uint8_t kind, int32_t key) {
  // The new source is made before the old one goes, so that a work without that section leaves
  // the pane as it was.
  // A help page shows its topic alone.
  auto source = std::make_unique<display::TText_Section_Iterator>(work, kind);
  // A negative key sets neither range nor position; key 7 gives the range 7 to 7 and stands on 7.
  if (key >= 0) {
    source->Set_Key_Range(Tkey_range(uint32_t(key), uint32_t(key)));
    source->Set_Key(uint32_t(key));
  }
  // The editor changes to the new source while the old one is still alive. The move below destroys
  // the old one, which the editor would otherwise still point to.
  editor_->Virtual_Editor().Set_Data_Source(source.get());
  source_ = std::move(source);
}

THelp_Pane_Data* Help_Pane_Data(app_script::TVLDR_Control* pane) {
  return pane ? dynamic_cast<THelp_Pane_Data*>(pane->Pane_Data.get()) : nullptr;
}

void Build_Help_Pane(app_script::TVLDR_Control* pane, const app_script::TScript_Open_Record& record) {
  pane->Set_Script_Name("Help Pane");
  pane->Set_Pane_Reference_Work(record.Reference_Work);
  pane->Data_Kind = record.Data_Kind;
  for (int32_t number : {8, 0, 19, 11})
    pane->Bind_Command_Script(number, app_script::GLOBAL_CATEGORY, HELP_PANE_BASE_CODE + number);
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  // Old help data goes before the new page is shown, because its destructor clears the editor's
  // source. Left to the assignment further down, it would blank the page just set on the same
  // editor.
  pane->Pane_Data.reset();
  auto data = std::make_unique<THelp_Pane_Data>(editor);
  data->History.Open(record.Reference_Work, record.Data_Kind, record.Key);
  data->Show(record.Reference_Work, record.Data_Kind, record.Key);
  editor->Virtual_Editor().Set_Translator(new display::TKey_Translator);
  pane->Pane_Data = std::move(data);
  enable_back(*pane, false);
  if (app_core::Stands_In_Window(pane)) {
    pane->show();
    app_script::Set_Focus_Destination(pane);
    app_core::Set_Window_Caption(pane->window(), HELP_CAPTION);
  }
}

app_script::TVLDR_Control* Open_Help(const app_script::TScript_Open_Record& record) {
  if (record.Reference_Work < 0) return nullptr;
  // A target that is a pane of this type is reused in place; with another target or none, a new
  // document window supplies the pane.
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(record.Target);
  if (pane) {
    pane->Set_Caption_Text(HELP_CAPTION);
  } else {
    QWidget* window = app_core::Pane_Framework().Open_Document_Window(-1, HELP_CAPTION, 0);
    pane = window ? dynamic_cast<app_script::TVLDR_Control*>(app_core::Window_Content_Control(window)) : nullptr;
    if (!pane) return nullptr;
  }
  Build_Help_Pane(pane, record);
  return pane;
}

void Follow_Help_Link(app_script::TVLDR_Control& pane) {
  THelp_Pane_Data* data = Help_Pane_Data(&pane);
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (!data || !editor) return;
  int32_t distance = 0;
  Ttag tag{};
  editor->Virtual_Editor().Tag_Before_Caret(distance, tag);
  bool resolved = false;
  display::TTag_Target target;
  if (tag.type == TAG_HELP && data->Source()) {
    target.Work = int32_t(tag.reference_work_id);
    // A help link into no other work names a topic of the work on view.
    if (tag.reference_work_id == TAG_NO_WORK) target.Work = data->Source()->Get_Reference_Work();
    target.Kind = foundation::DK_Help;
    target.Key = int32_t(tag.value);
    // A work that is still negative here counts as no link, so the page stays.
    resolved = target.Work >= 0;
  }
  if (resolved) {
    try {
      data->Show(target.Work, target.Kind, target.Key);
    } catch (const std::exception&) {
      // A link into a work without help text leaves the page on view; the entry is still made,
      // as for a selection on no link.
      resolved = false;
    }
  }
  // Recorded only after the attempt to show the page, when the outcome is known. If it is false,
  // the history ignores the target passed here.
  data->History.Follow(tag, distance, resolved, target.Work, target.Kind, target.Key);
  if (resolved) {
    editor->update();
    display::Message_Beep();
  }
  if (data->History.Can_Go_Back()) enable_back(pane, true);
}

void Help_Back(app_script::TVLDR_Control& pane) {
  THelp_Pane_Data* data = Help_Pane_Data(&pane);
  if (!data || !data->History.Can_Go_Back()) return;
  data->History.Back();
  // This refers into the history itself, so the history must not change until the page is shown.
  // With C, B, A recorded, C has just been dropped and B is shown.
  const THelp_History& shown = data->History.Newest();
  data->Show(shown.History_Work, shown.History_Kind, shown.History_Key);
  if (display::TVLDR_Virtual_Editor* editor = pane.Editor()) editor->update();
  if (!data->History.Can_Go_Back()) enable_back(pane, false);
}

void THelp_Pane_Executor::Execute(int32_t number, app_script::TScript_Control* control,
                                  app_script::TScript_Cell& data) {
  // Another kind of control gives null, and the commands that act on a pane then do nothing;
  // opening does not need it.
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(control);
  switch (number) {
    case 2:
      register_help_pane();
      return;
    case 3: case 14: case 11: case 156: return;
    case 7:
      // The cell carries the address of the open record; zero opens nothing.
      if (const auto* record = reinterpret_cast<const app_script::TScript_Open_Record*>(data)) Open_Help(*record);
      return;
    case 8:
      if (pane) pane->Handle_Command(8, data);
      return;
    case 19:
      if (pane) Follow_Help_Link(*pane);
      return;
    case 157:
      if (pane) Help_Back(*pane);
      return;
    default:
      // Numbers 500 to 32767 are reported as invalid, others without a case as unimplemented: 499
      // is unimplemented, 500 invalid.
      if (number >= 500 && number <= 32767)
        app_script::Report_Invalid_Script("Help Pane", number);
      else
        app_script::Report_Unimplemented_Script("Help Pane", number);
  }
}

void Start_Help_Pane() {
  executor = std::make_unique<THelp_Pane_Executor>();
  app_script::Set_Script_Executor(HELP_PANE_CATEGORY, executor.get());
}

void Finish_Help_Pane() {
  // The dispatcher was given a plain pointer, so the registration is withdrawn before the executor
  // is destroyed.
  app_script::Set_Script_Executor(HELP_PANE_CATEGORY, nullptr);
  executor.reset();
}

}  // namespace app_panes

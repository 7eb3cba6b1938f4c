/*
 * Runs the script commands of a pane that shows the footnotes for the place its owner pane stands
 * at. One executor, registered for FOOTNOTE_CATEGORY, receives the commands: number 2 sets up the
 * buttons and menu, 22 and 23 reload the footnotes for the owner's reference, and 109 copies them.
 * The pane finds its owner through Popup_Owner and its footnotes through its editor's data source,
 * so a pane without a footnote source ignores the reload and the copy.
 */
#include "app_panes/footnote_pane.h"

#include <memory>

#include <QApplication>

#include "app_core/kind_reference_texts.h"
#include "app_display/editor_copies.h"
#include "app_display/footnote_iterator.h"
#include "app_display/key_translator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "app_panes/template_registration.h"
#include "app_script/reference_boxes.h"
#include "app_script/script_class.h"
#include "foundation/message_table.h"

namespace app_panes {

namespace {

constexpr int32_t SCRIPT_TOGGLE_FOOTNOTE = 110;

std::unique_ptr<TFootnote_Pane_Executor> executor;

// Null both for a pane without an editor and for an editor whose source is of another type; a
// result therefore also proves that pane.Editor() is set.
display::TFootnote_Iterator* footnote_source(app_script::TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  return editor ? dynamic_cast<display::TFootnote_Iterator*>(editor->Virtual_Editor().Get_Data_Source()) : nullptr;
}

// True when the focus is anywhere in the control's top-level window, not just in the control
// itself.
bool window_has_focus(const QWidget& control) {
  const QWidget* focused = QApplication::focusWidget();
  return focused && focused->window() == control.window();
}

// The registration: the tool group "Footnote" (hidden until a footnote pane is active), the hidden
// submenu "Footnote &Pane", the previous and next Bible reference buttons on local toolbars 2 and
// 3, and the copy commands as buttons and menu items. The buttons send the built-in copy commands
// (107 to 109) to the focused pane.
void register_footnote_pane() {
  const std::string name = "Footnote Pane", group = "Footnote";
  app_script::TScript_Class* script_class = Template_Class(name);
  // Without a script class of this name there is nothing to attach the group and the menu to, so
  // nothing is registered.
  if (!script_class) return;
  Declare_Template_Groups(group, "");
  app_core::TProgram_Menu_Item* submenu = Add_Template_Submenu("Footnote &Pane", 0);
  script_class->Template_Toolbar_Group = group;
  if (submenu) script_class->Menu_Item = submenu->Action();
  Add_Template_Buttons("", group,
                       {{"PRIOR_BIBLE_REFERENCE_BUTTON", 1, 50, 5010, "Prior_Bible_Reference_Button",
                         "Go to previous Bible reference", "No previous Bible references in the text", 2, false, true},
                        {"NEXT_BIBLE_REFERENCE_BUTTON", 1, 49, 5008, "Next_Bible_Reference_Button",
                         "Go to next Bible reference", "No more Bible references in the text", 2, false, true},
                        {"CC_BUTTON", 1, 107, 27904, "Copy_Reference_Button", "Copy reference or selection to clipboard",
                         "No reference or selection highlighted", 0},
                        {"PP_BUTTON", 1, 108, 27905, "Copy_Paragraph_Button", "Copy paragraph to clipboard", "", 0, false,
                         true},
                        {"AA_BUTTON", 1, 109, 27906, "Copy_Section_Button", "Copy footnotes to clipboard", "", 0, false,
                         true}});
  // The buttons are already made by now, so a missing submenu costs only the menu items.
  if (!submenu) return;
  constexpr uint8_t CTRL = display::SHIFT_Ctrl;
  Add_Submenu_Entries(*submenu,
                      {{foundation::Msg_Copy_Reference_Or_Selection_To_788() + Key_Suffix('C', CTRL), 107, 27901,
                        "Copy_Reference", "Copy highlighted reference or selection to clipboard", false, name},
                       {foundation::Msg_Copy_Paragraph_To_Clipboard_786() + Key_Suffix('P', CTRL), 108, 27902,
                        "Copy_Paragraph", "Copy paragraph to clipboard", false, name},
                       {foundation::Msg_Copy_Section_To_Clipboard_790() + Key_Suffix('A', CTRL), 109, 27903,
                        "Copy_Section", "Copy the footnotes to clipboard", false, name}});
}

}  // namespace

// Gives -1 for a pane without an owner. The text is parsed for this pane's work but with the
// owner's data kind, because the reference is written in the owner's terms.
int32_t Footnote_Owner_Key(const app_script::TVLDR_Control& pane) {
  const app_script::TVLDR_Control* owner = pane.Popup_Owner;
  if (!owner) return -1;
  std::string text = owner->Reference_Text;
  // While the focus is in the owner's window, the text in its reference box takes the place of its
  // stored reference.
  if (app_script::TReference_Box* box = owner->Key_Box(); box && window_has_focus(*owner)) text = box->Box_Text();
  return app_core::Parse_Reference_For_Kind(text, pane.Work_Index(), owner->Data_Kind);
}

// If the owner gives no key, the pane's own key is used: owner -1 and pane 120 loads 120. When
// both are negative, the footnotes already shown stay.
void Follow_Footnote_Owner(app_script::TVLDR_Control& pane) {
  display::TFootnote_Iterator* source = footnote_source(pane);
  if (!source) return;
  int32_t key = Footnote_Owner_Key(pane);
  if (key < 0) key = pane.Pane_Key();
  if (key < 0) return;
  // The source must be loaded before Reload_All, which makes the editor read it afresh; update
  // then asks for a repaint.
  source->Load_Footnotes(uint32_t(key));
  display::TAbstract_Virtual_Editor& editor = pane.Editor()->Virtual_Editor();
  editor.Reload_All();
  pane.Editor()->update();
}

// Commands 3, 7, 14 and 74 are accepted and do nothing. Numbers without a case are reported: 500
// to 32767 as invalid, the others as unimplemented, so 499 and 500 give different reports.
void TFootnote_Pane_Executor::Execute(int32_t number, app_script::TScript_Control* control,
                                      app_script::TScript_Cell& data) {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(control);
  switch (number) {
    case 2:
      register_footnote_pane();
      return;
    case 3: case 7: case 14: case 74: return;
    // The command comes back to the pane as its footnote toggle.
    case 20:
      if (pane) pane->Send_Command(SCRIPT_TOGGLE_FOOTNOTE);
      return;
    // Both commands have the pane catch up with its owner's present reference.
    case 22: case 23:
      if (pane) Follow_Footnote_Owner(*pane);
      return;
    // A null pane gives a null source, which ends the test before the pane is used. A negative key
    // copies nothing, as it would turn into a huge number in the cast.
    case 109:
      // The kind is that of the footnotes' owner, which the pane's own source keeps.
      if (display::TFootnote_Iterator* source = pane ? footnote_source(*pane) : nullptr; source && pane->Pane_Key() >= 0)
        display::Copy_Footnotes(pane->Work_Index(), source->Get_Data_Kind(), uint32_t(pane->Pane_Key()));
      return;
    default:
      (void)data;
      if (number >= 500 && number <= 32767)
        app_script::Report_Invalid_Script("Footnote Pane", number);
      else
        app_script::Report_Unimplemented_Script("Footnote Pane", number);
  }
}

void Start_Footnote_Pane() {
  // Made before the registration, which is given only a raw pointer; ownership stays with this
  // file.
  executor = std::make_unique<TFootnote_Pane_Executor>();
  app_script::Set_Script_Executor(FOOTNOTE_CATEGORY, executor.get());
}

void Finish_Footnote_Pane() {
  // The category is cleared first, so that no pointer to the destroyed executor stays registered.
  app_script::Set_Script_Executor(FOOTNOTE_CATEGORY, nullptr);
  executor.reset();
}

}  // namespace app_panes

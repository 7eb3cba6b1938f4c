// What the shared toolbars, the main menu's "Edit" item and the information panel show for the
// pane the user works in: the pane's toolbar groups while it is active, the editing tools while
// its editor is writable, the Edit menu while it is active (enabled while it edits a note), and the
// information panel that follows the active pane.
#include <QAction>
#include <string>

#include "app_core/control_tree.h"
#include "app_core/kind_relations.h"
#include "app_core/menu_factories.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/program_globals.h"
#include "app_core/toolbar_groups.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/info_panel_face.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

// The command a pane synchronises its context with.
constexpr int32_t kCurrent_Context = 68;
// This number is paired with GLOBAL_CATEGORY in Activation_Info_Panel, so it names a program-wide
// command and not one of a script class.
constexpr int32_t kToggle_Info = 56;

const char* const MULTIPANE_GROUP = "Multipane_Group";
const char* const EDITING_TOOLS = "Editing_Tools";
const char* const BASE_EDITING_TOOLS = "Base_Editing_Tools";
const char* const MULTIPANE_BIBLE_WINDOW = "Multipane Bible Window";

// Toolbar groups exist only while the main window's command frame does.
void show_group(const std::string& parent, const std::string& name, bool shown) {
  // An empty name is skipped quietly, so callers can pass a class's optional group name, such as
  // Related_References_Group, without testing it first.
  if (name.empty() || !app_core::Has_Command_Shell()) return;
  app_core::Show_Toolbar_Group(parent, name, shown);
}

// Show_Toolbars and Hide_Toolbars both take the group's name from here. If only one of them used
// the fallback to the class name, a group could be shown and not be hidden again.
std::string own_group(const TScript_Class& own) {
  return own.Template_Toolbar_Group.empty() ? own.Name : own.Template_Toolbar_Group;
}

// Looks at the direct parent only, and compares the whole script name, capitals and blanks
// included.
bool under_multipane_bible_window(const TVLDR_Control& pane) {
  TVLDR_Control* parent = pane.Parent_Pane();
  return parent != nullptr && parent->Script_Name() == MULTIPANE_BIBLE_WINDOW;
}

}  // namespace

// Climbs from the pane asked about towards the outermost parent until one pane settles the answer.
// A command binding or a named pane of a Bible-related kind says yes; an editor with a linked pane
// can say yes or no.
bool TVLDR_Control::Can_Synchronise() const {
  const TVLDR_Control* asked = this;
  // The window's remembered pane is asked in place of this one. The cast gives null when the
  // window remembers nothing or something other than a TVLDR_Control, and then this pane stays the
  // start.
  if (app_core::TDocument_Window_Face* window = app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(this)))
    if (auto* last = dynamic_cast<TVLDR_Control*>(window->Remembered_Pane())) asked = last;
  for (const TVLDR_Control* pane = asked; pane != nullptr; pane = pane->Parent_Pane()) {
    // Only the pair -1 and -1 counts as unbound: a binding with Category 0 and Number -1 still
    // answers yes.
    const TScript_Id bound = pane->Get_Command_Binding(kCurrent_Context);
    if (bound.Category != -1 || bound.Number != -1) return true;
    if (!pane->Script_Name().empty() && app_core::Is_Bible_Related_Kind(pane->Template_Kind())) return true;
    if (display::TVLDR_Virtual_Editor* editor = pane->Editor(); editor && pane->Linked_Pane) {
      display::TGeneric_Iterator* source = editor->Virtual_Editor().Get_Data_Source();
      // An existing source ends the climb either way, so no parent can overrule it. An editor
      // without a source leaves the question to the tests of the parents.
      if (source) return dynamic_cast<display::TText_Section_Iterator*>(source) != nullptr;
    }
    if (pane->Content() == nullptr && pane->Parent_Pane() == asked) return false;
  }
  return false;
}

// Sets the shared groups outright, not just the pane's own, because Hide_Toolbars leaves the
// common and the cross-reference group as they stand. Each path through here gives the common
// group a state.
void TVLDR_Control::Show_Toolbars() {
  // Comes before the test of the name, so that a multipane without a script name shows this group
  // too.
  if (Multipane()) show_group("", MULTIPANE_GROUP, true);
  const std::string common = foundation::Msg_Common_731();
  if (Script_Name().empty()) {
    show_group("", common, false);
    return;
  }
  show_group(EMBEDDINGS_GROUP, Script_Name(), true);
  if (under_multipane_bible_window(*this)) {
    show_group("", common, false);
    if (app_core::Classic_UI) show_group("", foundation::Msg_Navigation_726(), false);
  } else {
    show_group("", common, Can_Synchronise());
  }
  const TScript_Class* own = Script_Class();
  if (own == nullptr) return;
  show_group("", own_group(*own), true);
  show_group(foundation::Msg_RelatedReferences_722(), own->Related_References_Group, true);
  // Passed as a condition and not only when true: the group is shared, so a class without the
  // button has to hide what an earlier pane left showing.
  show_group("", foundation::Msg_CrossReference_720(), own->Cross_Reference_Button != 0);
  if (own->Menu_Item) own->Menu_Item->setVisible(true);
}

// Undoes what belongs to this pane or its class. The multipane group is hidden without asking
// Multipane(), which does no harm where it was not shown.
void TVLDR_Control::Hide_Toolbars() {
  const TScript_Class* own = Script_Class();
  if (own) show_group("", own_group(*own), false);
  show_group("", MULTIPANE_GROUP, false);
  if (own) show_group(foundation::Msg_RelatedReferences_722(), own->Related_References_Group, false);
  if (!Script_Name().empty()) show_group(EMBEDDINGS_GROUP, Script_Name(), false);
  if (own && own->Menu_Item) own->Menu_Item->setVisible(false);
}

void TVLDR_Control::Show_Tool_Group(const std::string& name, bool shown) { show_group("", name, shown); }

// The full editing tools need the preference as well, while the base tools follow the argument
// alone. With shown true and the preference off, only the base group appears.
void TVLDR_Control::Show_Editing_Tools(bool shown) {
  show_group("", EDITING_TOOLS, shown && app_core::Preferences().Commentary_Com_Editing_Tools);
  show_group("", BASE_EDITING_TOOLS, shown);
}

namespace {

// Looks the item up anew at each call and keeps no pointer. Null means that there is no command
// shell or no such item, and both callers then do nothing.
app_core::TProgram_Menu_Item* edit_menu_item() {
  if (!app_core::Has_Command_Shell()) return nullptr;
  return app_core::Find_Menu_Item(foundation::Msg_Edit_1414(), std::string());
}

}  // namespace

void TVLDR_Control::Enable_Edit_Menu_Item(bool enabled) {
  if (app_core::TProgram_Menu_Item* edit = edit_menu_item()) edit->Set_Is_Enabled(enabled);
}

void TVLDR_Control::Show_Edit_Menu_Item(bool shown) {
  if (app_core::TProgram_Menu_Item* edit = edit_menu_item()) edit->Action()->setVisible(shown);
}

void TVLDR_Control::Refresh_Info_Panel() {
  if (TInfo_Panel_Face* panel = Info_Panel_For(*this)) panel->Refresh_Info_Panel();
}

// Sets the info command's availability in both user interfaces, but shows, hides and refreshes the
// panel only in the classic one.
void TVLDR_Control::Activation_Info_Panel(bool first) {
  QWidget* window = app_core::Find_Owner_Window(this);
  TInfo_Panel_Face* panel = Info_Panel_For(*this);
  const bool has_window = app_core::Document_Window_Face_Of(window) != nullptr;
  // The classic interface also needs a panel. Elsewhere a named pane in a document window is
  // enough, even when panel is null.
  const bool available = has_window && !Script_Name().empty() && (!app_core::Classic_UI || panel != nullptr);
  Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, kToggle_Info), available);
  if (!available || !app_core::Classic_UI || panel == nullptr) return;
  // A pane inside the panel itself hides the panel. Any other pane shows it only on its first
  // activation and only when it is not subordinate, so later activations leave the panel as the
  // user has it.
  if (Reports_To_Info_Panel && Popup_Ancestor() == nullptr) {
    QWidget* own = panel->Panel_Widget();
    if (own != nullptr && (own == this || own->isAncestorOf(this)))
      panel->Show_Info_Panel(false);
    else if (first && Not_Subordinate())
      panel->Show_Info_Panel(true);
  }
  // A pane whose content is another pane does not refresh the panel; that is left to panes with
  // content of their own.
  if (!app_core::Is_Pane(Content())) panel->Refresh_Info_Panel();
}

}  // namespace app_script

/*
 * Runs a panel that shows a stack of panes, newest in front, with just the front one on view.
 * Event bindings, notifications from the levels and toolbar commands arrive through Send_Command,
 * which reduces their codes to small numbers for Popup_Command to act on. Opening or removing a
 * level then brings the caption, the Back and Home commands and the focus into line with the new
 * front pane. The level indicator's text is shared by all panels of the program and outlives its
 * label.
 */
#include "app_panes/popup_panel.h"

#include <memory>

#include <QLabel>
#include <QPointer>

#include "app_core/catalogue_lookups.h"
#include "app_core/category_pane.h"
#include "app_core/command_state.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/system_metrics.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_script/control_retirement.h"
#include "app_script/dispatcher.h"
#include "app_script/script_class.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_panes {

// When true a new pane is stacked on the earlier ones; when false Open_Level ends with the new
// pane as the sole level.
bool Popup_Stacking = true;

namespace {

// Global command Script_Popup: the popup area's toggle.
constexpr int32_t SCRIPT_POPUP = 191;

// The text is made at the first call and not at program start, because Level_Text reads the
// message table.
std::string& level_label() {
  static std::string text = Level_Text(1);
  return text;
}

// A QPointer turns null by itself when Qt destroys the label, so a toolbar that has gone leaves no
// dangling pointer here.
QPointer<QLabel>& level_widget() {
  static QPointer<QLabel> label;
  return label;
}

// The indicator's text, on the toolbar's label too once the registration made it.
void show_level_text(const std::string& text) {
  // The text is stored even without a label, so that Set_Level_Label can show the current level on
  // a label made later.
  level_label() = text;
  if (QLabel* label = level_widget()) label->setText(platform::ui::toolkit_text(text));
}

std::string short_name_of(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_Count()) return "";
  const app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(work);
  return entry ? entry->Short_Name() : "";
}

// The data kind of the pane's template; a pane without a template name (a footnote content
// pane, a plain pane) has its own.
uint8_t template_kind(app_script::TVLDR_Control* pane) {
  if (pane->Script_Name().empty()) return pane->Data_Kind;
  app_script::TScript_Class* found = nullptr;
  // A failed lookup falls back to the pane's own kind, just like a pane without a name.
  if (app_script::Find_Script_Class_By_Name(pane->Script_Name(), &found) < 0 || !found) return pane->Data_Kind;
  return found->Data_Kind;
}

}  // namespace

std::string Level_Text(int32_t levels) {
  return foundation::Substitute_1(foundation::Get_Text(362, "Level $1"), std::to_string(levels));
}

const std::string& Level_Label_Text() { return level_label(); }

QLabel* Level_Label() { return level_widget(); }

void Set_Level_Label(QLabel* label) {
  level_widget() = label;
  if (label) label->setText(platform::ui::toolkit_text(level_label()));
}

TPopup_Panel::TPopup_Panel(app_script::TVLDR_Control* owner) : TVLDR_Control(owner) {}

TPopup_Panel::~TPopup_Panel() {
  // Drops the pointers alone; no pane is retired here.
  levels_.clear();
  // Replaces the binding of event 1 that Build_Panel made, which led to Popup_Command.
  Bind_Command_Script(1, -1, -1);
  // The base's last Script_Done must not come back through the template to this half-gone panel.
  Leave_Script_Class();
}

// Puts first content into the panel without the work Open_Level does: no link, no notifications,
// no focus change and no new level count. The caption is taken over unchanged, without the short
// name of the work.
void TPopup_Panel::Add_Content(app_script::TVLDR_Control* content, uint8_t kind) {
  if (!content) return;
  content->Data_Kind = kind;
  if (!levels_.empty()) levels_.front()->hide();
  levels_.insert(levels_.begin(), content);
  Insert_Content(content);
  Set_Caption_Text(content->Caption_Title());
}

// Retires the levels from the front until the oldest one, at the back of the stack, is left, and
// shows that. An empty stack stays empty.
void TPopup_Panel::Clear_Stack() {
  while (levels_.size() > 1) {
    app_script::Retire_Control(levels_.front());
    levels_.erase(levels_.begin());
  }
  if (levels_.empty()) return;
  levels_.front()->show();
  Set_Active_Child(levels_.front());
  Set_Caption_Text(levels_.front()->Caption_Title());
}

// Index 0 is the pane on view and higher numbers are older levels. An index outside the stack
// gives null, which callers use as their test for an empty panel.
app_script::TVLDR_Control* TPopup_Panel::Stack_Item(int32_t index) const {
  return index >= 0 && index < Stack_Count() ? levels_[size_t(index)] : nullptr;
}

void TPopup_Panel::Build_Panel() {
  Set_Script_Name("Popup Template");
  // Each event is bound to a global code that leads back to the event's own number: 16520 % 500 =
  // 20 and 16542 % 500 = 42. Popup_Command relies on this, so a new binding must keep the pattern.
  const std::pair<int32_t, int32_t> bindings[] = {{20, 16520}, {1, 16501}, {7, 16507},
                                                   {6, 16506}, {42, 16542}, {8, 16508}};
  for (const auto& [event, code] : bindings) Bind_Command_Script(event, app_script::GLOBAL_CATEGORY, code);
  levels_.clear();
  // The caption strip has the standard caption height, which also sizes its close button.
  Set_Caption_Height(display::System_Metric(display::SM_CYCAPTION) - 1);
  Set_Caption_Visible(true);
  Set_Close_Button_Visible(true);
  show_level_text(Level_Text(1));
  QWidget* parent = parentWidget();
  // Takes the focus just when the parent is a window or sits directly in one; a panel nested
  // deeper leaves the focus where it is.
  if (parent && (parent->isWindow() || (parent->parentWidget() && parent->parentWidget()->isWindow())))
    app_script::Set_Focus_Destination(this);
}

// Adds the work's short name unless the caption already has a bracket. With the short name "ABC",
// "Faith" becomes "Faith (ABC)", while "Faith (ABC)" stays as it is, so applying the rule twice
// does no harm.
void TPopup_Panel::Apply_Caption_Rule(app_script::TVLDR_Control* pane) {
  if (!pane) return;
  const std::string caption = pane->Caption_Title();
  if (caption.find('(') != std::string::npos)
    Set_Caption_Text(caption);
  else
    Set_Caption_Text(caption + " (" + short_name_of(pane->Work_Index()) + ")");
}

// Popup_Command asks this before it handles event 6; a dispatch of another kind, or one for a
// panel that is not in a popup, is dropped there.
bool TPopup_Panel::Accept_Dispatch(uint8_t kind) const { return In_Popup_Mark && kind == foundation::DK_Footnote; }

void TPopup_Panel::Show_Level_Count() { show_level_text(Level_Text(Stack_Count())); }

// Both commands need an older level to go to, so they are enabled from two levels up. Each change
// of the stack has to be followed by this call.
void TPopup_Panel::Update_Back_Home() {
  const bool enabled = levels_.size() > 1;
  Enable_Command(app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, POPUP_BASE_CODE + POPUP_BACK), enabled);
  Enable_Command(app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, POPUP_BASE_CODE + POPUP_HOME), enabled);
}

// Makes the pane the front level. It must be in the stack and parented before the older level is
// hidden, its caption settled before the panel's caption is taken from it, and the focus and level
// count come last. A null pane changes nothing.
void TPopup_Panel::Open_Level(app_script::TVLDR_Control* pane) {
  if (!pane) return;
  if (levels_.empty() || Popup_Stacking) {
    levels_.insert(levels_.begin(), pane);
  } else {
    while (levels_.size() > 1) Pop_Newest(false);
    // Pop_Newest refuses to remove the last level, so the new pane is first put behind the old one
    // and the old one is then popped: [old] becomes [old, pane] and then [pane].
    levels_.insert(levels_.begin() + 1, pane);
    Pop_Newest(false);
  }
  pane->setParent(this);
  Insert_Content(pane);
  pane->show();
  Realign();
  // The older level is hidden once the new one is on view, and stays in the stack for Back.
  if (levels_.size() >= 2) levels_[1]->hide();
  if (template_kind(pane) == foundation::DK_Bible) {
    if (auto* data = dynamic_cast<TBible_Pane_Data*>(pane->Pane_Data.get())) {
      // Flips the caption form and rebuilds the pane's caption; this must come before
      // Apply_Caption_Rule, which reads the result.
      data->Short_Caption = !data->Short_Caption;
      Update_Bible_Caption(pane);
    }
  }
  Apply_Caption_Rule(pane);
  app_script::Dispatcher().Add_Link(pane, this, 0);
  Update_Back_Home();
  // The pane reports events 22 and 8 to this panel under codes of the popup block, so they come in
  // through Send_Command and reach the matching cases of Popup_Command.
  pane->Set_Post_Notification(22, app_script::Make_Notification_Target(this, POPUP_BASE_CODE + POPUP_LEVEL_WORK_CHANGE));
  pane->Set_Post_Notification(8, app_script::Make_Notification_Target(this, POPUP_BASE_CODE + POPUP_LEVEL_FOCUS));
  // Qt gives focus to a widget that is visible, enabled and accepts it; in other cases the pane is
  // noted as the destination instead.
  if (pane->isVisible() && pane->isEnabled() && pane->focusPolicy() != Qt::NoFocus)
    pane->setFocus();
  else
    app_script::Set_Focus_Destination(pane);
  Show_Level_Count();
}

// Removes the front level and shows the one behind it, but keeps the last level. It leaves the
// level indicator alone, so callers refresh that once after their last pop. The home flag matters
// just for a lexicon level's reference text.
void TPopup_Panel::Pop_Newest(bool home) {
  if (levels_.size() <= 1) return;
  app_script::TVLDR_Control* gone = levels_.front();
  // The pane leaves the stack before it is retired, so nothing called from here on can reach it
  // through levels_.
  levels_.erase(levels_.begin());
  gone->hide();
  app_script::Retire_Control(gone);
  app_script::TVLDR_Control* shown = levels_.front();
  shown->show();
  Set_Active_Child(shown);
  Apply_Caption_Rule(shown);
  if (template_kind(shown) == foundation::DK_Lexicon) {
    std::string caption = shown->Caption_Title();
    if (home) {
      // The added bracket makes sure that find succeeds: "Faith" becomes "Faith(" and is cut to
      // "Faith"; "Faith (ABC)" is cut to "Faith " and then loses its blank.
      caption = (caption + "(").substr(0, (caption + "(").find('('));
      while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    }
    shown->Reference_Text = caption;
  }
  Update_Back_Home();
  app_script::Set_Focus_Destination(shown);
}

// Opens the given pane's work at the same key as a level behind the one on view. The stack's size
// and front are noted before the request, because afterwards they are the proof that exactly one
// level was added on top.
void TPopup_Panel::Reopen_Behind(app_script::TVLDR_Control* pane) {
  display::TVLDR_Virtual_Editor* editor = pane ? pane->Editor() : nullptr;
  if (!editor) return;
  app_script::TVLDR_Control* shown = Stack_Item(0);
  const int32_t count = Stack_Count();
  const uint32_t key = editor->Virtual_Editor().Get_Key();
  app_core::Open_Category_Pane(this, pane->Work_Index(), pane->Data_Kind, int32_t(key), false);
  // The request added its level on top: the level that was on view comes back to the top.
  if (!shown || Stack_Count() != count + 1 || Stack_Item(1) != shown) return;
  app_script::TVLDR_Control* opened = levels_[0];
  // Swaps the two front levels: [opened, shown] becomes [shown, opened]. Open_Level has already
  // made the opened pane visible and focused, so visibility, active child, caption and focus are
  // all set again below.
  levels_[0] = shown;
  levels_[1] = opened;
  opened->hide();
  shown->show();
  Set_Active_Child(shown);
  Apply_Caption_Rule(shown);
  Update_Back_Home();
  app_script::Set_Focus_Destination(shown);
  Show_Level_Count();
}

void TPopup_Panel::Back() {
  Pop_Newest(false);
  Show_Level_Count();
}

void TPopup_Panel::Home() {
  while (levels_.size() > 1) Pop_Newest(true);
  Show_Level_Count();
}

// A press that came from another control than the panel goes back one level while there are at
// least two. Otherwise the whole area closes: the toggle command is unchecked, and the callback,
// if set, decides how; without it the parent is hidden.
void TPopup_Panel::Close(app_script::TVLDR_Control* pressed) {
  if (pressed && pressed != this && levels_.size() >= 2) {
    Back();
    return;
  }
  app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, SCRIPT_POPUP}, false);
  if (On_Close_Area)
    On_Close_Area(*this);
  else if (parentWidget())
    parentWidget()->hide();
}

// Codes of the popup block are reduced to their number within the block. What matches neither the
// block nor the listed events goes to the base class.
void TPopup_Panel::Send_Command(int32_t code, app_script::TScript_Cell& cell) {
  if (code >= POPUP_BASE_CODE && code < POPUP_BASE_CODE + app_script::CODES_PER_CATEGORY) {
    Popup_Command(code % app_script::CODES_PER_CATEGORY, cell);
    return;
  }
  // The pane events bound to the template's codes are the template's whichever way they come.
  switch (code) {
    case 1: case 6: case 7: case 20: case 42: Popup_Command(code, cell); return;
    default: break;
  }
  TVLDR_Control::Send_Command(code, cell);
}

void TPopup_Panel::Popup_Command(int32_t number, app_script::TScript_Cell& cell) {
  switch (number % 500) {
    case 1:
      // The pane's own handling of Script_Done: sending it again would run the binding of
      // event 1 to this very code and never end.
      levels_.clear();
      TVLDR_Control::Handle_Command(1, cell);
      return;
    case 6: {
      // The cell carries a pointer as a number, and zero means there is none. The same holds for
      // the open record of event 7.
      const auto* dispatch = reinterpret_cast<const app_script::TDispatch*>(cell);
      if (dispatch && Accept_Dispatch(dispatch->Kind)) Handle_Command(6, cell);
      return;
    }
    case 7: {
      const auto* record = reinterpret_cast<const app_script::TScript_Open_Record*>(cell);
      if (record) Open_Level(dynamic_cast<app_script::TVLDR_Control*>(record->Target));
      return;
    }
    // A zero cell counts as the panel's own close button, which closes the area instead of going
    // back a level.
    case 20: Close(cell ? reinterpret_cast<app_script::TVLDR_Control*>(cell) : this); return;
    case 8:
      // Focus: the built-in handling, then the full-window command unless the panel is in a popup.
      // Sending the event again would run its binding to this very code and never end.
      TVLDR_Control::Handle_Command(8, cell);
      Enable_Command(app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, POPUP_BASE_CODE + OPEN_TO_FULL_WINDOW),
                     !In_Popup_Mark);
      return;
    case POPUP_LEVEL_FOCUS:
      // A level took the focus: every level's work may open in a full window (no work of this
      // program refuses).
      Enable_Command(app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, POPUP_BASE_CODE + OPEN_TO_FULL_WINDOW),
                     true);
      return;
    case 42: Apply_Caption_Rule(Stack_Item(0)); return;
    case POPUP_BACK: Back(); return;
    case POPUP_REOPEN_BEHIND: Reopen_Behind(reinterpret_cast<app_script::TVLDR_Control*>(cell)); return;
    case POPUP_HOME: Home(); return;
    case POPUP_LEVEL_WORK_CHANGE: {
      app_script::TVLDR_Control* level = Stack_Item(0);
      if (!level) return;
      std::string caption = level->Caption_Title();
      // The old short name is cut off before the new one is added: "Faith (ABC)" becomes "Faith
      // (XYZ)". Apply_Caption_Rule would not do here, since it keeps a caption that already has a
      // bracket.
      const size_t cut = caption.find(" (");
      if (cut != std::string::npos) caption.erase(cut);
      Set_Caption_Text(caption + " (" + short_name_of(level->Work_Index()) + ")");
      return;
    }
    default: Handle_Command(number, cell); return;
  }
}

}  // namespace app_panes

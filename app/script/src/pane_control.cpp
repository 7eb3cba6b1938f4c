/*
 * Builds a pane from a caption strip, a close button, a page control and one content widget, keeps
 * the list of living panes, and carries commands through them. A command enters at Send_Command,
 * which presets some results and passes it to the base class; the built-in answer is
 * Handle_Command, which hands numbers it has no case for to Handle_Pane_Command. Panes and the
 * globals here point at other panes, so the destructor clears the references that name the dying
 * one. Initialize_Pane must run first, because the caption and size methods rely on the widgets it
 * makes.
 */
#include "app_script/pane_control.h"

#include <QResizeEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "app_core/active_pane.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/pane_framework.h"
#include "app_core/program_flags.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_display/caption_button.h"
#include "app_display/frame_control.h"
#include "app_display/key_translator.h"
#include "app_display/program_message_delivery.h"
#include "app_display/splitter.h"
#include "app_display/system_metrics.h"
#include "app_display/vldr_editor_hooks.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_script/control_retirement.h"
#include "app_script/execute_script.h"
#include "app_script/script_class.h"
#include "app_script/script_stack.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

// A static inside a function is made on first use, so the list is there whichever code asks for it
// first.
std::vector<TVLDR_Control*>& all_panes() {
  static std::vector<TVLDR_Control*> panes;
  return panes;
}
// These globals do not own their panes; the pane's destructor resets whichever of them still
// points at it.
TVLDR_Control* last_active = nullptr;
TVLDR_Control* job_pane = nullptr;
TCurrent_Context current_context;

void use_work(int32_t work, bool take) {
  // Negative means no work, and an index past the end of the list is passed over as well, so
  // callers need not check.
  if (work < 0) return;
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  if (work >= list.Count()) return;
  if (take)
    list.Get_Item(work)->Attach_Work();
  else
    list.Get_Item(work)->Detach_Work();
}

// While the program traces, the log names each command the pane's own handler takes, with the
// pane's script name and caption, and the handler's lines stand nested under it.
class Ttraced_command {
 public:
  Ttraced_command(const TVLDR_Control& pane, int32_t number) {
    if (all_panes().empty() || !display::Trace_Switch) return;
    std::string title;
    // The caption is not read while the panes move between arrangements.
    if (!app_core::Shutting_Down) {
      try {
        title = pane.Caption_Title();
      } catch (const std::exception&) {
        title.clear();
      }
    }
    foundation::Log_Message(foundation::Substitute_3(foundation::Msg_Default_Processing_For_545(),
                                                     Script_Command_Name(number), pane.Script_Name(), title),
                            foundation::LOG_Scripts);
    // Set only once the line is written, so that the destructor takes back one level of nesting,
    // and none for a command that was not logged.
    opened_ = true;
  }
  ~Ttraced_command() {
    if (opened_) foundation::Log_Outdent();
  }
  Ttraced_command(const Ttraced_command&) = delete;
  Ttraced_command& operator=(const Ttraced_command&) = delete;

 private:
  bool opened_ = false;
};

}  // namespace

// ---- Globals ----

const std::vector<TVLDR_Control*>& All_Panes() { return all_panes(); }
TVLDR_Control* Last_Active_Pane() { return last_active; }
void Set_Last_Active_Pane(TVLDR_Control* pane) { last_active = pane; }
TVLDR_Control* Job_Pane() { return job_pane; }
const TCurrent_Context& Current_Context() { return current_context; }
TCurrent_Context& Current_Context_Record() { return current_context; }
void Set_Job_Pane(TVLDR_Control* pane) { job_pane = pane; }

// ---- Construction and destruction ----

TVLDR_Control::TVLDR_Control(QWidget* owner) : TScript_Control(owner) {
  Initialize_Pane();
  border_ = false;
  work_index_ = -1;
  Set_Caption_Visible(false);
  Set_Caption_Height(0);
  Parsed_Bible_Reference = -1;
  Renew_Constraints();
}

// Attaches the work to the pane; the destructor gives it back through the same use_work. The
// constructor has set up a borderless pane without a work or a visible caption, so border, work
// and caption are filled in here and the constraints are worked out again.
TVLDR_Control* TVLDR_Control::Create_For_Work(QWidget* owner, bool border, bool caption_shown, int32_t work) {
  auto* pane = new TVLDR_Control(owner);
  pane->border_ = border;
  pane->work_index_ = work;
  use_work(work, true);
  if (caption_shown) {
    pane->Set_Caption_Height(display::System_Metric(display::SM_CYCAPTION) - 1);
    pane->Set_Caption_Visible(true);
  }
  pane->Renew_Constraints();
  return pane;
}

void TVLDR_Control::Initialize_Pane() {
  setAutoFillBackground(true);
  setEnabled(true);
  setFocusPolicy(Qt::StrongFocus);
  Follow_Focus_Changes();
  caption_ = Pane_Shell().Create_Caption(this);
  caption_->move(0, 0);
  caption_->setFocusPolicy(Qt::NoFocus);
  caption_->resize(width(), display::System_Metric(display::SM_CYCAPTION) - 1);
  caption_->show();

  close_button_ = new display::TCaption_Button(caption_);
  close_button_->Set_Button_Category(display::DFC_CAPTION);
  close_button_->Set_Button_Type(display::DFCS_CAPTIONCLOSE);
  close_button_->setEnabled(true);
  close_button_->hide();
  close_button_->raise();
  close_button_->setToolTip("Close");
  // The pane's own address travels in the cell; the handling of the close button command then
  // decides whether this pane or one above it closes.
  QObject::connect(close_button_, &QAbstractButton::clicked, this,
                   [this] { Send_Close_Button(reinterpret_cast<TScript_Cell>(this)); });

  page_control_ = Pane_Shell().Create_Page_Control(this);
  page_control_->hide();
  // Only the first widget of the page is tried: the loop ends there even when that widget is
  // hidden or disabled, and the focus then stays where it was.
  page_control_->On_Change = [this] {
    TVLDR_Sheet* page = page_control_->Active_Page();
    if (!page) return;
    for (QObject* child : page->children())
      if (auto* widget = qobject_cast<QWidget*>(child)) {
        if (widget->isVisible() && widget->isEnabled()) widget->setFocus();
        break;
      }
  };
  all_panes().push_back(this);
  for (int32_t command : {Script_Add_Pane, Script_Remove_Pane, Script_Toggle_Multipane_Link,
                          Script_Toggle_Multipane_Paging})
    Set_Command_Suppressed(command, false);
}

TVLDR_Control::~TVLDR_Control() {
  // The grid's scroll bar goes before the panes whose editor may hold it.
  if (scroller_) Take_Scroll_Bar(nullptr);
  if (last_active == this) last_active = nullptr;
  if (current_context.Pane == this) current_context.Pane = nullptr;
  // setVisible tests this flag, so hiding the pane further down sends no visibility command from a
  // pane that is going away.
  Flags |= PANE_DESTROYING;
  if (job_pane == this) {
    // The jobs are released while job_pane still names this pane.
    if (Has_Pane_Builders()) Pane_Builders().Release_Background_Jobs();
    job_pane = nullptr;
  }
  app_script::Forget_Control(this);
  // The last commands run while the control is still whole; a failure there must not leave a
  // destructor.
  try {
    if (Flags & PANE_FOCUSED) Send_Defocus();
    Send_Done();
    // A note still edited here ends with the pane: its being-edited mark goes, so that the note
    // can be edited again, here or in another pane.
    if (Is_Editing()) End_Note_Edit();
  } catch (...) {
  }
  if (!app_core::Shutting_Down) setVisible(false);
  // The pane's reference of its hits goes with it.
  if (hit_list_) std::exchange(hit_list_, nullptr)->Detach();
  Release_Marked_Hits();
  use_work(work_index_, false);
  if (Linked_Pane) Linked_Pane = nullptr;
  subordinate_ = false;
  auto& panes = all_panes();
  // The pane leaves the list before the loop below, which then visits only the others and clears
  // their links to it.
  panes.erase(std::remove(panes.begin(), panes.end(), this), panes.end());
  for (TVLDR_Control* pane : panes) {
    if (pane->Linked_Pane == this) pane->Linked_Pane = nullptr;
    if (pane->Popup_Owner == this) pane->Popup_Owner = nullptr;
    if (pane->popup_panel_ == this) pane->popup_panel_ = nullptr;
  }
  // The editor, a child, is destroyed only after the pane's members, and the source it reads is
  // often one of them (Own_Source, or held in Pane_Data): the editor lets go of its source now,
  // while that source still exists, so that clearing itself as it goes touches no freed source.
  if (display::TVLDR_Virtual_Editor* editor = Editor()) {
    try {
      editor->Virtual_Editor().Set_Data_Source(nullptr);
    } catch (...) {
    }
  }
}

TScript_Control* TVLDR_Control::New_Instance(QWidget* owner) const { return new TVLDR_Control(owner); }

// Succeeds even for a pane without a work; the caller has to test the index, which is -1 then.
bool TVLDR_Control::Pane_Work(int32_t& work) const {
  work = work_index_;
  return true;
}

// ---- The command road ----

void TVLDR_Control::Send_Command(int32_t code, TScript_Cell& cell) {
  const int32_t number = int32_t(std::llabs(int64_t(code)));
  // A user command, numbered from SCRIPT_USER up, that belongs to another category than the pane's
  // runs as a global script for this pane and goes no further; the presets below and the base
  // class do not see it.
  if (number / CODES_PER_CATEGORY != Base_Code() / CODES_PER_CATEGORY && number % CODES_PER_CATEGORY >= SCRIPT_USER) {
    Run_Script_For_Command(Make_Script_Id(GLOBAL_CATEGORY, number), this, cell);
    return;
  }
  // Presets are made before the base class takes the command. Closing and changing the reference
  // count as allowed unless something sets another action during the command, and the editor's
  // caret position is saved before a new reference can move it.
  switch (number % CODES_PER_CATEGORY) {
    case Script_Close_Window: Close_Action = caFree; break;
    case Script_Change_Reference: Change_Action = caFree; break;
    case Script_Caret_Moved: app_core::Set_Active_Pane(nullptr, 0); break;
    case Script_Set_Reference:
      if (display::TVLDR_Virtual_Editor* editor = Editor())
        Editor_Position = editor->Virtual_Editor().Get_Caret_Position();
      break;
    default: break;
  }
  TScript_Control::Send_Command(code, cell);
}

// The switch drops the sign and the category, so a command and its negative reach the same case.
// The trace object lives until the method returns, which keeps the log nested while the case runs.
void TVLDR_Control::Handle_Command(int32_t code, TScript_Cell& cell) {
  const Ttraced_command traced(*this, code % CODES_PER_CATEGORY);
  switch (std::abs(code) % CODES_PER_CATEGORY) {
    case Script_Focus: Activate(); break;
    case Script_Defocus: if (!Script_Name().empty()) Deactivate(); break;
    case Script_Size: Layout_Grid(); break;
    case Script_Focus_Next: Focus_Next(); break;
    case Script_Focus_Prior: Focus_Prior(); break;
    case Script_Add_Pane: Add_Grid_Pane(-1); break;
    case Script_Remove_Pane: Remove_Grid_Pane(); break;
    case Script_Get_Next_Pane_Reference_Work: cell = Next_Grid_Work(); break;
    case Script_Reference_Works_Change: Reference_Works_Changed(int32_t(cell)); break;
    // The panel is shown when there is none yet or it is hidden, and hidden otherwise. isVisibleTo
    // judges it relative to this pane, so the answer is right even while the pane itself is not on
    // screen.
    case Script_Toggle_Footnote: Show_Popup_Panel(!(popup_panel_ && popup_panel_->isVisibleTo(this))); break;
    case Script_Properties: Context_Menu(); break;
    case Script_Dispatcher:
      // The cell carries the address of a record; 0 means that none came, and the command does
      // nothing.
      if (cell != 0) Receive_Dispatch(reinterpret_cast<const TDispatch_Script_Record*>(cell)->Dispatch);
      break;
    case Script_Test_Dispatch:
      if (cell != 0) {
        const auto* record = reinterpret_cast<const TDispatch_Script_Record*>(cell);
        Test_Dispatch(record->Sender, record->Dispatch);
      }
      break;
    case Script_Key_Changed: Key_Changed(cell != 0); break;
    case Script_Set_Reference: Follow_Reference(); break;
    case 25: Step_Work(true); break;  // Script_Next_Reference_Work
    case 26: Step_Work(false); break;  // Script_Previous_Reference_Work
    case 68: Current_Context(); break;  // Script_Current_Context
    case Script_Activate_Text: Activate_Text(reinterpret_cast<QWidget*>(cell)); break;
    case 27: Step_Reference(true); break;  // Script_Next_Reference
    case 28: Step_Reference(false); break;  // Script_Previous_Reference
    case 29: Step_SubReference(true); break;  // Script_Next_SubReference
    case 30: Step_SubReference(false); break;  // Script_Previous_SubReference
    // The content is asked first, and only when that step returns false does the search turn to
    // the tags. The cases after this one work alike and differ in the kind of tag and the
    // direction.
    case 45: Step_Content_Item(TAG_ANY, true) || Step_Tag(TAG_ANY, true); break;  // Script_Next_Embedding
    case 46: Step_Content_Item(TAG_ANY, false) || Step_Tag(TAG_ANY, false); break;  // Script_Prior_Embedding
    case 49: Step_Content_Item(TAG_VERSES, true) || Step_Tag(TAG_VERSES, true); break;  // Script_Next_Bible_Reference
    case 50: Step_Content_Item(TAG_VERSES, false) || Step_Tag(TAG_VERSES, false); break;  // Script_Prior_Bible_Reference
    case 65: Step_Content_Item(TAG_STRONGS_NUM, true) || Step_Tag(TAG_STRONGS_NUM, true); break;  // Script_Next_Strongs_Reference
    case 66: Step_Content_Item(TAG_STRONGS_NUM, false) || Step_Tag(TAG_STRONGS_NUM, false); break;  // Script_Prior_Strongs_Reference
    case Script_Query_Pathmark_Reference_Info:
      if (cell != 0) Answer_Pathmark_Query(*reinterpret_cast<TPathmark_Reference_Info*>(cell));
      break;
    default: Handle_Pane_Command(std::abs(code) % CODES_PER_CATEGORY, cell); break;
  }
}

// ---- Caption strip ----

int32_t TVLDR_Control::Caption_Height() const { return caption_shown_ ? caption_->height() : 0; }
bool TVLDR_Control::Caption_Visible() const { return caption_shown_; }

void TVLDR_Control::Set_Caption_Visible(bool visible) {
  caption_shown_ = visible;
  caption_->setVisible(visible);
  Renew_Constraints();
}

void TVLDR_Control::Set_Caption_Height(int32_t height) {
  caption_->resize(caption_->width(), std::max(height, 0));
  // The button is 2 smaller than the strip, which leaves 1 on each side once it is centred, and it
  // is at least 1: a strip of 21 gives 19, one of 0 gives 1.
  const int32_t button = height < 3 ? 1 : height - 2;
  close_button_->resize(button, button);
  Renew_Constraints();
}

void TVLDR_Control::Set_Close_Button_Visible(bool visible) {
  if (visible == close_button_shown_) return;
  close_button_shown_ = visible;
  close_button_->setVisible(visible);
  const int32_t offset = (caption_->height() - close_button_->height()) / 2;
  caption_->Set_Right_Margin(visible ? close_button_->width() + offset : 0);
}

int32_t TVLDR_Control::Client_Height_Below_Caption() const { return height() - Caption_Height(); }

std::string TVLDR_Control::Caption_Title() const { return caption_->Get_Title(); }

void TVLDR_Control::Set_Caption_Text(const std::string& title) {
  std::string text = title;
  if (!Caption_Format.empty()) {
    std::string prefix;
    std::string rest = title;
    // A prefix byte and its blank are set aside and put back at the very front, so the format
    // surrounds only the title itself. The format "Note: $1" turns "Ruth" into "Note: Ruth"; a
    // format without $1 stands alone, and only the first $1 is filled in.
    if (rest.size() >= 2 && rest[0] == CAPTION_PREFIX_BYTE && rest[1] == ' ') {
      prefix = rest.substr(0, 2);
      rest = rest.substr(2);
    }
    raw_caption_ = rest;
    text = Caption_Format;
    const size_t at = text.find("$1");
    if (at != std::string::npos) text.replace(at, 2, rest);
    text = prefix + text;
  } else {
    raw_caption_ = title;
  }
  // With the same text the parent and the sheet are not told again, though raw_caption_ has
  // already been renewed above.
  if (caption_->Get_Title() == text) return;
  caption_->Set_Title(text);
  Notify_Parent_Caption();
  if (own_sheet_) own_sheet_->Set_Text(text);
}

void TVLDR_Control::Activate(intptr_t value) { Send_Caret_Moved(value); }

void TVLDR_Control::Set_Pane_Caption(const std::string& text) {
  const TScript_Class* own = Script_Class();
  // A template without Free_Caption takes a new caption only while a focus script runs and the
  // current pane is a child of this one; at other times the call is dropped. A pane without a
  // template is not held to this.
  if (own && !own->Free_Caption) {
    const bool focusing = Script_Stack().Is_Running(Script_Focus);
    auto* current = dynamic_cast<TVLDR_Control*>(app_core::Get_Current_Pane());
    if (!focusing || !current || current->Parent_Pane() != this) return;
  }
  Set_Caption_Text(text);
  // A pane standing in its window gives the window its text; the panes around the window are no
  // parents of it.
  if (auto* window = app_core::Document_Window_Face_Of(parentWidget())) {
    window->Set_Window_Caption(Caption_Title());
  } else if (TVLDR_Control* parent = Parent_Pane()) {
    // A pane whose caption shows, or whose parent's caption shows, leaves its parent to the child
    // caption notice that Set_Caption_Text sent. Otherwise the parent takes the same title the
    // same way, so that the title climbs through captionless panes (a document window's content
    // pane and its root pane) up to the window.
    if (!(Caption_Visible() || parent->Caption_Visible())) parent->Set_Pane_Caption(text);
  }
  Retitle_Window_Tab(false);
}

void TVLDR_Control::Retitle_Window_Tab(bool only_as_root) const {
  app_core::TDocument_Window_Face* window = app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(this));
  QWidget* root = window ? window->Content_Pane() : nullptr;
  // With only_as_root set, a pane deeper in the window leaves the tab alone.
  if (root == nullptr || (only_as_root && root != this)) return;
  try {
    app_core::Pane_Framework().Retitle_Tab(root);
  } catch (const app_core::ENo_Pane_Framework&) {
    // No main window: no tabs to retitle.
  }
}

void TVLDR_Control::Notify_Parent_Caption() {
  if (TVLDR_Control* parent = Parent_Pane()) parent->Send_Child_Caption_Change(reinterpret_cast<TScript_Cell>(this));
}

void TVLDR_Control::Set_Skip_Focus(bool skip) {
  skip_focus_ = skip;
  setFocusPolicy(skip ? Qt::NoFocus : Qt::StrongFocus);
}

void TVLDR_Control::Set_Subordinate(bool subordinate) {
  if (subordinate != subordinate_) subordinate_ = subordinate;
}

// ---- Content ----

void TVLDR_Control::Insert_Content(QWidget* control) {
  if (!control) return;
  control->setParent(this);
  control->setEnabled(true);
  control->setFocusPolicy(Qt::StrongFocus);
  // Qt hides a widget whose parent changes and does not by itself show one made under a parent
  // already on screen, so the call is needed in both cases.
  control->show();
  display::Perform_Program_Message(control, display::vldr_message::Caret_Wrap, 1, 0);
  Set_Active_Child(control);
}

void TVLDR_Control::Set_Active_Child(QWidget* control) {
  content_ = control;
  Renew_Constraints();
}

// Null both without content and with content that is not an editor; other methods use this as
// their test for an editor.
display::TVLDR_Virtual_Editor* TVLDR_Control::Editor() const {
  return dynamic_cast<display::TVLDR_Virtual_Editor*>(content_.data());
}

// An existing editor comes back as it is; only a new one is set read-only.
display::TVLDR_Virtual_Editor* TVLDR_Control::Ensure_Editor() {
  if (display::TVLDR_Virtual_Editor* editor = Editor()) return editor;
  auto* editor = new display::TVLDR_Virtual_Editor(this);
  Insert_Content(editor);
  display::Perform_Program_Message(editor, display::vldr_message::Read_Only, 1, 0);
  return editor;
}

QWidget* TVLDR_Control::Find_Content_Child() const {
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && widget != caption_ && widget != page_control_) return widget;
  }
  return nullptr;
}

// Widgets between two panes, such as the pages of the page control, are passed over, so a pane on
// a page finds the pane that holds the pages.
TVLDR_Control* TVLDR_Control::Parent_Pane() const {
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* pane = dynamic_cast<TVLDR_Control*>(up)) return pane;
  return nullptr;
}

std::string TVLDR_Control::Parent_Script_Name() const {
  TVLDR_Control* parent = Parent_Pane();
  return parent ? parent->Script_Name() : std::string();
}

TVLDR_Control* TVLDR_Control::Named_Ancestor() const {
  for (TVLDR_Control* pane = Parent_Pane(); pane; pane = pane->Parent_Pane())
    if (!pane->Script_Name().empty()) return pane;
  return nullptr;
}

// Looks at direct children first and then at the pages' children, no deeper; the first match wins
// when a name occurs twice.
TVLDR_Control* TVLDR_Control::Find_Child_By_Name(const std::string& name) const {
  for (QObject* child : children())
    if (auto* pane = dynamic_cast<TVLDR_Control*>(child); pane && pane->Script_Name() == name) return pane;
  for (int32_t i = 0; i < page_control_->Page_Count(); ++i)
    for (QObject* child : page_control_->Page(i)->children())
      if (auto* pane = dynamic_cast<TVLDR_Control*>(child); pane && pane->Script_Name() == name) return pane;
  return nullptr;
}

// ---- Child panes ----

TVLDR_Control* TVLDR_Control::Add_Child_Pane(int32_t work, bool caption_shown, bool border) {
  // The child is made without a parent and given its place before it is initialised, so that its
  // first command already finds the surrounding panes.
  TVLDR_Control* child = Create_For_Work(nullptr, border, caption_shown, work);
  Place_Child(child);
  child->Send_Init();
  return child;
}

TVLDR_Control* TVLDR_Control::Add_Editor_Child(int32_t work, const std::string& caption) {
  TVLDR_Control* child = Add_Child_Pane(work, true, true);
  child->Set_Caption_Text(caption);
  child->Send_Init();
  child->Ensure_Editor();
  return child;
}

TVLDR_Control* TVLDR_Control::Add_Blank_Child(bool caption_shown, bool border) {
  return Add_Child_Pane(-1, caption_shown, border);
}

TVLDR_Control* TVLDR_Control::Add_Editor_Pane(int32_t work, bool border) {
  TVLDR_Control* child = Add_Child_Pane(work, false, border);
  child->Ensure_Editor();
  return child;
}

// ---- Size, visibility and messages ----

void TVLDR_Control::setVisible(bool visible) {
  // isHidden is the pane's own state and ignores hidden parents, so a call that changes nothing is
  // recognised even while the window is not on screen.
  const bool before = !isHidden();
  if (before && !visible && caption_) Visible_Changing();
  TScript_Control::setVisible(visible);
  if (before == visible || (Flags & PANE_DESTROYING) || !caption_) return;
  try {
    Send_Visibility();
  } catch (...) {
    // Visibility changes come from the toolkit as well; a failing template must not stop them.
  }
}

void TVLDR_Control::resizeEvent(QResizeEvent* event) {
  // The limit keeps the splitter's minimum free on the far side as well: with a height of 400, a
  // minimum of 50 and a splitter 5 high, the largest value is 345.
  if (popup_splitter_)
    popup_splitter_->Set_Max(height() - popup_splitter_->Min() - popup_splitter_->height());
  TScript_Control::resizeEvent(event);
  const int32_t d = (caption_->height() - close_button_->height()) / 2;
  close_button_->move(caption_->width() - d - close_button_->width(), d);
  // A pane without a parent has no place yet, and an unchanged size needs no new layout.
  if (event->size() != event->oldSize() && parentWidget()) {
    try {
      Send_Size();
    } catch (...) {
      // A resize comes from the toolkit; a failing template must not take the event loop down.
    }
  }
}


}  // namespace app_script

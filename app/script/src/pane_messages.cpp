// The pane's program messages, the content events that become pane commands, keys turned into
// commands by the pane's translator, the key texts for menus and the focus between panes.
#include <QApplication>
#include <cstdlib>

#include "app_core/active_pane.h"
#include "app_core/background_jobs.h"
#include "app_core/application_errors.h"
#include "app_core/program_flags.h"
#include "app_core/focus.h"
#include "app_core/main_window.h"
#include "app_display/key_text.h"
#include "app_display/key_translator.h"
#include "app_display/program_message_delivery.h"
#include "app_display/clicked_reference.h"
#include "app_display/program_messages.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_script/command_names.h"
#include "app_script/control_retirement.h"
#include "app_script/execute_script.h"
#include "app_script/pane_key_translators.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "pane_message_indexes.h"
#include "platform/ui/keyboard.h"

namespace app_script {

namespace {

namespace message = display::vldr_message;

using namespace pane_message;

constexpr int32_t MACRO_COMMAND_BIT = 268435456;  // bit 28: a macro command in a child code
constexpr int32_t ESCAPE_KEY = 27;
constexpr uint16_t ENTER_KEY = 13;
constexpr int32_t QUERY_REFERENCE = 76;

// The key text a command-key query answered last; the message's result points at it.
std::string command_key_text;

// The cell holds the bare address and keeps nothing alive. Since the parameter is a void pointer,
// the address stored is that of the type the caller passes, so a widget should be passed as a
// QWidget pointer where scripts expect one.
TScript_Cell cell_of(const void* pointer) { return reinterpret_cast<TScript_Cell>(pointer); }

// The key a translator is asked for: codes below 128 as they are; a code of 128 to 255 is a
// virtual key and stands for the character its key types unshifted (7 bits), when it types one;
// any other code as it is.
uint16_t translator_key(uint16_t code) {
  if (code < 128 || code > 255) return code;
  const int character = platform::ui::translate_key(code, platform::ui::KeyboardState{});
  // The mask keeps the low 7 bits, so a typed character 225 becomes 97. A key that types nothing,
  // or a character whose low 7 bits are zero, keeps its own code, because zero would reach the
  // translator as no key at all.
  return character > 0 && (character & 0x7F) != 0 ? uint16_t(character & 0x7F) : code;
}

}  // namespace

namespace {

// Whether the number lies outside the template's block as the key and child rules see it: below
// the base (beyond the first block) or above base + 500.
bool outside_block(int32_t number, int32_t base) {
  // With base 1000, number 300 counts as inside although it lies below the base, 700 is outside,
  // 1500 is inside and 1501 is outside. The callers reduce a number that is inside to its
  // remainder within a block of 500.
  return (number < base && number > CODES_PER_CATEGORY) || number > base + CODES_PER_CATEGORY;
}

}  // namespace

// While this is false, Left still turns the caption inactive but sends no defocus to the script.
bool Pane_Defocus_Switch = true;

bool TVLDR_Control::event(QEvent* event) {
  // Program messages arrive as Qt events. The handler's answer is written back into the event
  // object, which is how a sender that delivers synchronously gets a return value.
  if (auto* m = dynamic_cast<display::TProgram_Message_Event*>(event)) {
    m->Result = Default_Handler(m->Index, m->Word, m->Parameter);
    return true;
  }
  if (event->type() == QEvent::StyleChange) {
    // The base class takes in the new style first, so the script's settings handler runs against
    // the updated state.
    const bool handled = TScript_Control::event(event);
    System_Settings_Changed();
    return handled;
  }
  return TScript_Control::event(event);
}

// Reaches direct children that are widgets and skips other QObjects. Deeper levels are reached
// when a child pane's own Default_Handler broadcasts the message again.
void TVLDR_Control::Broadcast_To_Children(int32_t index, intptr_t word, intptr_t parameter) {
  for (QObject* child : children())
    if (auto* widget = qobject_cast<QWidget*>(child)) display::Perform_Program_Message(widget, index, word, parameter);
}

// Handles a message here, or routes it: broadcast messages go down to the children, and other
// unknown ones go up to the parent, whose result is returned. A case that returns 0 without
// routing ends the message at this pane.
intptr_t TVLDR_Control::Default_Handler(int32_t index, intptr_t word, intptr_t parameter) {
  // A view of the parameter that holds a widget for some messages and something else for others,
  // such as the key code in Key_Down. It must not be dereferenced outside the cases where a widget
  // is sent.
  auto* sender = reinterpret_cast<QWidget*>(parameter);
  switch (index) {
    case message::Child_Focus_Notification:
      if (skip_focus_) return 0;
      // Both fields are set before setFocus, since that call can lead through focusInEvent and
      // Focus_Child to Focus_Candidate, which tries previous_focus_child_ first. With the old
      // value there, the focus would go to a different child than the sender.
      previous_focus_child_ = sender;
      current_focus_child_ = sender;
      if (word == 1 && app_core::Can_Focus(this)) setFocus();
      return 0;
    case message::Child_Command_Notification: Child_Command(int32_t(word), sender); return 0;
    case message::Key_Down: Key_Down(uint8_t(word & 0xFF), int32_t(parameter)); return 0;
    case message::Invalidate:
      update();
      Broadcast_To_Children(index, word, parameter);
      return 0;
    case message::Reload_All: Send_Reload_All(); return 0;
    case Enter_Message: Entered(); return 0;
    case Exit_Message: Left(); return 0;
    case Notify_Focus_Change:
      // Word 0 together with a direct child of this pane moves the focus record on. For any other
      // sender the record stays as it is, but the script and the children are still told.
      if (word == 0 && sender && sender->parentWidget() == this) {
        if (sender == caption_) app_core::Report_Application_Error("User_Notify_Focus_Change for caption");
        previous_focus_child_ = current_focus_child_;
        current_focus_child_ = sender;
      }
      Send_Sibling_Focus_Change(cell_of(sender));
      Broadcast_To_Children(index, word, parameter);
      return 0;
    case Focus_Child_Message: Focus_Child(); return 0;
    case Destroyed_Message:
      // The previous child is cleared first. If the dying widget is in both fields, the current
      // one then falls back to null and not to the dying widget. The pointers are compared and not
      // followed, so a half-destroyed sender does no harm here.
      if (previous_focus_child_ == sender) previous_focus_child_ = nullptr;
      if (current_focus_child_ == sender) {
        current_focus_child_ = previous_focus_child_;
        previous_focus_child_ = nullptr;
      }
      Broadcast_To_Children(index, word, parameter);
      return 0;
    case Update_Popup_UI: return display::Perform_Program_Message(parentWidget(), index, word, parameter);
    case Query_Command_Key_Text: {
      const auto* id = reinterpret_cast<const TScript_Id*>(word);
      if (!id) return 0;
      // The text is stored at namespace scope because the result is a raw pointer that must
      // outlive this call. It stays valid until the next query is answered, so a caller has to
      // copy it at once.
      command_key_text = Command_Key_Text(*id);
      return reinterpret_cast<intptr_t>(command_key_text.c_str());
    }
    case Clipboard_Change_Notice:
      Broadcast_To_Children(index, word, parameter);
      Send_Clipboard_Change();
      return 0;
    case Child_Size_Change_Notice:
      Send_Child_Size_Change_Notice(cell_of(sender));
      return display::Perform_Program_Message(parentWidget(), index, word, parameter);
    case message::Reload_RSK: Send_Reload_RSK(cell_of(sender)); return 0;
    case message::Cancel_Mode: Send_Cancel_Mode(); return 0;
    case Reference_Work_Change:
      Send_Reference_Works_Change(word);
      Broadcast_To_Children(index, word, parameter);
      return 0;
    case message::Show_Startup_Hint: Send_Lost_Key(); return 0;
    case Start_QA: Send_Child_Reference_Work_Change(cell_of(sender)); return 0;
    case Finalization_Message: Send_Finalization(); return 0;
    case Child_Reference_Change_Notice: Send_Child_Reference_Change(cell_of(sender)); return 0;
    case Get_Debugger: return 0;
    case Child_RW_Change_Notice:
      // The parameter here is the address of a clicked reference, not a widget; zero means there
      // is nothing to open.
      if (parameter) Open_Clicked_Reference(*reinterpret_cast<const display::TClicked_Reference*>(parameter));
      return 0;
    default: break;
  }
  if (display::Is_Broadcast_Message(index)) {
    Broadcast_To_Children(index, word, parameter);
    return 0;
  }
  return display::Perform_Program_Message(parentWidget(), index, word, parameter);
}

// Tells the parent first, then records the focused child, then activates the caption. The
// caption's active state doubles as the guard that keeps a repeated enter message from sending the
// focus event to the script again.
void TVLDR_Control::Entered() {
  if ((Flags & PANE_DESTROYING) || app_core::Shutting_Down) return;
  display::Perform_Program_Message(parentWidget(), Update_Popup_UI, 0, reinterpret_cast<intptr_t>(this));
  QWidget* focused = QApplication::focusWidget();
  if (focused && focused->parentWidget() == this) {
    if (focused == caption_) app_core::Report_Application_Error("Caption is focused");
    previous_focus_child_ = current_focus_child_;
    current_focus_child_ = focused;
  }
  if (!caption_->Is_Active()) {
    caption_->Set_Active(true);
    Send_Focus();
  }
}

void TVLDR_Control::Left() {
  if (!activated_once_) return;
  if (caption_->Is_Active()) {
    caption_->Set_Active(false);
    if (Pane_Defocus_Switch) Send_Defocus();
  }
  // The child that had the focus becomes the first choice of Focus_Candidate, so coming back to
  // the pane returns to the same child.
  previous_focus_child_ = current_focus_child_;
}

void TVLDR_Control::focusInEvent(QFocusEvent* event) {
  TScript_Control::focusInEvent(event);
  // A pane passes the focus it receives on to a child. When that child is itself a pane, its own
  // focusInEvent does the same, so the focus descends level by level.
  if ((Flags & PANE_DESTROYING) || skip_focus_) return;
  Focus_Child();
}

// Codes from 0 up are fixed notifications, and unknown ones are logged. Negative codes are script
// commands with the sign turned: a macro, a command of this pane's block, or one passed to the
// parent.
void TVLDR_Control::Child_Command(int32_t code, QWidget* sender) {
  switch (code) {
    case display::CBCOMMAND_Data_Source_Change: Update_Embedding_Commands(sender); return;
    case display::CBCOMMAND_Caret_Movement:
      // Immediate: at once. Normal: through the caret queue, which hands the pane its movement
      // when another pane's caret moves or a pane runs Script_Caret_Moved (or at once while
      // activation goes direct).
      if (Caret_Movement_Mode == CMM_Immediate)
        Send_Caret_Moved(cell_of(sender));
      else if (Caret_Movement_Mode == CMM_Normal && !Script_Name().empty())
        app_core::Activate_Pane(this, cell_of(sender));
      return;
    case display::CBCOMMAND_Selection_Change: Send_Selection_Changed(cell_of(sender)); return;
    case display::CBCOMMAND_Scroll: Send_Scrolled(cell_of(sender)); return;
    case 65531: app_core::Release_Background_Jobs(); return;
    case 65532: app_core::Hold_Background_Jobs(); return;
    case 65533: Send_Activate_Text(cell_of(sender)); return;
    case 65534: Send_Select(cell_of(sender)); return;
    case 65535: Send_Properties(cell_of(sender)); return;
    default: break;
  }
  if (code >= 0) {
    app_core::Log_Error("Invalid child command: " + std::to_string(code));
    return;
  }
  // Negating in 64 bits avoids overflow: the code -2147483648 has no positive 32-bit counterpart
  // and is clamped to 2147483647.
  const int32_t number = int32_t(-int64_t(code) > INT32_MAX ? INT32_MAX : -int64_t(code));
  if (number >= MACRO_COMMAND_BIT) {
    TScript_Cell none = No_Argument;
    // Removing the bit leaves the macro's number: code -268435463 gives 268435463, which runs
    // macro 7.
    Execute_Script(MACRO_CATEGORY, number & ~MACRO_COMMAND_BIT, nullptr, none);
    return;
  }
  const int32_t base = Base_Code();
  if (outside_block(number, base)) {
    // The code goes up unchanged, sign included, so that the parent can test it against its own
    // base.
    display::Perform_Program_Message(parentWidget(), message::Child_Command_Notification, code,
                                     reinterpret_cast<intptr_t>(sender));
    return;
  }
  const int32_t c = number % CODES_PER_CATEGORY;
  if (!Is_Command_Enabled(c + CODES_PER_CATEGORY)) return;
  // For the close button the script receives the pane itself, for other commands the child that
  // sent the code.
  TScript_Cell cell = c == Script_Close_Button ? cell_of(this) : cell_of(sender);
  const bool own_block = number >= base && number < base + CODES_PER_CATEGORY;
  // A number in the first block is moved to the pane's block when its remainder has reached
  // SCRIPT_USER: with base 1000 and remainder 300 it becomes 1300. Remainders below SCRIPT_USER,
  // and numbers already in the block, go out as they are.
  Send_Command(own_block || c < SCRIPT_USER ? number : base + c, cell);
}

// The pane's own translator wins over the one of its script class, and the global one is the last
// resort. The result still belongs to its holder.
display::TKey_Translator* TVLDR_Control::Translator() const {
  if (Key_Translator) return Key_Translator.get();
  if (Script_Class() && Script_Class()->Key_Translator) return Script_Class()->Key_Translator.get();
  return &Global_Key_Translator();
}

void TVLDR_Control::Key_To_Parent(uint8_t shift, int32_t key) {
  QWidget* parent = parentWidget();
  // The climb ends below the main window, which gets no key message from here.
  if (!parent || parent == app_core::Main_Window()) return;
  display::Perform_Program_Message(parent, message::Key_Down, shift, key);
}

bool TVLDR_Control::Activate_Text_At_Caret() {
  // A plain Enter that no binding takes activates the place at the caret of the pane's text, as
  // a double click does; only where the text is read and has the keyboard (a note being written
  // takes Enter as a new paragraph, a child pane's key passed up is not this text's).
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (!editor || !editor->Virtual_Editor().Get_Read_Only()) return false;
  const QWidget* focused = QApplication::focusWidget();
  if (focused != editor && !editor->isAncestorOf(focused)) return false;
  // The cast makes the cell hold the address of the QWidget part, the same form in which child
  // commands pass their sender.
  Send_Activate_Text(cell_of(static_cast<QWidget*>(editor)));
  return true;
}

// Tab keys move the focus before any binding is looked up, so a translator cannot rebind them
// here. Other keys go to the translator; an unmatched one goes to the parent, and one that yields
// commands runs them all in turn.
void TVLDR_Control::Key_Down(uint8_t shift, int32_t key) {
  const uint16_t code = uint16_t(key & 0xFFFF);
  if (code == 9 || (code == 373 && !(shift & display::SHIFT_Ctrl))) {
    if (shift & display::SHIFT_Shift)
      Focus_Prior();
    else
      Focus_Next();
    return;
  }
  display::TKey_Translator* translator = Translator();
  if (!translator) {
    Key_To_Parent(shift, key);
    return;
  }
  int32_t command = -1;
  display::TTranslation_State state = translator->Translate(translator_key(code), shift, command, 0);
  if (state == display::TRANSLATION_None) {
    if (command == -1 && code == ENTER_KEY && shift == 0 && Activate_Text_At_Caret()) return;
    if (command == -1) {
      Key_To_Parent(shift, key);
      return;
    }
    // A sequence broken off: its keys go up one by one.
    const display::TKey_Translator::TDefinition& broken = translator->Definition(command);
    for (size_t i = 0; i < broken.Keys.size(); ++i) Key_To_Parent(broken.Shifts[i], broken.Keys[i]);
    return;
  }
  const int32_t base = Base_Code();
  // A state that is neither a command nor none skips this loop, so the key ends here and is not
  // passed to the parent.
  while (state == display::TRANSLATION_Command || state == display::TRANSLATION_More) {
    int32_t c = command == 65535 ? Script_Properties : command;
    if (c < 0 && -int64_t(c) > MACRO_COMMAND_BIT - 1) {
      TScript_Cell none = No_Argument;
      Execute_Script(MACRO_CATEGORY, int32_t(-int64_t(c)) & ~MACRO_COMMAND_BIT, nullptr, none);
    } else {
      if (c < 0) c = -c;
      if (outside_block(c, base)) {
        TScript_Cell cell = cell_of(this);
        // Outside the pane's block the number itself names the category: 1203 gives category -3
        // and command 203.
        Execute_Script(-(c / CODES_PER_CATEGORY) - 1, c % CODES_PER_CATEGORY, this, cell);
      } else if (Is_Command_Enabled(c % CODES_PER_CATEGORY + CODES_PER_CATEGORY)) {
        const bool own_block = c >= base && c < base + CODES_PER_CATEGORY;
        Send_Command(own_block || c < SCRIPT_USER ? c : base + c);
      }
    }
    // The next command of the same key, until the translator has none left.
    state = translator->Translate(0, shift, command, 0);
  }
}

std::string TVLDR_Control::Command_Key_Text(const TScript_Id& id) {
  const int32_t code = Script_Code_Of(id);
  std::string text;
  auto binding = [&](display::TKey_Translator* translator) {
    if (!translator) return false;
    const int32_t at = translator->Find_Commands(&code, 1);
    if (at < 0) return false;
    text = translator->Sequence_Text(at);
    return true;
  };
  display::TVLDR_Virtual_Editor* editor = Editor();
  // The nearest binding wins: first the translator of the pane's editor, then the pane's own
  // choice, and the parent is asked when neither has the command.
  if (!(editor && binding(editor->Virtual_Editor().Get_Translator())) && !binding(Translator())) {
    auto* up = reinterpret_cast<const char*>(display::Perform_Program_Message(
        parentWidget(), Query_Command_Key_Text, reinterpret_cast<intptr_t>(&id), 0));
    // The copy is needed because a parent pane answers through the same shared string, which this
    // pane's answer then overwrites.
    if (up) text = up;
  }
  if (text.empty() && code == -(Base_Code() + QUERY_REFERENCE)) {
    bool close_shown = false;
    const TVLDR_Control* root = this;
    for (const TVLDR_Control* pane = this; pane; pane = pane->Parent_Pane()) {
      close_shown |= pane->Caption_Visible() && pane->Close_Button_Visible();
      root = pane;
    }
    close_shown |= root->Caption_Visible() && root->Close_Button_Visible();
    // Escape is offered when no pane from here up to the root shows a close button in a visible
    // caption.
    if (!close_shown) text = display::Key_Text(ESCAPE_KEY, 0);
  }
  return text;
}

void TVLDR_Control::Focus_Step(bool forward) {
  if (Flags & PANE_DESTROYING) return;
  if (Is_Tabbed()) {
    TVLDR_Page_Control& pages = *page_control_;
    std::vector<TVLDR_Sheet*> visible;
    int32_t at = -1;
    for (int32_t i = 0; i < pages.Page_Count(); ++i)
      if (pages.Page(i)->Tab_Visible()) {
        if (pages.Page(i) == pages.Active_Page()) at = int32_t(visible.size());
        visible.push_back(pages.Page(i));
      }
    if (visible.size() >= 2) {
      const int32_t n = int32_t(visible.size());
      // Adding n - 1 steps back without going negative: with three visible tabs, going back from
      // index 0 gives 2 % 3, the last tab.
      pages.Set_Active_Page(visible[size_t(((at < 0 ? 0 : at) + (forward ? 1 : n - 1)) % n)]);
      return;
    }
  } else {
    std::vector<TVLDR_Control*> panes;
    int32_t at = -1;
    QWidget* focused = QApplication::focusWidget();
    for (QObject* child : children()) {
      auto* pane = dynamic_cast<TVLDR_Control*>(child);
      if (!pane || pane->Skip_Focus() || !app_core::Can_Focus(pane)) continue;
      if (focused && (pane == focused || pane->isAncestorOf(focused))) at = int32_t(panes.size());
      panes.push_back(pane);
    }
    if (panes.size() >= 2) {
      const int32_t n = int32_t(panes.size());
      // When no listed pane holds the focus, forward starts from -1 and lands on index 0, while
      // backward starts from 0 and lands on n - 1, the last pane.
      TVLDR_Control* next = panes[size_t(((at < 0 ? (forward ? -1 : 0) : at) + (forward ? 1 : n - 1) + n) % n)];
      next->setFocus();
      app_script::Set_Focus_Destination(next);
      return;
    }
  }
  // Fewer than two: the popup owner, else the popup panel, else the parent pane.
  if (Popup_Owner && app_core::Can_Focus(Popup_Owner)) {
    QWidget* target = Popup_Owner->Content() ? Popup_Owner->Content() : Popup_Owner;
    target->setFocus();
    app_script::Set_Focus_Destination(target);
  } else if (popup_panel_ && app_core::Can_Focus(popup_panel_)) {
    popup_panel_->setFocus();
    app_script::Set_Focus_Destination(popup_panel_);
  } else if (TVLDR_Control* parent = Parent_Pane()) {
    if (forward)
      parent->Send_Focus_Next();
    else
      parent->Send_Focus_Prior();
  }
}

// Prefers the child that had the focus before, then the first usable one in child order. Null, a
// widget that has moved to another parent, one that cannot take focus and a pane that skips focus
// are all refused.
QWidget* TVLDR_Control::Focus_Candidate() const {
  auto usable = [this](QWidget* control) {
    if (!control || control->parentWidget() != this || !app_core::Can_Focus(control)) return false;
    auto* pane = dynamic_cast<TVLDR_Control*>(control);
    return !(pane && pane->Skip_Focus());
  };
  if (usable(previous_focus_child_)) return previous_focus_child_;
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && widget != caption_ && widget != scroller_ && usable(widget)) return widget;
  }
  return nullptr;
}

void TVLDR_Control::Focus_Child() {
  if (Is_Tabbed()) {
    TVLDR_Sheet* page = page_control_->Active_Page();
    if (!page) return;
    for (QObject* child : page->children())
      if (auto* widget = qobject_cast<QWidget*>(child)) {
        // The first widget on the page decides: if it cannot take the focus, no later one is
        // tried.
        if (app_core::Can_Focus(widget)) widget->setFocus();
        return;
      }
    return;
  }
  QWidget* candidate = Focus_Candidate();
  // Recorded before setFocus, so handlers that run during the focus change already see the new
  // child. With no candidate the record becomes null and the focus stays where it is.
  current_focus_child_ = candidate;
  if (candidate) candidate->setFocus();
}

}  // namespace app_script

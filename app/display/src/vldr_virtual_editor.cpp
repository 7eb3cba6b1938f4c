/*
 * Wraps the editor library's virtual editor in a Qt widget and joins it to the rest of the
 * program. Events climb from the virtual editor to the observer, then to the On_ handlers, most of
 * which turn them into program messages for the parent widget. Requests come down the other way:
 * event() picks out program messages and Answer() carries each one out on the editor, handing back
 * a result. The observer, resources, logger and customizer each point back at the control, so
 * setup and teardown order matters. Printing has no layout of its own; it pages the live view
 * through the printer.
 */
#include "app_display/vldr_virtual_editor.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>

#include "app_core/kind_relations.h"
#include "app_core/main_window.h"
#include "app_core/preferences.h"
#include "app_core/selection_modes.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/editor_printing.h"
#include "app_display/editor_face.h"
#include "app_display/editor_interface.h"
#include "app_display/exception_report.h"
#include "app_display/iterator.h"
#include "app_display/paragraph.h"
#include "app_display/program_message_delivery.h"
#include "app_display/scroller.h"
#include "app_display/scroller_panel.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_ve_render_interface.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/device_context.h"
#include "platform/ui/drawing.h"
#include "platform/ui/gdi.h"

namespace display {

namespace {

// The keep count every new control gives its virtual editor, and the value kept for the options
// dialog beside it.
int32_t maximum_threshold = 3;
int32_t minimum_threshold = 2;

// The last answers of the selection queries; each query replaces the one before.
std::string& last_selection_text() {
  // One string serves all controls. A pointer into it, as the text query hands out, holds only
  // until the next such query from any control.
  static std::string text;
  return text;
}
foundation::TXBitmap*& last_selection_bitmap() {
  // Holds one reference to the bitmap it points at, taken and released in Answer(). Null until a
  // query has produced a bitmap.
  static foundation::TXBitmap* bitmap = nullptr;
  return bitmap;
}

// The pointer's type is lost here, so the receiver must cast back to the type that was passed.
// That is why controls are first converted to QWidget*: a base pointer may differ in address from
// the derived one.
intptr_t as_parameter(const void* object) { return reinterpret_cast<intptr_t>(object); }

// isVisible() also requires visible ancestors, so a widget inside a hidden parent is passed over.
bool can_take_focus(const QWidget* widget) {
  return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

}  // namespace

// ---- The observer ----

void TVLDR_VE_Observer::Caret_Movement(TAbstract_Virtual_Editor*) {
  // Both tests are needed in this and the similar methods: a handler may be unset, as it is early
  // in construction and, for selection changes, during destruction.
  if (Control && Control->On_Caret_Movement) Control->On_Caret_Movement(this);
}
// The value packs the point, x in the low 16 bits and y above them: 0x00140032 is x 50, y 20.
void TVLDR_VE_Observer::Click(TAbstract_Virtual_Editor*, int32_t value) {
  if (!Control) return;
  // A click on a lesson box is the box's own: it carries out the box's tag.
  if (auto* ri = dynamic_cast<TVLDR_Render_Interface*>(Control->Editor_Control_Render_Interface()))
    if (ri->Click_At(value & 0xFFFF, value >> 16)) return;
  // Reached only when no box took the click. The handler gets the point still packed.
  if (Control->On_Click) Control->On_Click(this, value);
}
void TVLDR_VE_Observer::Command(TAbstract_Virtual_Editor*, int32_t command) {
  if (Control && Control->On_Command) Control->On_Command(this, command);
}
void TVLDR_VE_Observer::Data_Source_Change(TAbstract_Virtual_Editor*) {
  if (Control && Control->On_Data_Source_Change) Control->On_Data_Source_Change(this);
}
void TVLDR_VE_Observer::Delete(TAbstract_Virtual_Editor*, int32_t first, int32_t last) {
  if (Control && Control->On_Delete) Control->On_Delete(this, first, last);
}
void TVLDR_VE_Observer::Double_Click(TAbstract_Virtual_Editor*, int32_t value) {
  if (Control && Control->On_Double_Click) Control->On_Double_Click(this, value);
}
void TVLDR_VE_Observer::End_Scroll(TAbstract_Virtual_Editor*) {
  if (Control && Control->On_End_Scroll) Control->On_End_Scroll(this);
}
// The parent keeps the child that has the focus as a control: the notification names the program
// editor's own control, never the editor's interface object, which is no control at all.
void TVLDR_VE_Observer::Defocus(TAbstract_Editor* editor) {
  if (Control && editor)
    Control->Send_To_Parent(vldr_message::Child_Defocus_Notification, as_parameter(editor->Get_Target_Window()),
                            as_parameter(static_cast<QWidget*>(Control)));
}
void TVLDR_VE_Observer::Focus(TAbstract_Editor* editor) {
  if (Control && editor)
    Control->Send_To_Parent(vldr_message::Child_Focus_Notification, as_parameter(editor->Get_Target_Window()),
                            as_parameter(static_cast<QWidget*>(Control)));
}
// No On_ handler stands between this event and the parent, just as with the two focus events.
void TVLDR_VE_Observer::Cleared(TAbstract_Virtual_Editor*) {
  if (Control) Control->Send_To_Parent(vldr_message::Show_Startup_Hint, 0, as_parameter(static_cast<QWidget*>(Control)));
}
// The key goes on by reference, so a handler can change it for the virtual editor.
void TVLDR_VE_Observer::Key_Down(TAbstract_Virtual_Editor*, uint16_t& key, uint8_t shift) {
  if (Control && Control->On_Key_Down) Control->On_Key_Down(this, key, shift);
}
void TVLDR_VE_Observer::Processed_Key_Down(TAbstract_Virtual_Editor*, uint16_t& key, uint8_t shift) {
  if (Control && Control->On_Processed_Key_Down) Control->On_Processed_Key_Down(this, key, shift);
}
void TVLDR_VE_Observer::Selection_Change(TAbstract_Virtual_Editor*, int32_t selection) {
  if (Control && Control->On_Selection_Change) Control->On_Selection_Change(this, selection);
}
void TVLDR_VE_Observer::Scroll(TAbstract_Virtual_Editor*) {
  if (Control && Control->On_Scroll) Control->On_Scroll(this);
}

// ---- The resources ----

TRender_Interface* TVLDR_Resources::Create_Render_Interface(TAbstract_Editor* editor, TGeneric_Iterator* source) {
  // The control makes the object, so the render interface can be tied to the control's own virtual
  // editor.
  return Control ? Control->Create_Render_Interface(editor, source) : nullptr;
}

QWidget* TVLDR_Resources::Parent_Window() { return Control; }

// ---- The control ----

TVLDR_Virtual_Editor::TVLDR_Virtual_Editor(QWidget* owner) : QWidget(owner) {
  // Nothing is erased under the virtual editor, which paints the whole client area.
  setAttribute(Qt::WA_NoSystemBackground);
  // Focus is accepted by tab and by click, then passed inwards by focusInEvent().
  setFocusPolicy(Qt::StrongFocus);
  virtual_editor_ = Create_Virtual_Editor();
  logger_ = std::make_unique<TVLDR_Logger>();
  virtual_editor_->Set_Logger(logger_.get());
  virtual_editor_->Set_Read_Ahead_Count(0);
  // The threshold is read once, here. A later Set_Maximum_Threshold() reaches only controls made
  // after it.
  virtual_editor_->Set_Keep_Count(maximum_threshold);
  logger_->Control = this;
  resources_ = std::make_unique<TVLDR_Resources>();
  resources_->Control = this;
  virtual_editor_->Set_Resources(resources_.get());
  observer_ = std::make_unique<TVLDR_VE_Observer>();
  // The back pointer is set before the observer is attached, so the first event already finds its
  // control.
  observer_->Control = this;
  virtual_editor_->Set_Observer(observer_.get());
  customizer_ = std::make_unique<TVLDR_Customizer>();
  customizer_->Control = this;
  virtual_editor_->Set_Customizer(customizer_.get());
  // The destructor takes the control out again; the list must not keep a pointer to a dead
  // control.
  app_core::Editor_Control_List().Add(this);

  // The handlers are filled after the observer is attached. An event raised before this point
  // finds them empty and is dropped by the observer.
  On_Command = [this](TSender sender, int32_t command) { Command_Handler(sender, command); };
  // The sender is the observer, since that is what its methods pass. Scroll, selection and caret
  // notifications therefore carry the observer as parameter, while command and data source
  // notifications carry the control as a QWidget.
  On_Scroll = [this](TSender sender) {
    if (!destroying_) Send_To_Parent(vldr_message::Child_Command_Notification, CBCOMMAND_Scroll, as_parameter(sender));
  };
  On_Selection_Change = [this](TSender sender, int32_t) {
    if (!destroying_)
      Send_To_Parent(vldr_message::Child_Command_Notification, CBCOMMAND_Selection_Change, as_parameter(sender));
  };
  On_Caret_Movement = [this](TSender sender) {
    if (!destroying_)
      Send_To_Parent(vldr_message::Child_Command_Notification, CBCOMMAND_Caret_Movement, as_parameter(sender));
  };
  On_Data_Source_Change = [this](TSender) {
    if (!destroying_)
      Send_To_Parent(vldr_message::Child_Command_Notification, CBCOMMAND_Data_Source_Change,
                     as_parameter(static_cast<QWidget*>(this)));
  };
  On_Key_Down = [this](TSender, uint16_t& key, uint8_t shift) {
    // The shift state travels in the word and the key in the parameter. The key is sent by value,
    // so the parent cannot change it through this message.
    if (!destroying_) Send_To_Parent(vldr_message::Key_Down, shift & 0xFF, key);
  };
  On_Processed_Key_Down = [this](TSender, uint16_t& key, uint8_t) { Processed_Key_Down_Handler(key); };
  On_End_Scroll = [this](TSender) { End_Scroll_Handler(); };

  // The hint panel: parented to the main window (or the top-level window) when it first shows.
  hint_panel_ = new TScroller_Panel(app_core::Main_Window());
  // Must follow the creation of the panel, because Attach_Hint() copies the panel's pointer into
  // the scrollbar.
  Attach_Hint(virtual_editor_->Get_Vertical_Scrollbar());
  Apply_Auto_Scroll();
  // The virtual editor lives in the control's own window, in its coordinates.
  virtual_editor_->Set_Parent_Window(this);
  // Sets the starting size; resizeEvent() keeps the editor equal to the client area from then on.
  virtual_editor_->Set_Bounds(0, 0, width(), height());
}

TVLDR_Virtual_Editor::~TVLDR_Virtual_Editor() {
  // Set before anything is taken apart, so that events raised by the teardown itself stop in the
  // handlers and do not reach the parent.
  destroying_ = true;
  // An exception leaving a destructor ends the program, so whatever the teardown throws is held
  // here, and again in the second attempt below.
  try {
    if (app_core::Editor_Control_List_Exists()) app_core::Editor_Control_List().Remove(this);
    On_Selection_Change = nullptr;
    if (virtual_editor_) {
      // The editor lets go of the observer before the observer is freed, and likewise of the
      // resources. In the other order it would hold a dangling pointer for a moment.
      virtual_editor_->Set_Observer(nullptr);
      observer_.reset();
      virtual_editor_->Set_Resources(nullptr);
      resources_.reset();
      // The scrollbar's callback captures this control, so it is removed while the editor can
      // still name its scrollbar.
      Detach_Hint(virtual_editor_->Get_Vertical_Scrollbar());
      Delete_Object(virtual_editor_);
    }
  } catch (...) {
    // The control still goes: the editor no longer reaches it.
    if (virtual_editor_) {
      try {
        virtual_editor_->Set_Observer(nullptr);
        virtual_editor_->Set_Resources(nullptr);
      } catch (...) {
      }
    }
  }
  virtual_editor_ = nullptr;
  // The panel may belong to the main window or to no parent at all, so Qt's deletion of this
  // control's children cannot be relied on to free it.
  delete hint_panel_.data();
}

// Gives null both when the editor is gone and when it has no source.
TGeneric_Iterator* TVLDR_Virtual_Editor::Hook_Data_Source() {
  return virtual_editor_ ? virtual_editor_->Get_Data_Source() : nullptr;
}

void TVLDR_Virtual_Editor::Set_Member_Visible(bool visible) {
  if (virtual_editor_) virtual_editor_->Set_Visible(visible);
}

void TVLDR_Virtual_Editor::Set_Member_Blink_State(bool on) {
  if (virtual_editor_) virtual_editor_->Set_Blink_State(on);
}

// The parent is looked up at each send, so notifications follow the control when it is moved to
// another parent.
void TVLDR_Virtual_Editor::Send_To_Parent(int32_t message, intptr_t word, intptr_t parameter) {
  Perform_Program_Message(parentWidget(), message, word, parameter);
}

// ---- Settings ----

int32_t TVLDR_Virtual_Editor::Get_Maximum_Threshold() { return maximum_threshold; }
void TVLDR_Virtual_Editor::Set_Maximum_Threshold(int32_t value) { maximum_threshold = value; }
int32_t TVLDR_Virtual_Editor::Get_Minimum_Threshold() { return minimum_threshold; }
void TVLDR_Virtual_Editor::Set_Minimum_Threshold(int32_t value) { minimum_threshold = value; }
void TVLDR_Virtual_Editor::Set_Editor_Exception_File_Name(const std::string& name) {
  // One report file serves the editor library, the word sparse array and the text buffer.
  display::Set_Exception_File_Name(name.c_str());
}

const std::string& TVLDR_Virtual_Editor::Last_Selection_Text() { return last_selection_text(); }

// The control's own rate works only as a switch: zero turns auto scroll off, and any other value
// takes the rate from the preferences.
void TVLDR_Virtual_Editor::Apply_Auto_Scroll() {
  const app_core::TPreferences& preferences = app_core::Preferences();
  if (Get_Auto_Scroll_LPS() != 0) {
    virtual_editor_->Set_Auto_Scroll_LPS(preferences.Autoscroll_LPS);
    // A graduated scroll is marked by the sign. With a preference of 5 the editor is given 5, then
    // the negative of what it reports, -5.
    if (preferences.Autoscroll_Graduated) virtual_editor_->Set_Auto_Scroll_LPS(-virtual_editor_->Get_Auto_Scroll_LPS());
  } else {
    virtual_editor_->Set_Auto_Scroll_LPS(0);
  }
}

// ---- Handlers of the virtual editor's events ----

void TVLDR_Virtual_Editor::Command_Handler(TSender, int32_t command) {
  if (!destroying_)
    Send_To_Parent(vldr_message::Child_Command_Notification, command, as_parameter(static_cast<QWidget*>(this)));
}

void TVLDR_Virtual_Editor::Processed_Key_Down_Handler(uint16_t key) {
  if (destroying_) return;
  // Ordinary keys set the range of selection 2 to -1, -1. Mouse codes, which start at
  // FIRST_MOUSE_KEY_CODE, and an editor with a host flag leave that selection alone.
  if (key < FIRST_MOUSE_KEY_CODE && virtual_editor_->Get_Host_Flag() == 0) virtual_editor_->Set_Selection_Range(2, -1, -1);
}

void TVLDR_Virtual_Editor::End_Scroll_Handler() {
  // The caret is moved only if the user wants it kept in view and the scroll has left it wholly or
  // partly outside.
  if (destroying_ || !app_core::Preferences().Keep_Caret_In_View || virtual_editor_->Caret_Fully_Visible()) return;
  // The new place is the start of the top line. It is read before the caret calls, so it reflects
  // the view as the scroll left it.
  const int32_t position = virtual_editor_->Line_Begin_Position(virtual_editor_->Top_Paragraph(), virtual_editor_->Top_Line());
  virtual_editor_->Restore_Caret();
  virtual_editor_->Set_Absolute_Caret_Position(position);
  virtual_editor_->Save_Caret();
}

void TVLDR_Virtual_Editor::Scroll_Hint(TCustomControlScroller&, int32_t position, int32_t, std::string& text,
                                       bool& shown) {
  // Starts as false so that each early return below means no hint, with the text untouched.
  shown = false;
  if (destroying_ || !hint_panel_) return;
  TGeneric_Iterator* source = virtual_editor_->Get_Data_Source();
  // A hint names a place in the source, so there is none without a source, and none while the
  // editor is in pixel mode.
  if (!source || virtual_editor_->Get_Pixel_Mode()) return;
  // The main window when there is one, else the control's top-level window.
  QWidget* host = app_core::Main_Window() ? app_core::Main_Window() : window();
  // The main window may not have existed when the panel was made. The test avoids needless calls,
  // since setParent() hides a widget even when the parent is unchanged.
  if (hint_panel_->parentWidget() != host) hint_panel_->setParent(host);
  // The font has to be in place before Fit_Text(), as the size of the text depends on it.
  hint_panel_->Take_Font_Of(source);
  std::string hint;
  if (!Scroll_Hint_Text(source, false, position, hint)) return;
  hint_panel_->Fit_Text(hint);
  // The caller's text is written only once a hint has been found, together with the flag that
  // shows it.
  text = hint;
  shown = true;
}

// ---- Operations of its own ----

void TVLDR_Virtual_Editor::Attach_Hint(TControlScroller* bar) {
  if (!bar) return;
  // The scrollbar now holds the panel and a callback into this control. Whoever replaces the bar
  // or destroys the control must call Detach_Hint() first.
  bar->Control = hint_panel_.data();
  bar->OnText = [this](TCustomControlScroller& scroller, int32_t position, int32_t percent, std::string& text,
                       bool& shown) { Scroll_Hint(scroller, position, percent, text, shown); };
}

void TVLDR_Virtual_Editor::Detach_Hint(TControlScroller* bar) {
  if (!bar) return;
  bar->OnText = nullptr;
  bar->Control = nullptr;
}

void TVLDR_Virtual_Editor::Set_Vertical_Scrollbar(TControlScroller* bar) {
  TControlScroller* old = virtual_editor_->Get_Vertical_Scrollbar();
  if (old != bar) {
    // The destructor detaches just the current scrollbar, so one being replaced must lose its
    // callback here or it would keep calling this control.
    Detach_Hint(old);
    virtual_editor_->Set_Vertical_Scrollbar(bar);
  }
  // Runs for an unchanged bar too, which simply sets the same panel and callback again. A null bar
  // is accepted and gets no hint.
  Attach_Hint(bar);
}

void TVLDR_Virtual_Editor::Type_Text(const std::string& text) {
  // The text goes in byte by byte, so a character of several bytes makes several calls. The cast
  // keeps high bytes positive: 0xE9 arrives as 233, not -23 where char is signed.
  for (char c : text) virtual_editor_->Type_Character(uint8_t(c), 1);
}

foundation::TXBitmap* TVLDR_Virtual_Editor::Object_Bitmap(int32_t position, int type) {
  // Only a bitmap's data is a bitmap holder.
  if (type != OT_Bitmap) return nullptr;
  const TObject_Data data = virtual_editor_->Object_At(position, type);
  if (!data) return nullptr;
  auto* held = reinterpret_cast<foundation::TXBitmap*>(data);
  // The whole bitmap is copied, so one of 40 by 30 uses the rectangle 0, 0, 40, 30. The result is
  // a new holder for the caller, independent of the one in the editor.
  const platform::ui::Size size = platform::ui::bitmap_size(held->Handle());
  return new foundation::TXBitmap(platform::ui::copy_bitmap(held->Handle(), {0, 0, size.cx, size.cy}));
}

TVLDR_VE_Render_Interface* TVLDR_Virtual_Editor::Create_Render_Interface(TAbstract_Editor* editor,
                                                                        TGeneric_Iterator* source) {
  return new TVLDR_VE_Render_Interface(editor, virtual_editor_, source);
}

TRender_Interface* TVLDR_Virtual_Editor::Editor_Control_Render_Interface() {
  // When the editor is an interface around an inner form, the form's source render interface is
  // wanted, and the click handling depends on that. The form can be null, in which case the
  // editor's own is used.
  if (auto* face = dynamic_cast<TVirtual_Editor_Interface*>(virtual_editor_))
    if (face->Virtual_Editor()) return &face->Virtual_Editor()->Source_Render_Interface();
  return virtual_editor_->Get_Render_Interface();
}

int32_t TVLDR_Virtual_Editor::Load_File(const std::string& file_name) { return virtual_editor_->Load_File(file_name.c_str()); }
int32_t TVLDR_Virtual_Editor::Save_File(const std::string& file_name) { return virtual_editor_->Save_File(file_name.c_str()); }

uint8_t TVLDR_Virtual_Editor::Editor_Control_Data_Kind() {
  TGeneric_Iterator* source = virtual_editor_->Get_Data_Source();
  // Kind 0 stands for no source.
  return source ? source->Get_Data_Kind() : 0;
}

void TVLDR_Virtual_Editor::Editor_Control_Key_Range(uint32_t& first, uint32_t& last) {
  // Both ends are set first, so the caller gets 0 to 0 and never unset values when there is no
  // source.
  first = last = 0;
  if (TGeneric_Iterator* source = virtual_editor_->Get_Data_Source()) {
    const Tkey_range range = source->Get_Key_Range();
    first = range.first;
    last = range.last;
  }
}

// ---- Toolkit events ----

void TVLDR_Virtual_Editor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (virtual_editor_) virtual_editor_->Set_Bounds(0, 0, width(), height());
}

void TVLDR_Virtual_Editor::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (destroying_ || !virtual_editor_) return;
  // The focus goes on to the virtual editor's own form, which hands it to its inner editor.
  if (QWidget* form = virtual_editor_->Get_Handle()) form->setFocus();
}

bool TVLDR_Virtual_Editor::event(QEvent* event) {
  if (auto* message = dynamic_cast<TProgram_Message_Event*>(event)) {
    // Answer() gets the result already in the message and returns it unless a case replaces it.
    // During destruction the message still counts as handled, with its result unchanged.
    if (!destroying_ && virtual_editor_) message->Result = Answer(message->Index, message->Word, message->Parameter, message->Result);
    return true;
  }
  return QWidget::event(event);
}

intptr_t TVLDR_Virtual_Editor::Answer(int32_t index, intptr_t word, intptr_t parameter, intptr_t result) {
  // The reference is taken without a test; event(), which calls this method, has already checked
  // the pointer.
  TAbstract_Virtual_Editor& ve = *virtual_editor_;
  // For selection messages the word is the number of the selection set. Other cases read the same
  // word as a flag or a priority.
  const int32_t set = int32_t(word);
  // Attachment lists belong to text section sources. For another kind of source, or none, this
  // gives null and the three list messages do nothing.
  auto sections = [&]() { return dynamic_cast<TText_Section_Iterator*>(ve.Get_Data_Source()); };
  switch (index) {
    case vldr_message::Reload_Selection: {
      // A set outside 0 to SELECTION_MODE_COUNT - 1 has no style record, so the message ends here
      // with its result unchanged.
      if (set < 0 || set >= app_core::SELECTION_MODE_COUNT) break;
      const app_core::TSelection_Mode_Record& style = app_core::Selection_Mode(set);
      ve.Set_Selection_Foreground_Mode(set, TSelection_Mode(style.Foreground_Mode));
      ve.Set_Selection_Foreground_Color(set, uint32_t(style.Foreground_Color));
      ve.Set_Selection_Background_Mode(set, TSelection_Mode(style.Background_Mode));
      // The brush is handed over only when the mode read back from the editor is SELECTION_Force.
      if (ve.Get_Selection_Background_Mode(set) == SELECTION_Force) ve.Set_Selection_Background_Brush(set, style.Brush);
      break;
    }
    case vldr_message::Invalidate: ve.Invalidate_Panel(); break;
    // Yes is answered as -1 and no as 0, here and in the other yes-or-no queries.
    case vldr_message::Query_Selection_Active: result = ve.Has_Selection(set) ? -1 : 0; break;
    case vldr_message::Reload_All: ve.Reload_All(); break;
    case vldr_message::Query_Selection_Start_Key:
    case vldr_message::Selection_Low_Key: result = intptr_t(ve.Get_Selection_Start_Key(set)); break;
    case vldr_message::Query_Selection_End_Key:
    case vldr_message::Selection_High_Key: result = intptr_t(ve.Get_Selection_End_Key(set)); break;
    case vldr_message::Query_Can_Align_Text: result = -1; break;
    case vldr_message::Query_Text_Alignment: result = intptr_t(ve.Get_Alignment()); break;
    case vldr_message::Read_Only: ve.Set_Read_Only(word != 0); break;
    case vldr_message::Caret_Wrap: ve.Set_Caret_Wrap(word != 0); break;
    case vldr_message::Attach_List:
      if (TText_Section_Iterator* source = sections()) source->Attach_List(reinterpret_cast<Tattachment_list_api*>(parameter));
      break;
    case vldr_message::Detach_List:
      if (TText_Section_Iterator* source = sections()) source->Detach_List(reinterpret_cast<Tattachment_list_api*>(parameter));
      break;
    case vldr_message::Detach_By_Priority:
      if (TText_Section_Iterator* source = sections()) source->Detach_By_Priority(uint32_t(word));
      break;
    case vldr_message::Query_Selection_Text: {
      // Bits 0 and 1 of the parameter are two separate flags: 1 sets the first, 2 the second, 3
      // both.
      const char* text = ve.Selection_Text_Unblocked(set, (parameter & 1) != 0, (parameter & 2) != 0);
      // The text is copied so that the address returned outlives the editor's own buffer. A null
      // text becomes an empty string, so the answer is never a null pointer.
      last_selection_text() = text ? text : "";
      result = as_parameter(last_selection_text().c_str());
      break;
    }
    // Despite the name, nothing is sent on: the case reports whether the selection set is active.
    case vldr_message::Broadcast_Focus_Change: result = ve.Get_Selection_Active(set) ? -1 : 0; break;
    case vldr_message::Reload_RSK: Reload_RSK(reinterpret_cast<const TReload_RSK_Record*>(parameter)); break;
    case vldr_message::Set_Alignment: ve.Set_Alignment(TAlignment(parameter)); break;
    case vldr_message::Cancel_Mode: ve.End_Mouse_Selection(true); break;
    case vldr_message::Reset_Display_Options: Reset_Display_Options(); break;
    case vldr_message::Query_Height_Within_Margins: result = ve.Get_Panel_Height() + 1; break;
    case vldr_message::Set_Height_Within_Margins:
      result = -1;
      ve.Set_Panel_Height(int32_t(parameter));
      break;
    case vldr_message::Get_Margin: {
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      ve.Get_Margins(left, top, right, bottom);
      // Only the low byte chooses the margin, so 0x0103 reads as 3, the left one. Other values
      // leave the result as it came.
      switch (parameter & 0xFF) {
        case 1: result = top; break;
        case 2: result = bottom; break;
        case 3: result = left; break;
        case 4: result = right; break;
        default: break;
      }
      break;
    }
    case vldr_message::Query_Selection_Bitmap: {
      foundation::TXBitmap* bitmap = ve.Selection_Bitmap(set);
      foundation::TXBitmap*& kept = last_selection_bitmap();
      // The new bitmap is attached before the old one is detached. If both are the same object,
      // the other order could free it in between. A null bitmap just releases the kept one.
      if (bitmap) bitmap->Attach();
      if (kept) kept->Detach();
      kept = bitmap;
      result = as_parameter(bitmap);
      break;
    }
    case vldr_message::Parent_Visibility_Change:
      Parent_Visibility_Change(word != 0, reinterpret_cast<QWidget*>(parameter));
      break;
    default: break;
  }
  return result;
}

void TVLDR_Virtual_Editor::Reload_RSK(const TReload_RSK_Record* record) {
  TGeneric_Iterator* source = virtual_editor_->Get_Data_Source();
  if (!source || !record) return;
  const uint8_t kind = source->Get_Data_Kind();
  // A Bible display is also affected by a change in a compatible commentary. In that case work and
  // key range are not compared, and the cache and display are always renewed.
  const bool wide = kind == foundation::DK_Bible && app_core::Kinds_Compatible(record->Kind, foundation::DK_Commentary);
  if (!wide && (source->Get_Reference_Work() != record->Work || kind != record->Kind)) return;
  Titerator_position first, last;
  virtual_editor_->Get_First_Position(first);
  virtual_editor_->Get_Last_Position(last);
  // One key on display and one changed key need no work when they differ: showing 120 while 121
  // changed returns here. Bible displays skip this shortcut.
  if (kind != foundation::DK_Bible && first.key == last.key && record->First == record->Last && first.key != record->First)
    return;
  const uint32_t current = source->Get_Position().key;
  // Dropped before the reload below, which would otherwise be able to draw on the old data. With a
  // changed range of 100 to 110, a source at 105 loses its cache and one at 95 keeps it.
  if (wide || (current >= record->First && current <= record->Last)) source->Invalidate_Cache();
  if (wide || kind == foundation::DK_Commentary_Verse || (first.key >= record->First && last.key <= record->Last))
    virtual_editor_->Reload_All();
}

void TVLDR_Virtual_Editor::Reset_Display_Options() {
  virtual_editor_->Set_Deferred_Font_Update(Get_Default_Deferred_Font_Update());
  virtual_editor_->Set_Fill_EOL(Get_Default_Fill_EOL());
  virtual_editor_->Set_Force_Fill(Get_Default_Force_Fill());
  // Without a default brush the control keeps the one it has.
  if (foundation::TXBrush* brush = Get_Default_Background_Brush()) virtual_editor_->Set_Background_Brush(brush);
}

void TVLDR_Virtual_Editor::Parent_Visibility_Change(bool visible, QWidget* control) {
  virtual_editor_->Set_Visible(visible);
  QWidget* active = QApplication::focusWidget();
  QWidget* window = virtual_editor_->Get_Handle();
  // Focus is moved only if it lies in the editor's form or one of its descendants; elsewhere in
  // the program it is left alone.
  if (!active || !window || !(active == window || window->isAncestorOf(active))) return;
  // The search begins at the control's parent, not the control itself, and climbs to the first
  // ancestor able to take the focus. With no control or no such ancestor, the focus is cleared.
  for (QWidget* candidate = control ? control->parentWidget() : nullptr; candidate; candidate = candidate->parentWidget())
    if (can_take_focus(candidate)) {
      candidate->setFocus();
      return;
    }
  active->clearFocus();
}

// ---- Printing ----

int32_t TVLDR_Virtual_Editor::Print_Pages(QPrinter& printer, QPainter& painter, int32_t first, int32_t last, bool) {
  // Printing moves the live view from page to page, and the view stays at the last place reached.
  Begin_Page_Loop();
  TAbstract_Virtual_Editor& ve = *virtual_editor_;
  auto* face = dynamic_cast<TVirtual_Editor_Interface*>(virtual_editor_);
  // Without an inner form or an active painter nothing can be painted, and 0 pages are reported.
  if (!face || !face->Virtual_Editor() || !painter.isActive()) return 0;
  TVirtual_Editor& form = *face->Virtual_Editor();
  TDisplay& display = form.Editor().Display();
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  ve.Get_Margins(left, top, right, bottom);
  const int32_t page_height = height() - top - bottom;
  // For a control 800 wide with side margins of 10 this is 780. At 96 dots per inch the allowance
  // is 67, so 847 units are mapped across the paper.
  const int32_t page_width = width() - left - right;
  // The page's width in the control's pixels is widened by 7/10 of an inch of the screen, so that
  // lines laid out to the control's width keep a margin on paper.
  const int32_t allowance = logicalDpiX() * 7 / 10;
  const QPaintDevice* device = painter.device();
  const platform::ui::Size viewport{device->width(), device->height()};
  // More text below the window: the positions after the last loaded one, one at a time, until the
  // view is full or the source has no more (never the window loaded again from the source's
  // position, which would repeat what is loaded).
  auto load_below = [&] {
    // The loop normally ends with a full view or an unchanged paragraph count. The guard bounds it
    // for a source that keeps adding paragraphs without filling the view.
    for (int32_t guard = 0; guard < 10000 && !ve.Display_Full(); ++guard) {
      const int32_t count = ve.Paragraph_Count();
      form.Data_Request(false);
      if (ve.Paragraph_Count() == count) break;
    }
  };
  ve.Go_To_First();
  // The first page starts at the first line, whole: bringing the caret into view after the load
  // can leave the view scrolled by part of a line, and a part line at the top is not printed.
  ve.Set_Top(0, 1, 0);
  int32_t printed = 0;
  // Where a page starts is known only from the page before, so pages ahead of the first one wanted
  // are stepped through unpainted. For pages 3 to 4, two are skipped and two printed.
  for (int32_t page = 1; page <= last; ++page) {
    if (page >= first) {
      // The printer already stands on its first page, so a new one is started only from the second
      // printed page on.
      if (printed > 0) printer.newPage();
      platform::ui::DeviceContext dc(&painter);
      // Laid out in screen pixels: the text is made at the screen's resolution and enlarged by
      // the mapping (made at the printer's, every run would outgrow its place and be cut).
      dc.set_isotropic_mapping({page_width + allowance, page_height}, viewport,
                               platform::ui::DeviceContext().pixels_per_inch_y());
      // Monochrome text prints every background white.
      display.Set_Printing(app_core::Preferences().Print_Monochrome_Text);
      display.Set_Print_Whole_Lines(true);
      display.Paint(dc);
      // The same display object also paints the screen, so both print settings are taken back
      // straight after the page.
      display.Set_Printing(false);
      display.Set_Print_Whole_Lines(false);
      ++printed;
      if (Page_Printed(printer, printed)) break;
    }
    // A view that is not full shows the end of the text, so no page follows.
    if (!ve.Display_Full()) break;
    // The bottom line, cut by the foot of the page, begins the next page.
    int32_t pixels = 0, paragraph = 0;
    // With a display height of 900, a bottom line ending at 910 was cut and stays as the top of
    // the next page. One ending at 900 was printed and is scrolled past below.
    const int32_t line = ve.Bottom_Line(pixels, paragraph);
    ve.Set_Top(paragraph, line, 0);
    // The text below must be loaded before the scroll by one line: a scroll that finds no further
    // line returns 0 and ends the printing.
    load_below();
    ve.Trim_Window();
    // A bottom line that ended at or above the foot of the display was printed whole: the next
    // page starts after it, and there is none when no line follows it. The foot is the display's
    // own height, the one its painting cut lines by (the control's height less its margins can
    // differ from it, and a line between the two would be neither printed nor carried over).
    if (pixels <= display.Height() && ve.Execute_Command(COMMAND_Scroll_Line_Down) == 0) break;
    // Fills the space opened by the scroll. The next pass paints this view and then takes its
    // fullness as the sign of a further page.
    load_below();
  }
  // Can be less than the range asked for, when the text ends early or Page_Printed() stops the
  // job.
  return printed;
}

}  // namespace display

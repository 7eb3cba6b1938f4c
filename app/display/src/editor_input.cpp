// The editor's input: keys from the keyboard, the mouse and the scroll bars go through
// Process_Key and the translator to the command executor; keys nobody claims are typed.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

#include "app_core/editor_settings.h"
#include "app_core/indirect_commands.h"
#include "app_display/display_window.h"
#include "app_display/editor.h"
#include "platform/cp1252.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/qt_keys.h"

namespace display {

namespace {

constexpr const char* kCommandNames[EDITOR_COMMAND_COUNT] = {
    "COMMAND_Null", "COMMAND_BOL", "COMMAND_Bottom", "COMMAND_Bottom_Line", "COMMAND_Data", "COMMAND_Delete",
    "COMMAND_Delete_Back", "COMMAND_Caret_Left", "COMMAND_Caret_Left_Word", "COMMAND_Caret_Line_Down",
    "COMMAND_Caret_Line_Up", "COMMAND_Caret_Page_Up", "COMMAND_Caret_Page_Down", "COMMAND_Caret_Paragraph_Down",
    "COMMAND_Caret_Paragraph_Up", "COMMAND_Caret_Previous_Paragraph", "COMMAND_Caret_Right",
    "COMMAND_Caret_Right_Word", "COMMAND_EOL", "COMMAND_Extend_Selection", "COMMAND_Indirect0", "COMMAND_Indirect1",
    "COMMAND_Indirect2", "COMMAND_Indirect3", "COMMAND_Indirect4", "COMMAND_Indirect5", "COMMAND_Indirect6",
    "COMMAND_Indirect7", "COMMAND_Indirect8", "COMMAND_Indirect9", "COMMAND_Indirect10", "COMMAND_Indirect11",
    "COMMAND_Indirect12", "COMMAND_Indirect13", "COMMAND_Indirect14", "COMMAND_Indirect15", "COMMAND_Indirect16",
    "COMMAND_Indirect17", "COMMAND_Indirect18", "COMMAND_Indirect19", "COMMAND_Insert_Character",
    "COMMAND_Kill_Selection", "COMMAND_Kill_Selections", "COMMAND_Position_Caret", "COMMAND_Reset_Mouse_State",
    "COMMAND_Scroll_Line_Down", "COMMAND_Scroll_Line_Up", "COMMAND_Scroll_Page_Down", "COMMAND_Scroll_Page_Up",
    "COMMAND_Scroll_Paragraph_Down", "COMMAND_Scroll_Paragraph_Up", "COMMAND_Scroll_Previous_Paragraph",
    "COMMAND_Select", "COMMAND_Select_Focused_Word", "COMMAND_Show_Bottom", "COMMAND_Show_Top",
    "COMMAND_Start_Selection", "COMMAND_Terminate_Selection", "COMMAND_Top", "COMMAND_Top_Line",
    "COMMAND_View_Caret"};

// Program-wide input state.
bool g_insert_literally = false;
QTimer* g_auto_scroll_timer = nullptr;
TEditor* g_auto_scroll_editor = nullptr;
int32_t g_lines_per_tick = 0;
int32_t g_interval = 0;
std::string g_command_trace_template;

}  // namespace

void Set_Command_Trace_Template(const std::string& text) { g_command_trace_template = text; }

const char* Editor_Command_Name(int32_t command) {
  return command >= 0 && command < EDITOR_COMMAND_COUNT ? kCommandNames[command] : "";
}

// ---- Keyboard ----

namespace {

uint8_t shift_of(Qt::KeyboardModifiers modifiers) {
  uint8_t shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= SHIFT_Shift;
  if (modifiers & Qt::AltModifier) shift |= SHIFT_Alt;
  if (modifiers & Qt::ControlModifier) shift |= SHIFT_Ctrl;
  return shift;
}

// The text a key types: the characters the toolkit gives with the key (the keyboard's layout,
// dead keys and input methods taken into account) when neither Ctrl, Alt nor Meta is held and
// each is a printable character. Keypad keys have codes of their own (the operators are keys
// of their own, the digits give digits): they keep the key table. In the control-keys mode the
// characters below 128 become control codes: they keep it too.
QString typed_text(const QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier)) return QString();
  const QString text = event->text();
  for (const QChar c : text)
    if (!c.isPrint() || (c.unicode() < 128 && app_core::Get_Control_Keys())) return QString();
  return text;
}

// The code and shift state of a command key as the program's key-message conversion gives them:
// Enter, Backspace and Tab by themselves; a key with a character gives the character (keypad
// operators 512 + the character); any other key 256 + its virtual key. False for a key without
// a virtual key.
bool command_key(const QKeyEvent* event, uint16_t& key, uint8_t& shift) {
  using namespace platform::ui;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const int virtual_key = virtual_key_of_qt_key(event->key(), modifiers & Qt::KeypadModifier);
  if (virtual_key < 0) return false;
  KeyboardState state{};
  if (modifiers & Qt::ShiftModifier) state[VK_SHIFT] = 0x80;
  if (modifiers & Qt::ControlModifier) state[VK_CONTROL] = 0x80;
  if (modifiers & Qt::AltModifier) state[VK_MENU] = 0x80;
  const bool control_keys = app_core::Get_Control_Keys();
  auto code_of = [&](bool force_ctrl) -> int32_t {
    if (virtual_key == VK_RETURN) return 13;
    if (virtual_key == VK_BACK) return KEY_Backspace;
    if (virtual_key == VK_TAB) return 9;
    KeyboardState s = state;
    if (force_ctrl) s[VK_CONTROL] = 0x80;
    if (virtual_key >= '0' && virtual_key <= '9') s[VK_CONTROL] = 0;
    const int character = translate_key(uint32_t(virtual_key), s);
    if (character < 0) return virtual_key + 256;
    if (key_of_character(uint8_t(character)) == virtual_key || character < 28) return character;
    if (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD9) return '0' + (virtual_key - VK_NUMPAD0);
    return character + 512;
  };
  int32_t code = code_of(false);
  if (control_keys && code < 128 && code != 27) code = code_of(true);
  shift = shift_of(modifiers);
  if (control_keys && (code < 128 || code == KEY_Backspace) && code != 9) shift |= SHIFT_Ctrl;
  key = uint16_t(code);
  return true;
}

}  // namespace

bool TEditor::Uses_Key(const QKeyEvent* event) const {
  if (!typed_text(event).isEmpty()) return true;
  uint16_t key = 0;
  uint8_t shift = 0;
  if (!command_key(event, key, shift)) return false;
  // Tab, Enter, Backspace and Delete are typed.
  if (!(shift & (SHIFT_Ctrl | SHIFT_Alt)) && (key == 9 || key == 13 || key == KEY_Backspace || key == KEY_Delete))
    return true;
  return translator_ && translator_->Knows_Key(key, shift);
}

bool TEditor::event(QEvent* e) {
  // Tab, Enter and the arrows come to the editor, not to focus traversal. Before the window's
  // shortcuts the editor takes only the keys it uses itself: what its translator knows and what
  // types text; every other key (Alt with a menu's letter, Ctrl+Tab, F6, the menus' keys) is the
  // window's.
  if (e->type() == QEvent::ShortcutOverride) {
    if (!Uses_Key(static_cast<QKeyEvent*>(e))) return QWidget::event(e);
    e->accept();
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  return QWidget::event(e);
}

void TEditor::keyPressEvent(QKeyEvent* event) {
  const QString text = typed_text(event);
  if (!text.isEmpty()) {
    Type_Text(text, shift_of(event->modifiers()));
    event->accept();
    return;
  }
  uint16_t key = 0;
  uint8_t shift = 0;
  if (!command_key(event, key, shift)) {
    QWidget::keyPressEvent(event);
    return;
  }
  Guarded_Process_Key(key, shift);
  if (key != 0) QWidget::keyPressEvent(event);
  else event->accept();
}

void TEditor::Type_Text(const QString& text, uint8_t shift) {
  for (const QChar c : text) {
    // Each character as its Windows-1252 code, the way its key reaches the translator; one the
    // code page lacks cannot be kept and is left out.
    std::string bytes, refusal;
    if (!platform::typed_text_to_cp1252(QString(c).toStdString(), bytes, refusal) || bytes.size() != 1) continue;
    uint16_t key = uint8_t(bytes[0]);
    Guarded_Process_Key(key, shift);
  }
}

void TEditor::inputMethodEvent(QInputMethodEvent* event) {
  // The text an input method (or a dead key followed by its letter) settled on.
  Type_Text(event->commitString(), 0);
  event->accept();
}

QVariant TEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImHints: return int(Qt::ImhNone);
    case Qt::ImCursorRectangle: return QRect(caret_->mapTo(this, QPoint(0, 0)), caret_->size());
    default: return QWidget::inputMethodQuery(query);
  }
}

void TEditor::Guarded_Process_Key(uint16_t& key, uint8_t shift) {
  // A failure must not cross the toolkit's event loop: it goes to the logger's error report.
  try {
    Process_Key(key, shift);
  } catch (const std::exception& e) {
    key = 0;
    key_processing_ = false;
    if (Logger) Logger->Report_Error(e.what());
  }
}

void TEditor::Mouse_Key(uint16_t key) {
  uint8_t shift = 0;
  const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
  if (modifiers & Qt::ShiftModifier) shift |= SHIFT_Shift;
  if (modifiers & Qt::AltModifier) shift |= SHIFT_Alt;
  if (modifiers & Qt::ControlModifier) shift |= SHIFT_Ctrl;
  Guarded_Process_Key(key, shift);
}

void TEditor::Process_Key(uint16_t& key, uint8_t shift) {
  Indirection_Count = 0;
  if (!translator_) {
    if (On_Key_Down) On_Key_Down(*this, key, shift);
    if (Observer) Observer->Key_Down(Interface(), key, shift);
    return;
  }
  // Shift, Ctrl and Alt pressed alone.
  if (key == 272 || key == 273 || key == 274) return;
  if (On_Processed_Key_Down) On_Processed_Key_Down(*this, key, shift);
  if (Observer) Observer->Processed_Key_Down(Interface(), key, shift);
  if (key == 0) return;
  bool auto_scroll = false;
  int32_t command = -1;
  const int32_t matched_before = translator_->Matched_Keys();
  TTranslation_State state = translator_->Translate(key, shift, command, 0);
  if (state == TRANSLATION_Partial) {
    key = 0;
  } else if (state == TRANSLATION_None && command < 0) {
    if (On_Key_Down) On_Key_Down(*this, key, shift);
    if (Observer) Observer->Key_Down(Interface(), key, shift);
    if (key != 0) {
      Type_Character(key, 1);
      key = 0;
    }
  } else if (state == TRANSLATION_None) {
    // A sequence broken off: the keys typed before this one go back to the host, then this key
    // is typed. Only the keys that were pressed: the translator matched exactly this many.
    const TKey_Translator::TDefinition& d = translator_->Definition(command);
    const size_t pressed = size_t(std::max(0, matched_before));
    for (size_t i = 0; i < pressed && i < d.Keys.size(); ++i) {
      uint16_t given = d.Keys[i];
      if (On_Key_Down) On_Key_Down(*this, given, d.Shifts[i]);
      if (Observer) Observer->Key_Down(Interface(), given, d.Shifts[i]);
    }
    Type_Character(key, 1);
    key = 0;
  } else {
    key_processing_ = true;
    // A definition's commands may be the program's own (negative numbers, and numbers past the
    // built-in ones): they go through Execute_Command to the host like the built-in ones.
    while (state == TRANSLATION_Command || state == TRANSLATION_More) {
      bool run = true;
      if (command == COMMAND_Data) {
        if (Read_Only) run = false;
        else Type_Character(key, 1);
      }
      if (run) {
        int32_t count = 0;
        if (Execute_Command(command, count)) auto_scroll = true;
      }
      display_->Set_Insertion_Point(Caret_Position() >= 0 ? Caret_Position() : 0);
      state = translator_->Translate(0, shift, command, 0);
    }
    key = 0;
  }
  key_processing_ = false;
  if (scroll_deferred_) {
    scroll_deferred_ = false;
    if (On_Scroll) On_Scroll(*this);
    if (Observer) Observer->Scroll(Interface());
    Update_Caret();
  }
  if (auto_scroll) Start_Auto_Scroll();
}

bool TEditor::Execute_Command(int32_t command, int32_t& count) {
  count = 0;
  if (g_insert_literally) {
    g_insert_literally = false;
    Type_Character(uint16_t(command), 1);
    return false;
  }
  Last_Command = uint8_t(command);
  if (Logger && Logger->Tracing()) {
    std::string trace = g_command_trace_template;
    for (size_t at = trace.find('$'); at != std::string::npos; at = trace.find('$', at + 1)) {
      const std::string number = std::to_string(command);
      trace.replace(at, 1, number);
      at += number.size() - 1;
    }
    Logger->Log(trace.c_str(), 0);
  }
  if (command < 0 || command >= EDITOR_COMMAND_COUNT) {
    if (On_Command) On_Command(*this, command);
    if (Observer) Observer->Command(Interface(), command);
    return false;
  }
  if (command >= COMMAND_Indirect0 && command <= COMMAND_Indirect19) {
    if (++Indirection_Count >= 20) {
      Indirection_Count = 0;
      throw EEditor("Recursive command indirection");
    }
  } else {
    Indirection_Count = 0;
  }
  Last_Builtin_Command = uint8_t(command);
  bool auto_scroll = false;
  Run_Command(command, count, auto_scroll);
  if (!Read_Only) {
    if (caret_paragraph_ < 0) caret_paragraph_ = 0;
    const int32_t position = Caret_Position();
    if (position >= 0) {
      display_->Set_Focus(position);
      display_->Set_Insertion_Point(display_->Focus_Position());
    }
  }
  return auto_scroll;
}

void TEditor::Run_Command(int32_t command, int32_t& count, bool& auto_scroll) {
  if (command == COMMAND_BOL || (command >= COMMAND_Delete && command <= COMMAND_EOL)) View_Caret();
  switch (command) {
    case COMMAND_Null:
      if (On_Command) On_Command(*this, command);
      if (Observer) Observer->Command(Interface(), command);
      break;
    case COMMAND_BOL: Caret_BOL(); break;
    case COMMAND_Bottom: Goto_Bottom(); break;
    case COMMAND_Bottom_Line: {
      int32_t pixels = 0, paragraph = 0;
      const int32_t line = display_->Bottom_Line(pixels, paragraph);
      Set_Caret_Position(display_->Line_Begin_Position(paragraph, std::max(line, 1)));
      break;
    }
    case COMMAND_Data: break;
    case COMMAND_Delete: Delete(1); break;
    case COMMAND_Delete_Back: Delete_Back(1); break;
    case COMMAND_Caret_Left: count = Caret_Left(1); break;
    case COMMAND_Caret_Left_Word: count = Caret_Left_Word(1); break;
    case COMMAND_Caret_Line_Down: count = Caret_Line_Down(1); break;
    case COMMAND_Caret_Line_Up: count = Caret_Line_Up(1); break;
    case COMMAND_Caret_Page_Up: count = Page_Move(false, 1, false); break;
    case COMMAND_Caret_Page_Down: count = Page_Move(true, 1, false); break;
    case COMMAND_Caret_Paragraph_Down: count = Page_Move(true, 1, true); break;
    case COMMAND_Caret_Paragraph_Up:
      if (caret_line_ > 1) {
        Set_Caret_Position(display_->Line_Begin_Position(caret_paragraph_, 1));
        count = 1;
      } else {
        count = Page_Move(false, 1, true);
      }
      break;
    case COMMAND_Caret_Previous_Paragraph: count = Page_Move(false, 1, true); break;
    case COMMAND_Caret_Right: count = Caret_Right(1); break;
    case COMMAND_Caret_Right_Word: count = Caret_Right_Word(1); break;
    case COMMAND_EOL: Caret_EOL(); break;
    case COMMAND_Extend_Selection: Extend_Selection(Caret_Position()); break;
    case COMMAND_Insert_Character: g_insert_literally = true; break;
    case COMMAND_Kill_Selection: Kill_Selection(0, true); break;
    case COMMAND_Kill_Selections: Kill_Selections(); break;
    case COMMAND_Position_Caret: Position_Caret(false); break;
    case COMMAND_Reset_Mouse_State: panel_->Reset_Press(); break;
    case COMMAND_Scroll_Line_Down: count = display_->Line_Down(); break;
    case COMMAND_Scroll_Line_Up: count = display_->Line_Up(); break;
    case COMMAND_Scroll_Page_Down: count = display_->Page_Down(); break;
    case COMMAND_Scroll_Page_Up: count = display_->Page_Up(); break;
    case COMMAND_Scroll_Paragraph_Down: count = display_->Paragraph_Down(); break;
    case COMMAND_Scroll_Paragraph_Up:
    case COMMAND_Scroll_Previous_Paragraph: count = display_->Paragraph_Up(); break;
    case COMMAND_Select: {
      const platform::ui::Point down = panel_->Mouse_Down_Position();
      const int32_t pressed = display_->Position_At(down.x, down.y);
      if (!(Selection_Count() > 0 && selections_[0].Active && selections_[0].Dragging)) {
        if (pressed >= 0) {
          Set_Caret_And_Insertion(pressed);
          Grow_Selections(0);
          if (selections_[0].Active && !selections_[0].Dragging) Kill_Selection(0, false);
          if (!selections_[0].Active && app_core::Get_New_Selection_Clears()) {
            for (int32_t n = 1; n < Selection_Count(); ++n) Kill_Selection(n, true);
          }
          TSelection_Record& s = selections_[0];
          s.Active = s.Dragging = s.Mouse_Started = 1;
          s.Anchor = pressed;
          display_->Set_Selection(0, pressed, pressed);
          Raise_Selection_Change(0);
        } else {
          Last_Selection_Position = -1;
        }
      }
      const platform::ui::Point up = panel_->Mouse_Up_Position();
      const int32_t at = display_->Position_At(up.x, up.y);
      if (at < 0 || at == Last_Selection_Position) break;
      Position_Caret(true);
      display_->Set_Insertion_Point(at);
      Extend_Selection(at);
      int32_t limit = height() - margins_[3] - 1;
      auto_scroll = up.y < margins_[1] || up.y > limit;
      panel_->update();
      break;
    }
    case COMMAND_Select_Focused_Word: break;
    case COMMAND_Show_Bottom: display_->GoTo_Bottom(); panel_->update(); break;
    case COMMAND_Show_Top: display_->GoTo_Top(); panel_->update(); break;
    case COMMAND_Start_Selection: {
      Grow_Selections(0);
      if (selections_[0].Active && !selections_[0].Dragging) Kill_Selection(0, false);
      if (!selections_[0].Active && app_core::Get_New_Selection_Clears())
        for (int32_t n = 1; n < Selection_Count(); ++n) Kill_Selection(n, true);
      if (selections_[0].Active) break;
      TSelection_Record& s = selections_[0];
      s.Active = s.Dragging = 1;
      s.Mouse_Started = 0;
      s.Anchor = Caret_Position();
      Last_Selection_Position = 0x7FFFFFFF;
      display_->Set_Selection(0, s.Anchor, s.Anchor);
      Raise_Selection_Change(0);
      break;
    }
    case COMMAND_Terminate_Selection: Terminate_Selection(0); break;
    case COMMAND_Top: Goto_Top(); break;
    case COMMAND_Top_Line:
      Set_Caret_Position(display_->Line_Begin_Position(display_->Top_Paragraph(), display_->Top_Line()));
      break;
    case COMMAND_View_Caret: View_Caret(); break;
    default: {
      // The indirect commands 20 to 39 run the command of their table entry.
      const int32_t next = app_core::Indirect_Command(command - COMMAND_Indirect0);
      Execute_Command(next, count);
      break;
    }
  }
}

void TEditor::Type_Character(uint16_t c, int32_t count) {
  if (c == 8) c = KEY_Backspace;
  if (Read_Only) return;
  if (c < 32 && c != 9 && c != 13) return;
  if (c >= 256 && c != KEY_Delete && c != KEY_Backspace) return;
  auto selection_0_holds = [this] {
    return Selection_Count() > 0 && display_->Selection_Count() > 0 &&
           display_->Selection_Start(0) != display_->Selection_End(0) && display_->Selection_Start(0) >= 0;
  };
  // Where the change begins (the caret, or the start of the selection typed over), and what the
  // view looked like, for painting what changed once the keys are in.
  int32_t changed_from = Caret_Position() >= 0 ? Caret_Position() : 0;
  if (selection_0_holds()) changed_from = std::min(changed_from, display_->Selection_Start(0));
  const int32_t paragraphs_before = display_->Paragraph_Count();
  const int32_t height_before = display_->Paragraph_Height(display_->Paragraph_With_Position(changed_from));
  for (int32_t i = 0; i < count; ++i) {
    if (c == KEY_Backspace || c == KEY_Delete) {
      if (selection_0_holds()) Replace_Selection_Text(0, "");
      else if (c == KEY_Backspace) Delete_Back(1);
      else Delete(1);
      continue;
    }
    if (selection_0_holds()) Replace_Selection_Text(0, "");
    Kill_Selections();
    const int32_t position = Caret_Position() >= 0 ? Caret_Position() : 0;
    display_->Set_Insertion_Point(position);
    if (c == 9) {
      display_->Add_Tab();
    } else if (c == 13) {
      New_Paragraph();
    } else {
      const char character = char(c);
      display_->Add_Text(&character, 1);
    }
    Set_Caret_And_Insertion(display_->Insertion_Point());
  }
  if (Caret_Position() >= 0) changed_from = std::min(changed_from, Caret_Position());
  Repaint_Change(changed_from, paragraphs_before, height_before);
  // The view follows the caret line by line when the caret's line fits the view.
  if (caret_paragraph_ >= 0) {
    const int32_t line = std::max(caret_line_, 1);
    if (display_->Line_Full_Height(caret_paragraph_, line) <= display_->Height()) {
      const int32_t limit = Line_Count() + 1;
      for (int32_t step = 0; step < limit; ++step) {
        const int32_t placement = Caret_Line_Placement();
        if (placement == 0) break;
        if (!(placement < 0 ? display_->Line_Up() : display_->Line_Down())) break;
      }
    }
  }
  Logical_X_Pixel = display_->Line_X(caret_paragraph_, std::max(caret_line_, 1),
                                     TDisplay::Position_Offset(Caret_Position()));
  User_Modified = true;
  panel_->update();
}

void TEditor::Position_Caret(bool use_current_point) {
  const platform::ui::Point point = use_current_point || panel_->Mouse_Key() == MOUSE_None
                                        ? panel_->Mouse_Up_Position()
                                        : panel_->Mouse_Down_Position();
  const int32_t position = display_->Position_At(point.x, point.y);
  if (position < 0) return;
  if (Read_Only) {
    display_->Set_Focus(position);
    Take_Caret_From_Display();
  } else {
    Set_Caret_And_Insertion(position);
  }
  Logical_X_Pixel = display_->Line_X(caret_paragraph_, std::max(caret_line_, 1), TDisplay::Position_Offset(position));
  Update_Caret();
  Raise_Caret_Movement();
}

// ---- Auto-scroll ----

bool TEditor::Auto_Scroll_Running() { return g_auto_scroll_timer && g_auto_scroll_timer->isActive(); }
int32_t TEditor::Auto_Scroll_Interval() { return Auto_Scroll_Running() ? g_interval : 0; }
int32_t TEditor::Auto_Scroll_Lines_Per_Tick() { return Auto_Scroll_Running() ? g_lines_per_tick : 0; }
TEditor* TEditor::Auto_Scroll_Editor() { return g_auto_scroll_editor; }

void TEditor::Start_Auto_Scroll() {
  const int32_t setting = app_core::Get_Auto_Scroll_LPS();
  if (setting == 0 || Auto_Scroll_Running()) return;
  if (setting < 0) {
    const int32_t y = panel_->Mouse_Up_Position().y;
    int32_t d = 0;
    if (y < margins_[1]) d = margins_[1] - y;
    if (y > height() - margins_[3]) d = y - height() - margins_[3];
    g_lines_per_tick = d / 10 + 1;
  } else {
    g_lines_per_tick = 1;
  }
  g_interval = 1000 / std::abs(setting);
  g_auto_scroll_editor = this;
  if (!g_auto_scroll_timer) {
    g_auto_scroll_timer = new QTimer(QCoreApplication::instance());
    g_auto_scroll_timer->setSingleShot(true);
    QObject::connect(g_auto_scroll_timer, &QTimer::timeout, [] {
      if (g_auto_scroll_editor) g_auto_scroll_editor->Auto_Scroll_Tick();
    });
  }
  g_auto_scroll_timer->start(g_interval);
  if (!g_auto_scroll_timer->isActive()) throw EEditor("SetTimer failed");
}

void TEditor::Stop_Auto_Scroll() {
  if (g_auto_scroll_timer) g_auto_scroll_timer->stop();
  g_auto_scroll_editor = nullptr;
}

void TEditor::Auto_Scroll_Tick() {
  if (g_auto_scroll_timer) g_auto_scroll_timer->stop();
  Grow_Selections(0);
  const platform::ui::Point up = panel_->Mouse_Up_Position();
  if (panel_->Mouse_Key() == MOUSE_None) {
    // The drag has ended: a caret left below the view goes back to where the selection ends.
    int32_t pixels = 0, bottom_paragraph = 0;
    const int32_t bottom_line = display_->Bottom_Line(pixels, bottom_paragraph);
    const bool below = caret_paragraph_ > bottom_paragraph ||
                       (caret_paragraph_ == bottom_paragraph && std::max(caret_line_, 1) > bottom_line);
    if (below) {
      const int32_t insertion = display_->Insertion_Point();
      if (Read_Only) display_->Set_Focus(insertion);
      else Set_Caret_And_Insertion(insertion);
      Extend_Selection(insertion);
      Update_Caret();
    }
    return;
  }
  // Above 500 lines a tick the steps are whole paragraphs.
  const bool paragraphs = g_lines_per_tick > 500;
  const int32_t n = paragraphs ? g_lines_per_tick / 500 : g_lines_per_tick;
  int32_t y = panel_->Last_Mouse_Position.y;
  const int32_t limit = height() - margins_[3];
  int32_t steps = 0;
  TSelection_Record& s = selections_[0];
  auto step_done = [&](int32_t before) {
    display_->Set_Insertion_Point(Caret_Position() >= 0 ? Caret_Position() : 0);
    return Caret_Position() != before;
  };
  if (y < margins_[1]) {
    while (steps < n || y < margins_[1]) {
      selection_end_ = display_->Position_At(up.x + 1, up.y);
      if (display_->Insertion_Point() < s.Anchor && !s.Reversed) {
        s.Reversed = 1;
        Raise_Selection_Change(0);
      }
      const int32_t before = Caret_Position();
      if (paragraphs) {
        if (caret_line_ > 1) Set_Caret_Position(display_->Line_Begin_Position(caret_paragraph_, 1));
        else Page_Move(false, 1, true);
      } else {
        Caret_Line_Up(1);
      }
      if (!step_done(before)) break;
      ++steps;
      y += paragraphs ? display_->Paragraph_Height(display_->Top_Paragraph())
                      : display_->Line_Full_Height(display_->Top_Paragraph(), display_->Top_Line());
    }
  } else if (y > limit) {
    while (steps < n || y > limit) {
      selection_end_ = display_->Position_At(up.x + 1, up.y);
      if (display_->Insertion_Point() > s.Anchor && s.Reversed) {
        s.Reversed = 0;
        Raise_Selection_Change(0);
      }
      int32_t pixels = 0, bottom_paragraph = 0;
      const int32_t bottom_line = display_->Bottom_Line(pixels, bottom_paragraph);
      const int32_t h = paragraphs ? display_->Paragraph_Height(bottom_paragraph)
                                   : display_->Line_Full_Height(bottom_paragraph, std::max(bottom_line, 1));
      const int32_t before = Caret_Position();
      if (paragraphs) Page_Move(true, 1, true);
      else Caret_Line_Down(1);
      if (!step_done(before)) break;
      ++steps;
      y -= std::max(h, 1);
    }
  }
  if (steps == 0) return;
  if (!Read_Only) Set_Caret_And_Insertion(display_->Insertion_Point());
  Extend_Selection(selection_end_ >= 0 ? selection_end_ : Caret_Position());
  panel_->repaint();
  // One idle pass of the program: what was posted meanwhile is delivered.
  QCoreApplication::sendPostedEvents();
  g_auto_scroll_timer->start(g_interval);
  if (!g_auto_scroll_timer->isActive()) throw EEditor("SetTimer failed");
}

}  // namespace display

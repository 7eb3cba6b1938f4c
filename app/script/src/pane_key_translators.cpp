/*
 * Builds the tables that turn a key, its shift state and a key class into a command number. The
 * base table binds the pane commands; the fuller one starts from it, frees the right mouse button,
 * and adds caret, scroll, mouse and two-key bindings, many of which run a macro found by name. A
 * macro name that is not known becomes command 0, and the binding helpers then define nothing, so
 * a missing macro costs only its own key. One base table is also shared by the whole program, made
 * at its first use.
 */
#include "app_script/pane_key_translators.h"

#include <initializer_list>

#include "app_display/editor.h"
#include "app_display/special_character_keys.h"
#include "app_script/macro_language.h"

namespace app_script {

namespace {

using display::TKey_Translator;

// These are combined with | for keys held together, as in CTRL | SHIFT.
constexpr uint8_t NONE = 0, SHIFT = display::SHIFT_Shift, ALT = display::SHIFT_Alt, CTRL = display::SHIFT_Ctrl;

// Key codes: 256 + the virtual-key code, and the editor's pseudo keys.
enum : uint16_t {
  // Enter and Esc stand as plain character codes without the 256. F7, virtual key 118, gives 256 +
  // 118 = 374, and Backspace gives 256 + 8 = 264.
  KEY_Enter = 13, KEY_Esc = 27,
  KEY_Backspace = 264, KEY_Page_Up = 289, KEY_Page_Down = 290, KEY_End = 291, KEY_Home = 292, KEY_Left = 293,
  KEY_Up = 294, KEY_Right = 295, KEY_Down = 296, KEY_Insert = 301, KEY_Delete = 302, KEY_F7 = 374, KEY_F8 = 375,
  KEY_F10 = 377, KEY_Left_Click = 257, KEY_Add_Pane = 555, KEY_Remove_Pane = 557,
  SB_Bottom = 0xFFEE, SB_Top = 0xFFEF, SB_Line_Up = 0xFFF0, SB_Line_Down = 0xFFF1, SB_Page_Up = 0xFFF2,
  SB_Page_Down = 0xFFF3, MOUSE_Left_Word = 0xFFF6, MOUSE_Right_Down = 0xFFF8, MOUSE_Left_Down = 0xFFF9,
  MOUSE_Right_Click = 0xFFFB, MOUSE_Select = 0xFFFC, MOUSE_Other = 0xFFFF,
};

// Pane commands, negated as bindings carry them.
enum : int32_t {
  // None of these may be 0, which Bind takes as no command.
  Properties = -18, Close_Button = -20, Next_Reference_Work = -25, Previous_Reference_Work = -26,
  Next_Reference = -27, Previous_Reference = -28, Focus_Reference = -40, Next_Embedding = -45,
  Prior_Embedding = -46, Toggle_Info = -56, Display_Next_Reference = -58, Display_Previous_Reference = -59,
  Scroll_Info_Down = -63, Scroll_Info_Up = -64, Information = -67, Current_Context = -68,
  Display_Next_Topic = -70, Display_Previous_Topic = -71, Remove_Pane = -100, Add_Pane = -102,
  Toggle_Multipane_Link = -103, Toggle_Multipane_Paging = -104, Toggle_Footnote = -110, Edit_Paste = -134,
  // The global Script_Clear as an indirect code.
  Clear = -28662,
};

// Defines a sequence of one key, hence the addresses of single values where Define takes arrays.
// The same key and shift may be bound again under another key class.
void Bind(TKey_Translator& t, uint16_t key, uint8_t shift, uint8_t key_class, int32_t command) {
  if (command == 0) return;
  t.Define(&key, &shift, 1, &command, 1, &key_class);
}

// Binds under key class 0 only. A macro key of another class has to call Bind with Macro_Command,
// as the scroll bar's line-up key does.
void Bind_Macro(TKey_Translator& t, uint16_t key, uint8_t shift, const char* macro) {
  Bind(t, key, shift, 0, Macro_Command(macro));
}

// Removes only a binding of class 0; one made for the same key under another class is not named by
// this call.
void Unbind(TKey_Translator& t, uint16_t key, uint8_t shift) {
  const uint8_t key_class = 0;
  t.Delete(&key, &shift, 1, &key_class);
}

// Binds 'Q' with the given shift followed by a second key with no shift. The first key is of class
// 0 and the second of class 5, and the key count passed to Define is 2 where Bind passes 1.
void Bind_Sequence(TKey_Translator& t, uint8_t first_shift, uint16_t second, const char* macro) {
  const int32_t command = Macro_Command(macro);
  if (command == 0) return;
  const uint16_t keys[] = {'Q', second};
  const uint8_t shifts[] = {first_shift, NONE};
  const uint8_t classes[] = {0, 5};
  t.Define(keys, shifts, 1, &command, 2, classes);
}

}  // namespace

// The number is joined with the macro flag and then negated, as bindings carry commands. A
// negative number from the lookup means no such macro and gives 0.
int32_t Macro_Command(const std::string& name) {
  const int32_t number = Macro_Number(name);
  return number < 0 ? 0 : -(number | MACRO_COMMAND_FLAG);
}

std::unique_ptr<TKey_Translator> New_Key_Translator() {
  auto t = std::make_unique<TKey_Translator>();
  Bind(*t, KEY_F10, ALT, 0, Properties);
  Bind(*t, KEY_F7, NONE, 0, Toggle_Info);
  Bind(*t, KEY_Enter, ALT, 0, Properties);
  Bind(*t, KEY_Enter, CTRL, 0, Display_Next_Reference);
  // Alt+Enter is bound twice, to the properties under class 0 and to the next topic under class 1.
  // The class keeps the two apart.
  Bind(*t, KEY_Enter, ALT, 1, Display_Next_Topic);
  Bind(*t, KEY_Left, CTRL, 1, Prior_Embedding);
  Bind(*t, KEY_Right, CTRL, 1, Next_Embedding);
  Bind(*t, KEY_Down, ALT, 0, Scroll_Info_Down);
  Bind(*t, KEY_Up, ALT, 0, Scroll_Info_Up);
  Bind(*t, KEY_Backspace, CTRL, 0, Display_Previous_Reference);
  Bind(*t, KEY_Backspace, ALT, 1, Display_Previous_Topic);
  // The right button opens the properties in this base table; Create_Key_Translator takes these
  // three bindings out again.
  Bind(*t, MOUSE_Right_Down, NONE, 0, Properties);
  Bind(*t, MOUSE_Right_Click, NONE, 0, Properties);
  Bind(*t, MOUSE_Right_Click, SHIFT, 0, Properties);
  Bind(*t, 'J', CTRL, 0, Toggle_Footnote);
  Bind(*t, 'R', CTRL, 0, Focus_Reference);
  Bind(*t, 'D', CTRL, 0, Next_Reference);
  Bind(*t, 'U', CTRL, 0, Previous_Reference);
  Bind(*t, 'Z', CTRL, 0, Current_Context);
  Bind(*t, KEY_Esc, NONE, 4, Close_Button);
  Bind(*t, ',', CTRL, 0, Previous_Reference_Work);
  Bind(*t, '.', CTRL, 0, Next_Reference_Work);
  Bind(*t, KEY_Delete, SHIFT, 0, Clear);
  Bind(*t, KEY_Add_Pane, NONE, 0, Add_Pane);
  Bind(*t, KEY_Remove_Pane, NONE, 0, Remove_Pane);
  Bind(*t, '=', CTRL, 0, Toggle_Multipane_Link);
  Bind(*t, '=', CTRL | SHIFT, 0, Toggle_Multipane_Paging);
  return t;
}

// Makes a new table at each call, owned by the caller, so changing one table leaves the others as
// they are.
std::unique_ptr<TKey_Translator> Create_Key_Translator() {
  using namespace display;
  std::unique_ptr<TKey_Translator> t = New_Key_Translator();
  TKey_Translator& k = *t;
  // The right button is freed from the properties here and bound to the "_Right_Click" macro
  // further down.
  Unbind(k, MOUSE_Right_Down, NONE);
  Unbind(k, MOUSE_Right_Click, SHIFT);
  Unbind(k, MOUSE_Right_Click, NONE);

  Bind_Macro(k, KEY_Up, SHIFT, "_Caret_Line_Up_Select");
  Bind(k, KEY_Up, CTRL, 0, COMMAND_Scroll_Line_Up);
  Bind_Macro(k, KEY_Up, NONE, "_Caret_Line_Up");
  Bind_Macro(k, KEY_Down, SHIFT, "_Caret_Line_Down_Select");
  Bind(k, KEY_Down, CTRL, 0, COMMAND_Scroll_Line_Down);
  Bind_Macro(k, KEY_Down, NONE, "_Caret_Line_Down");
  Bind_Macro(k, KEY_Page_Up, SHIFT, "_Caret_Page_Up_Select");
  Bind_Macro(k, KEY_Page_Up, CTRL, "_Caret_Top_Line");
  Bind_Macro(k, KEY_Page_Up, NONE, "_Caret_Page_Up");
  Bind_Macro(k, KEY_Page_Down, SHIFT, "_Caret_Page_Down_Select");
  Bind_Macro(k, KEY_Page_Down, CTRL, "_Caret_Bottom_Line");
  Bind_Macro(k, KEY_Page_Down, NONE, "_Caret_Page_Down");
  // The scroll bar's pseudo keys are bound under class 7, so they go through Bind rather than
  // Bind_Macro, which would put them under class 0.
  Bind(k, SB_Line_Up, NONE, 7, Macro_Command("_Scrollbar_Line_Up"));
  Bind(k, SB_Line_Down, NONE, 7, COMMAND_Indirect0 + 14);
  Bind(k, SB_Page_Up, NONE, 7, COMMAND_Indirect0 + 8);
  Bind(k, SB_Page_Down, NONE, 7, COMMAND_Indirect0 + 10);
  Bind(k, SB_Top, NONE, 7, COMMAND_Show_Top);
  Bind(k, SB_Bottom, NONE, 7, COMMAND_Show_Bottom);
  Bind_Macro(k, KEY_Home, CTRL | SHIFT, "_Goto_Top_Select");
  Bind_Macro(k, KEY_Home, SHIFT, "_BOL_Select");
  Bind_Macro(k, KEY_Home, CTRL, "_Goto_Top");
  Bind_Macro(k, KEY_Home, NONE, "_BOL");
  Bind_Macro(k, KEY_End, CTRL | SHIFT, "_Goto_Bottom_Select");
  Bind_Macro(k, KEY_End, SHIFT, "_EOL_Select");
  Bind_Macro(k, KEY_End, CTRL, "_Goto_Bottom");
  Bind_Macro(k, KEY_End, NONE, "_EOL");
  Bind_Macro(k, KEY_Left, SHIFT, "_Caret_Left_Select");
  Bind_Macro(k, KEY_Left, NONE, "_Caret_Left");
  Bind_Macro(k, KEY_Right, SHIFT, "_Caret_Right_Select");
  Bind_Macro(k, KEY_Right, NONE, "_Caret_Right");
  Bind_Macro(k, KEY_Left_Click, NONE, "_Left_Click");
  Bind_Macro(k, KEY_Left_Click, SHIFT, "_Left_Click_Select");
  Bind(k, MOUSE_Select, NONE, 0, COMMAND_Select);
  Bind(k, MOUSE_Select, SHIFT, 0, COMMAND_Select);
  Bind_Macro(k, MOUSE_Left_Down, NONE, "_Left_Down");
  Bind_Macro(k, MOUSE_Left_Word, NONE, "_Select_Word");
  Bind(k, MOUSE_Other, NONE, 0, COMMAND_Select);
  Bind(k, MOUSE_Other, SHIFT, 0, COMMAND_Select);
  Bind_Macro(k, MOUSE_Right_Down, NONE, "_Right_Click");
  Bind_Macro(k, MOUSE_Right_Click, NONE, "_Right_Click");
  Bind_Macro(k, MOUSE_Right_Click, SHIFT, "_Right_Click");
  Bind(k, KEY_F8, NONE, 0, Information);
  Bind_Macro(k, 'F', CTRL, "_Find_In_RW");

  // The caret, scroll and mouse keys are defined before the defaults, the 'Q' sequences and the
  // paste keys after them. Moving a binding across this call can change which one holds when both
  // name the same key.
  Install_Default_Key_Bindings(k);

  const struct {
    uint16_t key;
    const char* macro;
    const char* select_macro;
  } sequences[] = {
      {'C', "_Goto_Bottom", "_Goto_Bottom_Select"}, {'D', "_EOL", "_EOL_Select"},
      {'E', "_Caret_Top_Line", "_Caret_Top_Line_Select"}, {'R', "_Goto_Top", "_Goto_Top_Select"},
      {'S', "_BOL", "_BOL_Select"}, {'X', "_Caret_Bottom_Line", "_Caret_Bottom_Line_Select"},
  };
  for (const auto& s : sequences) {
    // For the 'C' entry, Ctrl+Q then C runs "_Goto_Bottom", and Ctrl+Shift+Q then C runs
    // "_Goto_Bottom_Select".
    Bind_Sequence(k, CTRL, s.key, s.macro);
    Bind_Sequence(k, CTRL | SHIFT, s.key, s.select_macro);
  }
  Bind(k, 'V', CTRL, 0, Edit_Paste);
  Bind(k, KEY_Insert, SHIFT, 0, Edit_Paste);
  return t;
}

// Holds the base bindings only, without the caret keys. Callers get the one shared table, so a
// change made through the reference is seen by the others.
TKey_Translator& Global_Key_Translator() {
  static std::unique_ptr<TKey_Translator> global = New_Key_Translator();
  return *global;
}

}  // namespace app_script

/*
 * Carries out what a tag embedded in a text stands for when the user activates it. The tag is
 * resolved to a work, kind, key and offset, and its type then decides: a program is launched, a
 * lesson toggled, a macro run, or a place opened. Places are either opened in a new pane or
 * dispatched to the linked panes, both through a registered host. Activate_Embedding_At_Caret
 * leads to Activate_Embedding and that to Carry_Out_Embedding. The host must be set before a place
 * is opened, or an exception is thrown.
 */
#include "app_script/embedding_activation.h"

#include <charconv>

#include "app_core/control_tree.h"
#include "app_core/macro_text.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/program_globals.h"
#include "app_core/program_launch.h"
#include "app_core/program_status.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/tag_targets.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/editor_macros.h"
#include "app_script/execute_script.h"
#include "app_script/macro_language.h"
#include "app_script/pane_control.h"
#include "app_script/script_ids.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/text_filter.h"
#include "foundation/utility_numbers.h"
#include "section_ids/section_ids.h"

namespace app_script {

namespace {

TEmbedding_Host* registered_host = nullptr;
bool strongs_follow = true;
// The number of activations now working with the host; more than 1 means that one was started
// inside another.
int32_t activation_nesting = 0;

TEmbedding_Host& Host() {
  if (!registered_host) throw ENo_Embedding_Host();
  return *registered_host;
}

// Gives null for an index outside the list, -1 included, so callers can pass a work number
// untested but must test the result.
app_core::TReference_Work_Info* Work_Of(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

// Entry `index` of the work's name table of the section; "" outside the table (the index comes
// from the work's own text).
std::string Name_Entry(int32_t work, uint32_t section, uint32_t index) {
  app_core::TReference_Work_Info* info = Work_Of(work);
  if (!info) return "";
  const std::vector<std::string> names = info->Name_Table(section);
  return index < names.size() ? names[index] : std::string();
}

const std::string LESSON_DONE = "LESSON_DONE:";

TSymbol_Store catalogue_symbols;
TSymbol_Store* registered_symbols = nullptr;

// A registered store replaces the catalogue's own; registering null brings that one back.
TSymbol_Store& Symbols() { return registered_symbols ? *registered_symbols : catalogue_symbols; }

// Flips the done mark of a lesson. The symbol text "LESSON_DONE:12" gives the number "12" and the
// symbol LESSON_12, whose value goes from "True" to "False" or back. Symbols without the prefix
// are left alone.
void Toggle_Lesson(int32_t work, uint32_t value) {
  app_core::TReference_Work_Info* info = Work_Of(work);
  if (!info) return;
  const std::string text = Symbols().Symbol_Text(work, value);
  if (text.compare(0, LESSON_DONE.size(), LESSON_DONE) != 0) return;
  const std::string number = foundation::Edit_Text(text.substr(LESSON_DONE.size()),
                                                   foundation::ES_DROP_LEADING | foundation::ES_DROP_TRAILING);
  const std::string symbol = "LESSON_" + number;
  // Any value but exactly "True", an empty one included, counts as not done and so becomes "True".
  const bool done = Symbols().Symbol_Value(work, symbol) == "True";
  Symbols().Set_Symbol(work, symbol, done ? "False" : "True");
  app_core::TProgram_Status_Values& status = app_core::Program_Status_Values();
  // The symbol has been changed by now in any case; only the report to the waiting window needs a
  // whole number and a handle.
  if (foundation::utility::Is_Integer_Text(number) && status.Callback_Handle != 0) {
    int32_t lesson = 0;
    std::from_chars(number.data(), number.data() + number.size(), lesson);
    status.Last_Lesson_Work = info->Full_Name();
    status.Last_Lesson = lesson;
    Host().Bring_Callback_Window_Forward();
  }
}

// Prefers the macro text stored in the work under the target's key; only if that is empty is the
// tag's value looked up as a macro name.
void Run_Work_Macro(int32_t work, const TEmbedding_Target& target, uint32_t value) {
  app_core::TReference_Work_Info* info = Work_Of(work);
  const std::string text = info ? info->Read_Key_Data(target.Kind, uint32_t(target.Key)) : std::string();
  if (!text.empty()) {
    // A work's text is outside input: its macro may not start programs or read files.
    app_core::Execute_Macro_Text(text, app_core::TMacro_Origin::Work);
    return;
  }
  const std::string name = Name_Entry(work, SECTION_MACRO_NAMES, value);
  const int32_t number = Macro_Number(name);
  // A negative number means that no macro has the name, and the user is told which name was meant.
  if (number < 0) {
    app_core::Message_Box(foundation::Substitute_1(foundation::Msg_Undefined_Macro_Referenced_1314(), name), 29014);
    return;
  }
  TScript_Cell cell = 0;
  // The bit 0x10000000 is cleared to get the number within the category, so 0x10000005 becomes 5.
  Run_Script_For_Command(Make_Script_Id(MACRO_CATEGORY, number & ~0x10000000), nullptr, cell);
}

// Restores the Strong's-follow flag on every path.
class Tfollow_flag {
 public:
  // Must be made before the flag is changed, as it saves the value it finds. Nested activations
  // each give back the value they began with.
  Tfollow_flag() : saved_(strongs_follow) {}
  ~Tfollow_flag() { strongs_follow = saved_; }
  Tfollow_flag(const Tfollow_flag&) = delete;
  Tfollow_flag& operator=(const Tfollow_flag&) = delete;

 private:
  bool saved_;
};

class Tnesting {
 public:
  Tnesting() { ++activation_nesting; }
  ~Tnesting() { --activation_nesting; }
  Tnesting(const Tnesting&) = delete;
  Tnesting& operator=(const Tnesting&) = delete;
};

TVLDR_Control* Parent_Pane_Of(QWidget* widget) {
  // Begins with the parent, so a widget that is itself such a pane does not count as its own.
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<TVLDR_Control*>(w)) return pane;
  return nullptr;
}

}  // namespace

// The base store works on the catalogue's works directly; for an unknown work, reads give an empty
// text and writes are dropped.
std::string TSymbol_Store::Symbol_Text(int32_t work, uint32_t key) {
  app_core::TReference_Work_Info* info = Work_Of(work);
  return info ? info->Symbol_Text(key) : std::string();
}

std::string TSymbol_Store::Symbol_Value(int32_t work, const std::string& name) {
  app_core::TReference_Work_Info* info = Work_Of(work);
  return info ? info->Symbol_Value(name) : std::string();
}

void TSymbol_Store::Set_Symbol(int32_t work, const std::string& name, const std::string& value) {
  if (app_core::TReference_Work_Info* info = Work_Of(work)) info->Set_Symbol(name, value);
}

// Returns the store that was set before, so that a caller can put it back. The store is not owned
// here and must outlive its registration.
TSymbol_Store* Set_Symbol_Store(TSymbol_Store* store) {
  TSymbol_Store* before = registered_symbols;
  registered_symbols = store;
  return before;
}

TEmbedding_Host* Set_Embedding_Host(TEmbedding_Host* host) {
  TEmbedding_Host* before = registered_host;
  registered_host = host;
  return before;
}

bool Strongs_Follow() { return strongs_follow; }
void Set_Strongs_Follow(bool on) { strongs_follow = on; }
int32_t Activation_Nesting() { return activation_nesting; }

// Acts on the tag by its type and returns the target's kind. The flag handled becomes true only
// when a pane was opened for the place; launches, macros and dispatches leave it false. Types that
// end in return are finished in the switch, those that break go on to open or dispatch the target.
uint8_t Carry_Out_Embedding(const Ttag& tag, const TEmbedding_Target& target, QWidget* editor, TVLDR_Control* pane,
                            int32_t work, uint8_t first_kind, uint8_t second_kind,
                            const TWindow_Kind_Flags& window_kinds, bool& handled) {
  using namespace foundation;
  handled = false;
  Tfollow_flag follow;
  const uint8_t kind = target.Kind;
  const int32_t key = target.Key;
  switch (tag.type) {
    case TAG_STRONGS_NUM:
      // Off for the rest of this call, including the panes it opens; the guard turns it back on
      // return.
      strongs_follow = false;
      break;
    case TAG_PHOTO:
      // A target without a work passes untested; a named work must hold photos or maps.
      if (target.Work >= 0) {
        app_core::TReference_Work_Info* info = Work_Of(target.Work);
        if (!info || (!info->Has_Kind(DK_Photo) && !info->Has_Kind(DK_Map))) {
          app_core::Message_Box(Msg_The_Embedded_Reference_Is_Invalid_278(), 0);
          return kind;
        }
      }
      break;
    case TAG_BOOKS: case TAG_CHAPTERS: case TAG_OUTLINE: case TAG_TOPICS: case TAG_VERSES: case TAG_LINK:
    case TAG_PAGE:
      break;
    case TAG_LAUNCH: {
      const std::string text = Name_Entry(work, SECTION_LAUNCH_PROGRAM_NAMES, tag.value);
      const size_t semicolon = text.find(';');
      // Only the part after the first semicolon is the command: "Map;viewer.exe" gives
      // "viewer.exe". Without a semicolon the whole text is used.
      const std::string command = semicolon == std::string::npos ? text : text.substr(semicolon + 1);
      if (!command.empty()) app_core::Launch_Embedded_Program(command);
      return kind;
    }
    case TAG_SYMBOL:
      // After the toggle the tag may still lead to a place, if its target has a kind.
      Toggle_Lesson(work, tag.value);
      break;
    case TAG_MACRO:
      Run_Work_Macro(work, target, tag.value);
      return kind;
    case TAG_SCRIPT:
      app_core::Message_Box("Scripts not implemented yet", 0);
      return kind;
    default:
      return kind;
  }
  // Kind 0 leaves nothing to open. Tested before Host is called, so such tags work without a host.
  if (kind == 0) return kind;
  TEmbedding_Host& host = Host();
  const bool in_popup = host.Is_In_Popup_Panel(editor);
  Tnesting nesting;
  QWidget* parent = editor ? editor->parentWidget() : nullptr;
  // The linked panes are told first, and a pane may still be opened below.
  if (kind == DK_Bible && app_core::Classic_UI) host.Dispatch(parent, target.Work, kind, "", key);
  // The top bit is masked off to get the index: 0x85 looks at entry 5.
  const bool window_has_kind = (kind & 0x7F) < window_kinds.size() && window_kinds[kind & 0x7F] != 0;
  const bool pane_shows_kind = pane && pane->Data_Kind == kind;
  // A pane is opened when the kind is neither of the two given and the editor is in a popup or its
  // window does not hold the kind. It is also opened, whatever those say, when the pane already
  // shows this kind.
  if ((kind != first_kind && kind != second_kind && (in_popup || !window_has_kind)) || pane_shows_kind) {
    TVLDR_Control* opened = host.Open_Category_Pane(parent, target.Work, kind, key, true);
    if (!opened) return kind;
    // Set only once the pane exists; a failed opening is reported as not handled.
    handled = true;
    if (tag.type == TAG_LINK) {
      // The place must be reached before the link target is activated.
      host.Go_To_Key(opened, key, target.Offset);
      host.Activate_Link_Target(opened);
    } else if (tag.type == TAG_PAGE) {
      host.Go_To_Key(opened, key, target.Offset);
      // Pages count from 1 at the key: value 1 puts the caret on the first page, and value 4 goes
      // three pages down.
      if (tag.value == 1)
        host.Caret_To_First_Page(opened);
      else
        for (uint32_t i = 1; i < tag.value; ++i) host.Page_Down(opened);
    }
  } else if (kind != DK_Bible) {
    // Bible keys are left out here, because in the classic interface they were dispatched above
    // and would be sent twice.
    host.Dispatch(parent, target.Work, kind, "", key);
  }
  return kind;
}

// Resolves the tag against the editor's data source and hands it on. Returns 0 when the work is
// not available or the editor has no data source.
uint8_t Activate_Embedding(const Ttag& tag, display::TVLDR_Virtual_Editor* editor, int32_t /*position*/,
                           uint8_t first_kind, uint8_t second_kind, const TWindow_Kind_Flags& window_kinds,
                           bool& handled, int32_t work) {
  handled = false;
  if (tag.reference_work_id == uint32_t(-1)) {
    app_core::Message_Box(foundation::Msg_Reference_Work_Is_Not_Available_417(), 0);
    return 0;
  }
  TVLDR_Control* pane = Parent_Pane_Of(editor);
  // A work of -1 means the one the pane shows. It is needed later for the launch names, symbols
  // and macros, which belong to the work that holds the tag.
  if (work == -1 && pane) work = pane->Work_Index();
  if (!editor || !editor->Hook_Data_Source()) return 0;
  const display::TTag_Target resolved = display::Resolve_Tag(*editor->Hook_Data_Source(), tag);
  TEmbedding_Target target;
  target.Work = resolved.Work;
  target.Kind = resolved.Kind;
  target.Key = resolved.Key;
  target.Offset = resolved.Offset;
  return Carry_Out_Embedding(tag, target, editor, pane, work, first_kind, second_kind, window_kinds, handled);
}

// Gives one flag for each kind, indexed by the kind itself. Entry 0 stays 0, and without an editor
// or a document window all entries are 0.
TWindow_Kind_Flags Window_Kind_Flags(QWidget* editor) {
  TWindow_Kind_Flags flags{};
  // The kinds the editor's document window opens in place, as its templates marked them. A pane
  // of a kind in the window does not mark it by being there: a commentary window's Bible partner
  // leaves a Bible link of a note free to open its own place as well.
  const app_core::TDocument_Window_Face* window =
      editor ? app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(editor)) : nullptr;
  if (window == nullptr) return flags;
  for (size_t kind = 1; kind < flags.size(); ++kind) flags[kind] = window->Holds_Window_Kind(int32_t(kind)) ? 1 : 0;
  return flags;
}

// Activates the tag before the caret. The result says whether a pane was opened, while kind tells
// what was found: a dispatched place gives false with a kind other than 0.
bool Activate_Embedding_At_Caret(QWidget* control, uint8_t first_kind, uint8_t second_kind, uint8_t& kind) {
  kind = 0;
  auto* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(control);
  if (editor == nullptr) return false;
  int32_t distance = 0;
  Ttag tag{};
  editor->Virtual_Editor().Tag_Before_Caret(distance, tag);
  // No tag before the caret, so kind stays 0.
  if (tag.type == TAG_INVALID) return false;
  bool handled = false;
  kind = Activate_Embedding(tag, editor, editor->Virtual_Editor().Get_Caret_Position(), first_kind, second_kind,
                            Window_Kind_Flags(editor), handled);
  return handled;
}

}  // namespace app_script

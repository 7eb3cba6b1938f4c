// The key translators of panes, driven key by key: mouse buttons and two-key sequences that run
// macros in a reading pane, the two Alt+Enter bindings, and the special-character keys that type
// Windows-1252 characters.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app_display/editor.h"
#include "app_display/program_message_delivery.h"
#include "app_display/program_messages.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/special_character_keys.h"
#include "app_script/editor_macros.h"
#include "app_script/macro_language.h"
#include "app_script/pane_key_translators.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using display::SHIFT_Alt;
using display::SHIFT_Ctrl;
using display::SHIFT_Shift;
using display::TKey_Translator;

class Tpane_host final : public TMacro_Host {
 public:
  TScript_Control* Current_Pane() override { return pane; }
  TScript_Control* pane = nullptr;
};

struct Tkey {
  uint16_t code;
  uint8_t shift;
};

class Pane_Keys : public pane_test::Panes {
 protected:
  Pane_Keys() {
    display::Register_Program_Messages();
    Install_Editor_Macro_Runner();
    Set_Macro_Host(&host);
    pane = new pane_test::Trecording_pane(heard);
    pane->Set_Script_Name("");
    host.pane = pane;
  }
  ~Pane_Keys() override {
    delete pane;
    Set_Macro_Host(nullptr);
    Remove_Editor_Macro_Runner();
    display::Unregister_Program_Messages();
  }
  // Presses the keys in the pane as its editor reports them; what reached the pane and the
  // macros that ran.
  std::vector<std::string> Press(const std::vector<Tkey>& keys) {
    heard.clear();
    log.lines.clear();
    for (const Tkey& k : keys)
      display::Perform_Program_Message(pane, display::vldr_message::Key_Down, k.shift, k.code);
    std::vector<std::string> seen = heard;
    for (const std::string& line : log.lines) {
      const size_t at = line.find("Executing macro ");
      if (at != std::string::npos) seen.push_back(line.substr(at + 16));
    }
    return seen;
  }
  Tpane_host host;
  pane_test::Trecording_pane* pane = nullptr;
};

TEST_F(Pane_Keys, ReadingPanesRunMacrosWhereOtherPanesRunCommands) {
  const uint16_t RIGHT_BUTTON = 0xFFF8;
  const struct {
    const char* what;
    bool reading;
    std::vector<Tkey> keys;
    std::vector<std::string> seen;
  } cases[] = {
      {"right button, any pane: the properties", false, {{RIGHT_BUTTON, 0}}, {"pane 18"}},
      // The macro places the caret (no editor here), runs the properties on the pane, resets the mouse.
      {"right button, reading pane: the right-click macro", true, {{RIGHT_BUTTON, 0}}, {"pane 18", "_Right_Click"}},
      // Ctrl still held for the second key: it arrives as its control code.
      {"Ctrl+Q X", true, {{17, SHIFT_Ctrl}, {24, SHIFT_Ctrl}}, {"_Caret_Bottom_Line"}},
      {"Ctrl+Shift+Q X", true, {{17, SHIFT_Ctrl | SHIFT_Shift}, {24, SHIFT_Ctrl | SHIFT_Shift}},
       {"_Caret_Bottom_Line_Select"}},
      {"Ctrl+Q R", true, {{17, SHIFT_Ctrl}, {18, SHIFT_Ctrl}}, {"_Goto_Top"}},
      // Ctrl let go before the second key: the letter arrives in lower case and still completes.
      {"Ctrl+Q, then x", true, {{17, SHIFT_Ctrl}, {'x', 0}}, {"_Caret_Bottom_Line"}},
      {"Ctrl+Shift+Q, then x", true, {{17, SHIFT_Ctrl | SHIFT_Shift}, {'x', 0}}, {"_Caret_Bottom_Line_Select"}},
      {"Ctrl+Q, then Shift+E", true, {{17, SHIFT_Ctrl}, {'E', SHIFT_Shift}}, {"_Caret_Top_Line"}},
      {"Alt+Enter: the properties", true, {{13, SHIFT_Alt}}, {"pane 18"}},
      {"Shift+Alt+Enter: the next topic", true, {{13, SHIFT_Alt | SHIFT_Shift}}, {"pane 70"}},
      {"Ctrl+Enter: the next reference", false, {{13, SHIFT_Ctrl}}, {"pane 58"}},
      {"Up: a line up", true, {{294, 0}}, {"_Caret_Line_Up"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pane->Key_Translator = c.reading ? Create_Key_Translator() : New_Key_Translator();
    EXPECT_EQ(Press(c.keys), c.seen);
  }
}

// Ctrl+F runs "_Find_In_RW", a macro the main window adds at start. Without it the key is left
// unbound: the command value of an unknown macro would be editor command 1 (the caret to the
// line's start).
TEST_F(Pane_Keys, CtrlFIsBoundOnlyWhenItsMacroExists) {
  int32_t found = 0;
  auto ctrl_f = [&](TKey_Translator& t) {
    int32_t capacity = 1;
    return t.Lookup_Key('F', SHIFT_Ctrl, capacity, &found, 0);
  };
  EXPECT_EQ(Macro_Command("_Find_In_RW"), 0);
  EXPECT_EQ(ctrl_f(*Create_Key_Translator()), 0);
  Add_Macro("_Find_In_RW").Add_Step(-1, 181);
  EXPECT_EQ(ctrl_f(*Create_Key_Translator()), 1);
  EXPECT_EQ(found, -(251 | MACRO_COMMAND_FLAG));
  Forget_Added_Macros();
}

TEST_F(Pane_Keys, EnterWithAltIsBoundTwiceWithTwoClasses) {
  std::unique_ptr<TKey_Translator> t = New_Key_Translator();
  std::vector<int32_t> commands;
  for (int32_t i = 0; i < t->Count(); ++i) {
    const TKey_Translator::TDefinition& d = t->Definition(i);
    if (d.Keys == std::vector<uint16_t>{13} && d.Shifts == std::vector<uint8_t>{SHIFT_Alt})
      commands.push_back(d.Masks[0] * 1000 + d.Commands[0]);
  }
  EXPECT_EQ(commands, (std::vector<int32_t>{0 * 1000 - 18, 1 * 1000 - 70}));
}

// The commands a translator hands out for the keys, until it has none left.
std::vector<int32_t> Translate(TKey_Translator& t, const std::vector<Tkey>& keys) {
  std::vector<int32_t> commands;
  for (const Tkey& k : keys) {
    int32_t command = -1;
    display::TTranslation_State state = t.Translate(k.code, k.shift, command, 0);
    while (state == display::TRANSLATION_Command || state == display::TRANSLATION_More) {
      commands.push_back(command);
      state = t.Translate(0, k.shift, command, 0);
    }
  }
  return commands;
}

TEST_F(Pane_Keys, SpecialCharacterKeysTypeTheirCharacters) {
  const int32_t TYPE = display::COMMAND_Insert_Character;
  std::unique_ptr<TKey_Translator> reading = Create_Key_Translator();
  TKey_Translator own;
  display::Install_Default_Key_Bindings(own);
  const struct {
    const char* what;
    std::vector<Tkey> keys;
    int32_t character;
  } cases[] = {
      {"Ctrl+` a", {{'`', SHIFT_Ctrl}, {'a', 0}}, 224},
      {"Ctrl+` a with Ctrl held", {{'`', SHIFT_Ctrl}, {1, SHIFT_Ctrl}}, 224},
      {"Ctrl+` Shift+A", {{'`', SHIFT_Ctrl}, {'A', SHIFT_Shift}}, 192},
      {"Ctrl+' Shift+Z", {{'\'', SHIFT_Ctrl}, {'Z', SHIFT_Shift}}, 142},
      {"Ctrl+Shift+' e", {{'\'', SHIFT_Ctrl | SHIFT_Shift}, {'e', 0}}, 233},
      {"Ctrl+Shift+Space", {{' ', SHIFT_Ctrl | SHIFT_Shift}}, 160},
      {"Ctrl+Alt+C", {{'C', SHIFT_Ctrl | SHIFT_Alt}}, 169},
      {"Ctrl+/ o", {{'/', SHIFT_Ctrl}, {'o', 0}}, 248},
      {"Ctrl+Alt+^ s", {{'^', SHIFT_Ctrl | SHIFT_Alt}, {'s', 0}}, 154},
      {"Ctrl+& Shift+O", {{'&', SHIFT_Ctrl}, {'O', SHIFT_Shift}}, 140},
      {"Ctrl+: Space", {{':', SHIFT_Ctrl}, {' ', 0}}, 168},
      {"Ctrl+` \"", {{'`', SHIFT_Ctrl}, {'"', 0}}, 147},
      {"Ctrl+_", {{'_', SHIFT_Ctrl}}, 150},
      {"Ctrl with the keypad's minus", {{557, SHIFT_Ctrl}}, 151},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Translate(own, c.keys), (std::vector<int32_t>{TYPE, c.character}));
    EXPECT_EQ(Translate(*reading, c.keys), (std::vector<int32_t>{TYPE, c.character}));
  }
}

TEST_F(Pane_Keys, InstallingTheSpecialCharactersTwiceRaises) {
  TKey_Translator t;
  display::Install_Default_Key_Bindings(t);
  const int32_t count = t.Count();
  EXPECT_GT(count, 100);
  try {
    display::Install_Default_Key_Bindings(t);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Multiple definitions for same key sequence");
  }
  std::unique_ptr<TKey_Translator> reading = Create_Key_Translator();
  EXPECT_THROW(display::Install_Default_Key_Bindings(*reading), std::runtime_error);
}

}  // namespace

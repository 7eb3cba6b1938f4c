// The lists packed into one string, the texts of keys and the names of the toolkit's
// enumerations, as tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app_display/delimited_string.h"
#include "app_display/enumeration_texts.h"
#include "app_display/key_text.h"
#include "foundation/message_table.h"
#include "foundation/os_interface.h"
#include "platform/test_support.h"

using namespace display;

namespace {

// The packed text with "|" standing for the delimiter 255.
std::string packed(const std::string& text) {
  // Each bar is turned into the delimiter, so an expected text cannot hold a literal bar as data;
  // a text without bars, such as ",a,b", comes back as it was.
  std::string result = text;
  for (char& c : result)
    if (c == '|') c = '\xFF';
  return result;
}

}  // namespace

// In the packed form each item follows its own delimiter, so "|a|b" holds two items. Setting item
// 3 on an empty list fills the gap: "||||a" is four delimiters, items 0 to 2 empty and item 3 "a",
// hence a count of 4. Setting an empty item 3 there makes no gap and leaves "|".
TEST(DelimitedString, BuildsAndCountsItems) {
  struct Case {
    const char* what;
    std::function<void(TDelimited_String&)> steps;
    const char* text;  // "|" is the delimiter
    // The count equals the number of delimiters, except that a lone delimiter counts as 0. A list
    // of one empty item therefore cannot be told from an empty list, while "|a|" counts 2 because
    // its second item is empty.
    int32_t count;
  } cases[] = {
      {"a new list", [](TDelimited_String&) {}, "|", 0},
      {"an empty item on an empty list", [](TDelimited_String& d) { d.Add(""); }, "|", 0},
      {"one letter", [](TDelimited_String& d) { d.Add("a"); }, "|a", 1},
      {"one letter, then an empty item", [](TDelimited_String& d) { d.Add("a"); d.Add(""); }, "|a|", 2},
      {"two letters", [](TDelimited_String& d) { d.Add("a"); d.Add("b"); }, "|a|b", 2},
      {"item 3 set on an empty list", [](TDelimited_String& d) { d.Set_Item(3, "a"); }, "||||a", 4},
      {"an empty item 3 set on an empty list", [](TDelimited_String& d) { d.Set_Item(3, ""); }, "|", 0},
      {"item 1 replaced", [](TDelimited_String& d) { d.Add("a"); d.Add("b"); d.Set_Item(1, "xyz"); }, "|a|xyz", 2},
      {"the only item deleted", [](TDelimited_String& d) { d.Add("a"); d.Delete(0); }, "|", 0},
      {"the middle item deleted", [](TDelimited_String& d) { d.Add("a"); d.Add("b"); d.Add("c"); d.Delete(1); },
       "|a|c", 2},
      {"a delete past the end", [](TDelimited_String& d) { d.Add("a"); d.Delete(5); }, "|a", 1},
      {"the delimiter changed", [](TDelimited_String& d) { d.Add("a"); d.Add("b"); d.Set_Delimiter(","); }, ",a,b", 2},
      {"a packed text shorter than 2", [](TDelimited_String& d) { d.Text = ""; }, "", 0},
  };
  for (const Case& c : cases) {
    // A new list for each case keeps one case's items and delimiter out of the next.
    TDelimited_String list;
    c.steps(list);
    EXPECT_EQ(list.Text, packed(c.text)) << c.what;
    EXPECT_EQ(list.Item_Count(), c.count) << c.what;
  }

  // Reading an item that is not there gives an empty text instead of an exception, so the answer
  // alone does not tell a gap (item 0 after item 3 is set) from an index past the end. Only a
  // negative index throws, as the next test shows.
  TDelimited_String list;
  EXPECT_EQ(list.Get_Item(0), "");
  list.Set_Item(3, "a");
  EXPECT_EQ(list.Get_Item(0), "");
  EXPECT_EQ(list.Get_Item(3), "a");
  EXPECT_EQ(list.Get_Item(4), "");  // past the end
}

TEST(DelimitedString, RefusesWhatWouldBreakTheList) {
  TDelimited_String list;
  list.Add("one, two");
  list.Add("three");
  try {
    list.Set_Delimiter(",");
    // FAIL leaves the test at once; the loop below uses ADD_FAILURE so that the remaining calls
    // are still tried.
    FAIL() << "a delimiter that is in the data";
  } catch (const EDelimited_String& error) {
    EXPECT_STREQ(error.what(), "Delimiter duplicates existing data");
  }
  // The comma inside "one, two" would split that item in two, so the change is refused as a whole:
  // neither the delimiter nor the packed text may differ afterwards.
  EXPECT_EQ(list.Delimiter(), '\xFF');
  EXPECT_EQ(list.Text, packed("|one, two|three"));

  struct Case {
    // The calls capture the list by reference and all act on the same one, which lets a single
    // check after the loop cover them together. In the last case the literal is split because "b"
    // is a hex digit and would otherwise be read as part of the escape.
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { list.Set_Delimiter(";;"); }, "Delimiter length must be 1"},
      {[&] { list.Set_Delimiter(""); }, "Delimiter length must be 1"},
      {[&] { list.Get_Item(-1); }, "Delimited string subscript out of range: -1"},
      {[&] { list.Set_Item(-2, "x"); }, "Delimited string subscript out of range"},
      {[&] { list.Add("a\xFF" "b"); }, "Delimiter conflict on TDelimited_String.Add"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.message;
    } catch (const EDelimited_String& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  EXPECT_EQ(list.Text, packed("|one, two|three"));  // nothing refused changed it
}

// Only the stored item is put in upper case, not the text looked for, so a caller must pass upper
// case. "genesis" is not found although it is stored exactly so, while "GENESIS" gives 0; -1 means
// not found.
TEST(DelimitedString, IndexOfComparesTheItemInUpperCase) {
  TDelimited_String list;
  list.Add("genesis");
  list.Add("Exodus");
  list.Add("LEVITICUS");
  struct Case {
    const char* text;
    int32_t index;
  } cases[] = {{"GENESIS", 0}, {"genesis", -1}, {"EXODUS", 1}, {"Exodus", -1}, {"LEVITICUS", 2}, {"NUMBERS", -1}};
  for (const Case& c : cases) EXPECT_EQ(list.Index_Of(c.text), c.index) << c.text;
}

// The shift value is a sum of bits: 1 Shift, 2 Alt, 4 Ctrl. The prefixes stand in the order Shift,
// Ctrl, Alt whatever the bits' values, so 7 gives "Shift+Ctrl+Alt+". A key without a name gives an
// empty text alone but "unknown" after a prefix.
TEST(KeyText, NamesAndShiftPrefixes) {
  foundation::Load_Language_Texts("English");
  struct Case {
    // Character keys use their own code, named keys start from 256 and the numeric pad adds 512 to
    // the character: 554 is 512 + 42, the "*". F1 is 368, so 387 is 19 further on, F20.
    int32_t key, shift;
    const char* text;
  } cases[] = {
      {65, 5, "Shift+Ctrl+A"},
      {65, 7, "Shift+Ctrl+Alt+A"},
      {65, 2, "Alt+A"},
      {1000, 0, ""},
      {1000, 4, "Ctrl+unknown"},
      {9, 0, "Tab"},
      {13, 4, "Ctrl+Enter"},
      {27, 0, "Esc"},
      {32, 0, "Space"},
      {44, 0, "Comma"},
      {46, 1, "Shift+Period"},
      {61, 0, " ="},
      {33, 0, "!"},
      {127, 0, "\x7F"},
      {128, 0, ""},
      {264, 0, "Back"},
      {289, 0, "Pageup"},
      {293, 0, "Left"},
      {294, 0, "Up"},
      {295, 0, "Right"},
      {296, 0, "Down"},
      {302, 4, "Ctrl+Del"},
      {368, 0, "F1"},
      {387, 2, "Alt+F20"},
      {388, 0, ""},
      {400, 0, "NumLock"},
      {554, 0, "Numpad*"},
      {559, 0, "Numpad/"},
      {65535, 0, "LDrag"},
      {65526, 1, "Shift+LDblClk"},
      {65520, 0, "SB line up"},
      {65515, 0, "MButtonUp"},
      {65514, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Key_Text(c.key, c.shift), c.text) << c.key << " " << c.shift;
  // 256 + 65 is 321, and its low 8 bits are 65, the letter A; the shift bits work as in Key_Text.
  EXPECT_EQ(Key_Byte_Text(256 + 65, 4), "Ctrl+A");  // the low 8 bits
}

// The toolkit's key sequence of a key of the key table, as a menu shows it and the window takes
// it as a shortcut (in the toolkit's portable text).
TEST(KeyText, KeySequences) {
  // Both cases of a letter give the same sequence. A mouse code or an unnamed key gives an empty
  // sequence even with Ctrl, where Key_Text would answer "Ctrl+unknown".
  const struct {
    int32_t key, shift;
    const char* sequence;
  } cases[] = {
      {'B', 4, "Ctrl+B"},
      {'b', 4, "Ctrl+B"},
      {256 + 0xBB, 4, "Ctrl+="},  // the key of "=" and "+" without a character under Ctrl
      {256 + 0xBB, 5, "Ctrl+Shift+="},
      {'=', 4, "Ctrl+="},
      {512 + '+', 0, "Num++"},
      {512 + '-', 0, "Num+-"},
      {302, 1, "Shift+Del"},
      {293, 4, "Ctrl+Left"},
      {375, 0, "F8"},
      {27, 0, "Esc"},
      {13, 2, "Alt+Return"},
      {9, 4, "Ctrl+Tab"},
      {65529, 0, ""},  // the mouse
      {1000, 4, ""},
  };
  // The portable text does not vary with the platform or the interface language. It puts Ctrl
  // before Shift, the reverse of Key_Text.
  for (const auto& c : cases)
    EXPECT_EQ(Key_Sequence(c.key, c.shift).toString(QKeySequence::PortableText).toStdString(), c.sequence)
        << c.key << " " << c.shift;
}

TEST(KeyText, ComesFromTheMessageTableAndTheMainWindowsTexts) {
  platform::TempRoot root;
  // The directory has to exist first, since opening an output stream does not create it.
  std::filesystem::create_directories(root.native("program"));
  {
    // Lines 684, 685 and 718 of the language file.
    std::ofstream vlg(root.native("program/VLDR.VLG"));
    // Lines are counted from 0 and the others are left empty, so a text is found by its position
    // alone; 720 lines are enough to reach 718.
    for (int line = 0; line < 720; ++line)
      vlg << (line == 684 ? "Umschalt" : line == 685 ? "Strg" : line == 718 ? "unbekannt" : "") << "\n";
  }
  // The stream was closed at the end of its block, so the file is complete before it is loaded.
  // The program's file name is set before the load because the language file lies in the same
  // directory.
  foundation::Set_Program_File_Name(root.native("program/kavrel.exe"));
  foundation::Load_Language_Texts("Deutsch");
  EXPECT_EQ(Key_Text(65, 5), "Umschalt+Strg+A");
  EXPECT_EQ(Key_Text(1000, 4), "Strg+unbekannt");
  EXPECT_EQ(Key_Text(65, 2), "Alt+A");  // no line of its own

  Key_Text_Comma = "Komma";
  EXPECT_EQ(Key_Text(44, 0), "Komma");
  // This text is a global that Key_Text reads at each call; left changed, it would break the
  // "Comma" case of the names test if that ran later in the same process.
  Key_Text_Comma = "Comma";

  // The name is cleared before the reload, so that English is not loaded with the temporary
  // directory still set; the last check shows that the German texts are gone.
  foundation::Set_Program_File_Name("");
  foundation::Load_Language_Texts("English");
  EXPECT_EQ(Key_Text(65, 5), "Shift+Ctrl+A");
}

// Every byte other than a letter, digit, "_" or "$" in these cases becomes one underscore, with no
// merging: the blank and "#" give two. Different names can therefore end as the same identifier.
TEST(KeyText, IdentifierText) {
  EXPECT_EQ(Identifier_Text("Bible Pane #2"), "Bible_Pane__2");
  EXPECT_EQ(Identifier_Text("$x_9"), "$x_9");
  EXPECT_EQ(Identifier_Text("\xE9t\xE9"), "_t_");
  EXPECT_EQ(Identifier_Text(""), "");
}

// Sets list their names from the lowest bit up, in brackets, and skip a bit without a name. Single
// values out of range differ by function: "* unknown *", an empty text or, for cursors, the number
// itself. For alignment 128 + 1 the low 7 bits leave 1, alTop.
TEST(EnumerationTexts, ValuesAndSets) {
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {Alignment_Text(5), "alClient"},
      {Alignment_Text(128 + 1), "alTop"},  // the low 7 bits
      {Alignment_Text(6), ""},
      {Text_Alignment_Text(2), "taCenter"},
      {Text_Alignment_Text(3), "* unknown *"},
      {Anchors_Text(0), "[]"},
      {Anchors_Text(1 | 2), "[akTop,akLeft]"},
      {Anchors_Text(15), "[akTop,akLeft,akRight,akBottom]"},
      {Bidi_Mode_Text(3), "bdRightToLeftReadingOnly"},
      {Bidi_Mode_Text(-1), "* unknown *"},
      {Border_Icons_Text(1 | 4), "[biSystemMenu,biMaximize]"},
      {Form_Border_Style_Text(5), "bsSizeToolWin"},
      {Form_Border_Style_Text(6), "* unknown *"},
      {Border_Style_Text(1), "bsSingle"},
      {Border_Style_Text(2), "* unknown *"},
      {Default_Monitor_Text(3), "dmActiveForm"},
      {Component_State_Text(1 | 8 | 128), "[csLoading,csDestroying,csFixups]"},
      {Component_Style_Text(2), "[csCheckPropAvail]"},
      {Control_State_Text(1u << 6 | 1u << 7 | 1u << 8), "[csCreating,csCustomPaint]"},  // bit 7 is none
      {Control_State_Text(1u << 10), "[csDocking]"},
      {Control_Style_Text(1u << 3 | 1u << 4), "[csFramed,csClickEvents]"},
      {Control_Style_Text(1u << 16 | 1), "[csAcceptsControls,csMenuEvents]"},
      {Cursor_Text(0), "crDefault"},
      {Cursor_Text(-21), "crHandPoint"},
      {Cursor_Text(-5), "-5"},
      {Cursor_Text(7), "7"},
      {Dock_Orientation_Text(2), "doVertical"},
      {Drag_Kind_Text(1), "dkDock"},
      {Drag_Kind_Text(2), ""},
      {Drag_Mode_Text(1), "dmAutomatic"},
      {Form_Style_Text(3), "fsStayOnTop"},
      {Modal_Result_Text(8), "mrAll"},
      {Modal_Result_Text(9), "* unknown *"},
      {Bevel_Text(2), "bvRaised"},
      {Position_Text(5), "poDesktopCenter"},
      {Print_Scale_Text(2), "poPrintToFit"},
      {Tab_Orientation_Text(1), "tbVertical"},
      {Window_State_Text(2), "wsMaximized"},
      {Window_State_Text(3), "* unknown *"},
  };
  // The texts were already made when the table was built; a failure prints both of them, which has
  // to identify the case, as there is no label.
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

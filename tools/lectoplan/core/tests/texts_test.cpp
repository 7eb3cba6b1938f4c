/*
 * Checks where the program's texts come from: the built-in messages, a language file in the
 * program folder, and hint keys in the registry. Program_Folder points the process at a fresh
 * folder, then Load_Language chooses the language, and the text functions are asked afterwards.
 * The loaded language is shared by the whole process, so a folder has to be set up before
 * Load_Language and English is loaded again at the end of each test.
 */
#include <gtest/gtest.h>

#include "foundation/os_interface.h"
#include "lectoplan/generator.h"
#include "lectoplan/texts.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/test_support.h"

using namespace lectoplan;

namespace {

// A program folder of its own under a fresh LARKMOOR_ROOT, with an optional LPL.VLG.
class Program_Folder {
 public:
  // The flag write tells a missing language file from an empty one; by default no file is made.
  explicit Program_Folder(const std::string& language_file = "", bool write = false) {
    platform::create_directories(root_.native("prog"));
    foundation::Set_Program_File_Name(root_.native("prog/lectoplan"));
    if (write) platform::write_file_bytes(root_.native("prog/LPL.VLG"), language_file.data(), language_file.size());
  }
  // Loading English after the name is cleared keeps messages from this folder's language file out
  // of the next test.
  ~Program_Folder() {
    foundation::Set_Program_File_Name("");
    Load_Language("English");
  }

 private:
  platform::TempRoot root_;
};

}  // namespace

TEST(Texts, BuiltIn) {
  Program_Folder folder;
  Load_Language("English");
  struct Case {
    int32_t number;
    const char* text;
  } cases[] = {
      {1, " Avg."},
      {8, "    Next Drag and Drop the books or category of books from the \"Books To Choose From\" "
          "tree to the \"Books To Read\" list box.  You may also use the Add or Delete buttons to "
          "do the same operation."},
      {9, "    First choose a start and end date or the number of days you would like to read. "},
      {22, "Day "},
      {35, "This operation will erase the current Reading Plan! Do you wish to SAVE the current "
           "\"Reading Plan\" under a new name?"},
      {41, "Verse Per Day = "},
      {64, "Thr"},
      {86, "Page Numbers"},
      {0, ""},
      {87, ""},
  };
  // 0 and 87 lie just outside the messages and give an empty text, not an error; the loop below
  // shows that there is no gap between the first and the last.
  for (const Case& c : cases) EXPECT_EQ(Text(c.number), c.text) << c.number;
  for (int32_t n = kFirst_Message; n <= kLast_Message; ++n) EXPECT_FALSE(Built_In_Text(n).empty()) << n;
  // Messages 7 to 21 begin with four blanks.
  for (int32_t n = 7; n <= 21; ++n) {
    EXPECT_EQ(Built_In_Text(n).substr(0, 4), "    ") << n;
    EXPECT_NE(Built_In_Text(n)[4], ' ') << n;
  }
  // The sentence is put together from message 41, the number and message 1: "Verse Per Day = ",
  // "85" and " Avg.".
  EXPECT_EQ(Average_Text(85), "Verse Per Day = 85 Avg.");
}

// The language file: line n replaces message n, line 0 carries none, an empty line keeps the
// built-in text, "~~~" starts a new line; lines past the file keep theirs.
TEST(Texts, LanguageFile) {
  std::string file = "line 0 is not a message\r\n\r\nErste~~~Zeile\r\n";
  for (int32_t n = 3; n < 41; ++n) file += "\r\n";
  file += "Verse am Tag: \r\n";
  Program_Folder folder(file, true);
  Load_Language("Deutsch");
  EXPECT_EQ(Current_Language(), "DEUTSCH");
  EXPECT_EQ(Text(1), " Avg.");
  EXPECT_EQ(Text(2), "Erste\rZeile");
  EXPECT_EQ(Text(3), "Creating The Reading Plan:");
  EXPECT_EQ(Text(41), "Verse am Tag: ");
  EXPECT_EQ(Text(42), "Lectoplan");
  EXPECT_EQ(Average_Text(85), "Verse am Tag: 85 Avg.");
  EXPECT_EQ(Get_Text(2, "ignored"), "Erste\rZeile");
  EXPECT_EQ(Get_Text(50, "built in"), "built in");
}

TEST(Texts, LanguageNames) {
  Program_Folder folder;
  struct Case {
    const char* given;
    const char* language;
  } cases[] = {{"English", "ENGLISH"}, {"deutsch", "DEUTSCH"}, {"", "ENGLISH"},
               {"Hints\\Other", "ENGLISH"}};
  // A name is turned into capitals. An empty name falls back to English, as does one with a
  // backslash, which would add a level to the registry path of the hints.
  for (const Case& c : cases) {
    Load_Language(c.given);
    EXPECT_EQ(Current_Language(), c.language) << c.given;
  }
}

// A hint key in the registry beats the built-in text; the topic edit is asked twice and keeps
// the second answer.
TEST(Texts, Hints) {
  Program_Folder folder;
  Load_Language("English");
  const std::string base = "Software\\Larkmoor\\LPL\\Hints\\ENGLISH\\";
  using platform::Hive;
  EXPECT_EQ(Get_Hint("Plan List", "built in"), "built in");
  // The key for a hint ends in Enabled, below the hint's name. With false as the third argument,
  // Get_Hint does not return the text stored there.
  ASSERT_EQ(platform::reg_set_string(Hive::CurrentUser, base + "Plan List\\Enabled", "", "Doppelklick"), 0u);
  ASSERT_EQ(platform::reg_create_key(Hive::CurrentUser, base + "Button\\Add\\Enabled"), 0u);
  EXPECT_EQ(Get_Hint("Plan List", "built in"), "Doppelklick");
  EXPECT_EQ(Get_Hint("Plan List", "built in", false), "built in");
  EXPECT_EQ(Get_Hint("Button\\Add", "Add a Book"), "Add a Book");  // a key without a text

  std::map<THint_Control, std::string> hints = Control_Hints();
  EXPECT_EQ(hints.size(), 33u);
  EXPECT_EQ(hints[THint_Control::Plan_List], "Doppelklick");
  EXPECT_EQ(hints[THint_Control::Book_List], "The list of books\ryou will be reading\rin the order you want.");
  EXPECT_EQ(hints[THint_Control::Topic_Edit], "Enter a topic you are interested in");
  ASSERT_EQ(platform::reg_set_string(Hive::CurrentUser, base + "Topic\\Enabled", "", "first"), 0u);
  // A text under "Topic" alone does not show, because the second question, for "Topic box", still
  // ends in the built-in text. Once that key has a text, it wins.
  EXPECT_EQ(Control_Hints()[THint_Control::Topic_Edit], "Enter a topic you are interested in");
  ASSERT_EQ(platform::reg_set_string(Hive::CurrentUser, base + "Topic box\\Enabled", "", "second"), 0u);
  EXPECT_EQ(Control_Hints()[THint_Control::Topic_Edit], "second");

  // Another language reads its own keys.
  Load_Language("Deutsch");
  // The text set above lies under ENGLISH, so it is not found for DEUTSCH.
  EXPECT_EQ(Get_Hint("Plan List", "built in"), "built in");
}

// The speller through the library's exports.
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "lmspell/speller.h"
#include "platform/errors.h"
#include "platform/test_support.h"

namespace {

struct Speller_Deleter {
  void operator()(TSpell_Checker* s) const { Delete_Speller(s); }
};
using Speller = std::unique_ptr<TSpell_Checker, Speller_Deleter>;

Speller Make_Speller() {
  Speller s(Create_Speller());
  EXPECT_NE(s, nullptr);
  return s;
}

std::string File_Text(const std::string& path) {
  std::vector<uint8_t> b = platform::read_file_bytes(path);
  return std::string(b.begin(), b.end());
}

// A speller with one named list holding the words the tables below rely on.
Speller Speller_With_Words() {
  Speller s = Make_Speller();
  EXPECT_EQ(s->Add_Dictionary("Bible words"), 0);
  EXPECT_TRUE(s->Set_Dictionary_Text(
      "bible words",
      "\r\nAB\r\nCD\r\nDON'T\r\nGOOD\r\nIS\r\nLORD\r\nPAUL\r\nST\r\nTHE\r\n"));
  return s;
}

TEST(lmspell, exports_only_the_factory_and_the_version) {
  const std::set<std::string> names =
      platform::defined_dynamic_symbols(platform::build_dir() + "/lib/liblmspell.so");
  EXPECT_EQ(names, (std::set<std::string>{"Create_Speller", "Delete_Speller", "Version"}));
  EXPECT_EQ(Version(), 0);
}

TEST(lmspell, starts_with_the_standard_delimiters_and_no_options) {
  Speller s = Make_Speller();
  EXPECT_STREQ(s->Get_Delimiters(), " .,;:!?()\"\t\r\n\f");
  EXPECT_EQ(s->Get_Options(), 0);
  EXPECT_STREQ(s->Get_Main_Dictionary(), "");
  EXPECT_EQ(s->Last_Result_Kind(), 0);
  s->Set_Options(5);
  EXPECT_EQ(s->Get_Options(), 5);
  s->Set_Delimiters("-");
  EXPECT_STREQ(s->Get_Delimiters(), "-");
}

TEST(lmspell, word_test_table) {
  struct Case {
    int32_t options;
    const char* word;
    bool accepted;
  } cases[] = {
      {0, "A", true},          // one character
      {0, "7", true},
      {0, "1999", true},       // numbers and ranges of them, whatever the lists hold
      {0, "12-15", true},
      {0, "-", true},
      {0, "", true},
      {0, "LORD", true},
      {0, "Lord", true},       // looked up upper-cased
      {0, "LORDS", false},
      {0, "DON'T", true},      // the apostrophe belongs to the word
      {0, "AB&CD", true},      // each part around the ampersand is known
      {0, "AB_CD", true},
      {0, "AB&XY", false},
      {0, "XY&CD", false},
      {0, "AB&", false},       // the empty rest is in no list
      {0, "A&CD", true},       // a part of one character is not tested
      {0, "CAF\xC9", false},   // an accented letter cuts the word; CAF is unknown
      {0, "XYZZY", false},
      {SPELL_ACCEPT_UPPER_CASE, "XYZZY", true},
      {SPELL_ACCEPT_UPPER_CASE, "Xyzzy", false},
      {0, "ABC1", false},
      {SPELL_ACCEPT_DIGITS, "ABC1", true},
      {SPELL_ACCEPT_NON_ALPHABET, "XY&ZW", true},
      {SPELL_ACCEPT_NON_ALPHABET, "XYZW", false},
  };
  Speller s = Speller_With_Words();
  for (const Case& c : cases) {
    s->Set_Options(c.options);
    EXPECT_EQ(s->Check_Word(c.word), c.accepted) << c.word << " options " << c.options;
  }
  s->Set_Options(0);
  Speller empty = Make_Speller();
  for (const char* w : {"A", "7", "1999", "12-15", "-", ""}) EXPECT_TRUE(empty->Check_Word(w)) << w;
}

TEST(lmspell, text_check_table) {
  struct Case {
    const char* text;
    int32_t start;
    int32_t position;
    int32_t kind;
  } cases[] = {
      // Each word is tried with the one before it as a pair (the blank cuts the pair for the
      // word test, so a pair passes when both of its words do: result kind 2).
      {"ST.PAUL", 1, 0, 2},              // two words
      {"XQ.PAUL", 1, 1, -1},
      {"THE LORD IS GOOD", 1, 0, 2},
      {"THE LORDX IS GOOD", 1, 5, -1},
      {"GOOD, QWRTY. THE", 1, 7, -1},
      {"THE QWRTY", 1, 0, 1},            // a word no delimiter ends is not tested after a good one
      {"QWRTY", 1, 1, -1},
      {"  QWRTY", 1, 3, -1},             // a lone word is reported where it stands
      {"QWRTY THE", 7, 0, 1},
      {"QWRTY THE", 0, 1, -1},           // a start below 1 counts as 1
      {"THE", 10, 0, 1},                 // a start beyond the end checks nothing
      {"", 1, 0, 1},
  };
  for (const Case& c : cases) {
    Speller s = Speller_With_Words();
    EXPECT_EQ(s->Check_Text(c.text, c.start), c.position) << c.text;
    if (c.kind >= 0) {
      EXPECT_EQ(s->Last_Result_Kind(), c.kind) << c.text;
    }
  }
  Speller s = Speller_With_Words();
  s->Set_Delimiters("-");
  EXPECT_EQ(s->Check_Text("ST PAUL", 1), 0);   // no longer split at the blank: one word
  EXPECT_EQ(s->Last_Result_Kind(), 1);
  EXPECT_EQ(s->Check_Text("XQ-PAUL", 1), 1);
}

TEST(lmspell, main_list_grows_for_the_spellers_life) {
  Speller s = Make_Speller();
  EXPECT_FALSE(s->Check_Word("ZORB"));
  EXPECT_TRUE(s->Add_Word("ZORB"));
  EXPECT_FALSE(s->Add_Word("ZORB"));
  EXPECT_TRUE(s->Add_Word("AARDVARK"));
  EXPECT_STREQ(s->Get_Main_Dictionary(), "\r\nAARDVARK\r\nZORB\r\n");
  EXPECT_TRUE(s->In_Main_Dictionary("ZORB"));
  EXPECT_FALSE(s->In_Main_Dictionary("zorb"));  // exactly as given
  EXPECT_TRUE(s->Check_Word("zorb"));
  EXPECT_TRUE(s->In_Text("\r\nA\r\nB\r\n", "B"));
  EXPECT_FALSE(s->In_Text("\r\nA\r\nB\r\n", "C"));
}

TEST(lmspell, named_lists_and_unknown_names) {
  platform::TempRoot root;
  Speller s = Speller_With_Words();
  EXPECT_EQ(s->Add_Dictionary("BIBLE WORDS"), -1);  // names compare without case
  EXPECT_EQ(s->Add_Dictionary("Custom"), 1);
  EXPECT_EQ(s->Save_Dictionary("Nowhere", root.native("x.dic").c_str()), -1);
  platform::write_file_bytes(root.native("x.dic"), "AB\r\n", 4);
  EXPECT_EQ(s->Load_Dictionary("Nowhere", root.native("x.dic").c_str()), -1);
  EXPECT_EQ(s->Load_Dictionary("Custom", root.native("missing.dic").c_str()),
            int32_t(platform::ERR_FILE_NOT_FOUND));
  EXPECT_FALSE(s->Add_Word_To("Nowhere", "X"));
  EXPECT_FALSE(s->Set_Dictionary_Text("Nowhere", "\r\nX\r\n"));
  EXPECT_FALSE(s->Remove_Dictionary("Nowhere"));
  EXPECT_TRUE(s->Check_Word("LORD"));
  EXPECT_TRUE(s->Remove_Dictionary("Bible Words"));
  EXPECT_FALSE(s->Check_Word("LORD"));
  EXPECT_EQ(s->Add_Dictionary("Bible words"), 1);  // after Custom, which is now index 0
}

TEST(lmspell, adding_and_saving_writes_the_word_and_cr_lf_and_reloads) {
  platform::TempRoot root;
  ASSERT_TRUE(std::filesystem::create_directories(root.native("c/dict")));
  const char* file = "C:\\DICT\\CUSTOM.DIC";  // a Windows name, mapped under the root
  {
    Speller s = Make_Speller();
    ASSERT_EQ(s->Add_Dictionary(file), 0);
    EXPECT_TRUE(s->Add_Word_To(file, "LORD"));
    EXPECT_FALSE(s->Add_Word_To(file, "LORD"));
    EXPECT_EQ(s->Save_Dictionary(file, file), 0);
  }
  EXPECT_EQ(File_Text(root.native("c/dict/CUSTOM.DIC")), "LORD\r\n");
  Speller s = Make_Speller();
  ASSERT_EQ(s->Add_Dictionary("custom"), 0);
  EXPECT_EQ(s->Load_Dictionary("custom", file), 0);
  EXPECT_TRUE(s->Check_Word("lord"));
  EXPECT_TRUE(s->Add_Word_To("custom", "GOD"));
  EXPECT_EQ(s->Save_Dictionary("custom", root.native("again.dic").c_str()), 0);
  EXPECT_EQ(File_Text(root.native("again.dic")), "GOD\r\nLORD\r\n");
  // A list never filled saves as an empty file.
  EXPECT_EQ(s->Add_Dictionary("empty"), 1);
  EXPECT_EQ(s->Save_Dictionary("empty", root.native("empty.dic").c_str()), 0);
  EXPECT_EQ(File_Text(root.native("empty.dic")), "");
  // A folder that does not exist gives the system's error.
  EXPECT_EQ(s->Save_Dictionary("custom", root.native("no/such/dir/x.dic").c_str()),
            int32_t(platform::ERR_PATH_NOT_FOUND));
}

TEST(lmspell, loads_files_without_a_final_line_break_and_empty_files) {
  platform::TempRoot root;
  platform::write_file_bytes(root.native("open.dic"), "AB\r\nCD", 6);
  platform::write_file_bytes(root.native("empty.dic"), "", 0);
  Speller s = Make_Speller();
  ASSERT_EQ(s->Add_Dictionary("open"), 0);
  ASSERT_EQ(s->Add_Dictionary("empty"), 1);
  EXPECT_EQ(s->Load_Dictionary("open", root.native("open.dic").c_str()), 0);
  EXPECT_EQ(s->Load_Dictionary("empty", root.native("empty.dic").c_str()), 0);
  EXPECT_TRUE(s->Check_Word("CD"));
  EXPECT_TRUE(s->Check_Word("AB"));
  EXPECT_FALSE(s->Check_Word("EF"));
  EXPECT_EQ(s->Save_Dictionary("open", root.native("out.dic").c_str()), 0);
  EXPECT_EQ(File_Text(root.native("out.dic")), "AB\r\nCD\r\n");
  EXPECT_TRUE(s->Remove_Dictionary("open"));
  EXPECT_FALSE(s->Check_Word("AB"));  // the empty list finds nothing
}

// The shipped dictionary, made from Debian's American English word list at build time.
TEST(lmspell, shipped_english_dictionary_of_100000_words) {
  const std::string file = platform::build_dir() + "/bin/ENGLISH.DIC";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) {
    ASSERT_TRUE(!line.empty() && line.back() == '\r') << line;
    line.pop_back();
    words.push_back(line);
  }
  ASSERT_GE(words.size(), 100000u);
  Speller s = Make_Speller();
  ASSERT_EQ(s->Add_Dictionary("ENGLISH.DIC"), 0);
  ASSERT_EQ(s->Load_Dictionary("ENGLISH.DIC", file.c_str()), 0);
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) {
      ASSERT_LT(words[i - 1], words[i]);  // sorted by byte, no duplicates
    }
    ASSERT_TRUE(s->Check_Word(words[i].c_str())) << words[i];
  }
  for (const char* w : {"beginning", "created", "heaven", "earth", "don't", "Genesis"})
    EXPECT_TRUE(s->Check_Word(w)) << w;
  for (const char* w : {"beginnning", "creeated", "heavn", "qwrty"}) EXPECT_FALSE(s->Check_Word(w)) << w;
  EXPECT_EQ(s->Check_Text("In the beginning God created the heaven and the earth.", 1), 0);
  EXPECT_EQ(s->Check_Text("In the beginning God creeated the heaven and the earth.", 1), 22);
}

}  // namespace

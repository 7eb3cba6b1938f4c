#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "installation.h"
#include "platform/cp1252.h"

using namespace foundation;
using foundation_test::Installation;

namespace {

struct Accessor_Entry {
  int32_t number;
  const char* name;
  std::string (*accessor)();
};
const Accessor_Entry kAccessors[] = {
#include "message_accessor_list.inc"
};

// The English texts as the readable source gives them, by accessor name, in Windows-1252.
std::map<std::string, std::string> source_defaults() {
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : "..") + "/data/messages/messages_en.txt",
                   std::ios::binary);
  EXPECT_TRUE(in.good());
  std::map<std::string, std::string> texts;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    std::string name = line.substr(t1 + 1, t2 - t1 - 1);
    if (name[0] == '!') name.erase(0, 1);
    std::string text;
    for (size_t i = t2 + 1; i < line.size(); ++i) {
      if (line[i] != '\\') {
        text += line[i];
        continue;
      }
      char e = line[++i];
      text += e == 'r' ? '\r' : e == 't' ? '\t' : e;
    }
    text = platform::utf8_to_cp1252(text);
    texts[name] = text;
  }
  return texts;
}

}  // namespace

TEST(MessageTable, EveryAccessorReturnsItsDefault) {
  Installation installation;  // no VLDR.VLG in its program folder
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_TRUE(Language_Texts().empty());
  const std::map<std::string, std::string> expected = source_defaults();
  ASSERT_EQ(std::size(kAccessors), 1369u);
  ASSERT_EQ(expected.size(), std::size(kAccessors));
  std::set<int32_t> empty_defaults;
  for (const Accessor_Entry& a : kAccessors) {
    auto it = expected.find(a.name);
    ASSERT_NE(it, expected.end()) << a.name;
    EXPECT_EQ(a.accessor(), it->second) << a.name;
    if (it->second.empty()) empty_defaults.insert(a.number);
  }
  // The nouns of kinds that have none, and the blank engine error name.
  EXPECT_EQ(empty_defaults,
            (std::set<int32_t>{9,    1008, 1010, 1011, 1012, 1013, 1014, 1017, 1019, 1020,
                               1025, 1027, 1028, 1029, 1030, 1031, 1034, 1036, 1037, 1070,
                               1076, 1078, 1079, 1080, 1081, 1082, 1085, 1086, 1087, 1153,
                               1154, 1321, 1322, 1323, 1324, 1325, 1326, 1330, 1331, 1332}));
  // Texts the program's other parts quote.
  EXPECT_EQ(Msg_Ignore_Words_With_Numbers_1298(), "Ignore words with numbers");
  EXPECT_EQ(Msg_Characters_No_Spaces_1285(), "Characters (no spaces)");
  EXPECT_EQ(Msg_Loading_Reference_Work_367(), "Loading reference work $1");
  EXPECT_EQ(Msg_No_Matches_In_For_368(), "No matches in $1 for \"$2\"");
  EXPECT_EQ(Msg_Copyright_All_Rights_Reserved_260(), "Copyright \xA9 $1 $2.  All rights reserved.");
  EXPECT_EQ(Msg_Warning_There_Were_Damaged_Notes_535(),
            "Warning: There were $1 damaged notes in this file.\rThey were removed.");
  EXPECT_EQ(Msg_Unknown_12(), "*** Unknown ***");
  EXPECT_EQ(Msg_Stop_1410(), "Stop");
  EXPECT_EQ(Msg_Skip_Ahead_1412(), "Skip ahead");
  EXPECT_EQ(Exception_File_Name(), platform::windows_dir() + "/VLDREXCP.TXT");
}

// The language file replaces lines one by one; what it leaves empty or out keeps its default.
TEST(MessageTable, LanguageFileReplacesLines) {
  Installation installation;
  std::string vlg = "Veldaro: French\r\n";                    // 0: never shown
  vlg += "\r\n";                                              // 1: empty, keeps the default
  vlg += "Chargement de la DLL\r\n";                          // 2 (Kavrel.DLL is corrupt)
  vlg += "Chargement de la DLL\n";                            // 3: a line feed alone ends it too
  vlg += "   \r\n";                                           // 4: blanks replace the default
  vlg += "Invalid data ~~~ check the file\r\n";               // 5: one carriage return
  vlg += "~~~\r\n";                                           // 6: one carriage return
  vlg += "~~~~\r\n";                                          // 7: a carriage return and "~"
  vlg += "a\rb\r\n";                                          // 8: a lone carriage return stays
  vlg += "\t\r\n";                                            // 9: an empty default replaced
  for (int n = 10; n < 367; ++n) vlg += "\r\n";
  vlg += "Chargement de l'ouvrage $1";                        // 367: the last line, no line end
  installation.program_file("VLDR.VLG", vlg);
  ASSERT_TRUE(Program_Units_Start());

  EXPECT_EQ(Language_Texts().size(), 368u);
  EXPECT_EQ(Language_Texts()[0], "Veldaro: French");
  struct Case {
    std::string (*accessor)();
    std::string text;
  } cases[] = {
      {Msg_Kavrel_DLL_Load_Failure_1, "Kavrel.DLL load failure: $1"},
      {Msg_Kavrel_DLL_Is_Corrupt_2, "Chargement de la DLL"},
      {Msg_Loading_DLL_3, "Chargement de la DLL"},
      {Msg_Out_Of_Bounds_4, "   "},
      {Msg_Invalid_Data_5, "Invalid data \r check the file"},
      {Msg_Fatal_6, "\r"},
      {Msg_Uninitialized_Data_7, "\r~"},
      {Msg_I_O_8, "a\rb"},
      {Msg_9, "\t"},
      {Msg_Invalid_Operation_10, "Invalid operation"},
      {Msg_Loading_Reference_Work_367, "Chargement de l'ouvrage $1"},
      {Msg_No_Matches_In_For_368, "No matches in $1 for \"$2\""},  // beyond the last line
      {Msg_1248, "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.accessor(), c.text) << c.text;
  EXPECT_EQ(Get_Text(0, "zero"), "Veldaro: French");
  EXPECT_EQ(Get_Text(-1, "negative"), "negative");
  EXPECT_EQ(Get_Text(1000000, "far"), "far");
}

// Stop and Skip ahead, once sharing message 1410, read lines of their own from a language file.
TEST(MessageTable, MusicCommandsReadTheirOwnLines) {
  Installation installation;
  std::string vlg;
  for (int n = 0; n < 1410; ++n) vlg += "\n";
  vlg += "Halt\nZuruck\nVorwarts\n";
  installation.program_file("VLDR.VLG", vlg);
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_EQ(Msg_Stop_1410(), "Halt");
  EXPECT_EQ(Msg_Skip_Back_1411(), "Zuruck");
  EXPECT_EQ(Msg_Skip_Ahead_1412(), "Vorwarts");
}

// The language option names the language; the file is VLDR.VLG whatever the language.
TEST(MessageTable, LanguageOptionSetsTheCurrentLanguage) {
  struct Case {
    const char* arguments;
    const char* language;
    const char* rest;
  } cases[] = {
      {"/LANGUAGE=French work.ksr", "FRENCH", " work.ksr"},
      {"/L:deutsch", "DEUTSCH", ""},
      {"", "ENGLISH", ""},
      {"/LANGUAGE=", "ENGLISH", ""},
      // A language becomes part of settings paths ("Hints\FRENCH\..."): no separators or dots.
      {"/LANGUAGE=..\\..\\x", "ENGLISH", ""},
      {"/LANGUAGE=..", "ENGLISH", ""},
  };
  for (const Case& c : cases) {
    Installation installation;
    std::string vlg = "\n\nTexte fran\xE7" "ais\n";
    installation.program_file("VLDR.VLG", vlg);
    installation.command_line(c.arguments);
    ASSERT_TRUE(Program_Units_Start()) << c.arguments;
    EXPECT_EQ(Current_Language, c.language) << c.arguments;
    EXPECT_EQ(Argument_Text, c.rest) << c.arguments;
    EXPECT_EQ(Msg_Kavrel_DLL_Is_Corrupt_2(), "Texte fran\xE7" "ais") << c.arguments;
  }
  // A macro that sets the language reads the same file again.
  Installation installation;
  ASSERT_TRUE(Program_Units_Start());
  installation.program_file("VLDR.VLG", "\n\nNeu\n");
  EXPECT_EQ(Msg_Kavrel_DLL_Is_Corrupt_2(), "Kavrel.DLL is corrupt");
  Load_Language_Texts("Deutsch");
  EXPECT_EQ(Current_Language, "DEUTSCH");
  EXPECT_EQ(Msg_Kavrel_DLL_Is_Corrupt_2(), "Neu");
}

TEST(MessageTable, SubstituteFillsOneMarkerAtATime) {
  struct Case {
    const char* text;
    const char* marker;
    const char* value;
    const char* result;
  } cases[] = {
      {"Level $1", "$1", "3", "Level 3"},
      {"no marker", "$1", "3", "no marker"},
      {"$1$1", "$1", "x", "$1x"},            // of two in a row the second is replaced
      {"$1$1$1", "$1", "x", "$1$1x"},
      {"$1 and $1", "$1", "x", "x and $1"},  // only the first
      {"a $1$1 b $1", "$1", "x", "a $1x b $1"},
      {"$2 only", "$1", "x", "$2 only"},
      {"", "$1", "x", ""},
      {"$1", "", "x", "$1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Substitute(c.text, c.marker, c.value), c.result) << c.text;

  EXPECT_EQ(Substitute_1("Level $1", "3"), "Level 3");
  EXPECT_EQ(Substitute_2("$2 and $1", "a", "b"), "b and a");
  EXPECT_EQ(Substitute_3("$3 articles in $1 for $2", "KJV", "love", "12"),
            "12 articles in KJV for love");
  // A value that holds a later marker is filled in turn.
  EXPECT_EQ(Substitute_2("$1", "[$2]", "b"), "[b]");
  EXPECT_EQ(Substitute_4("$4$3$2$1", "1", "2", "3", "4"), "4321");
  // Message 1258 names its file twice: the caller substitutes until no marker is left.
  std::string text = Msg_Unable_To_Create_The_File_1258();
  while (text.find("$1") != std::string::npos || text.find("$2") != std::string::npos)
    text = Substitute_2(text, "C:\\X.DAT", "Access denied");
  EXPECT_EQ(text.rfind("Unable to create the file C:\\X.DAT.\rAccess denied\r", 0), 0u);
  EXPECT_NE(text.find("2) Delete or remove file C:\\X.DAT"), std::string::npos);
}

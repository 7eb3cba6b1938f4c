#include <gtest/gtest.h>

#include <string>

#include "foundation/options.h"
#include "foundation/os_interface.h"
#include "platform/files.h"
#include "platform/test_support.h"

using namespace foundation;

TEST(Options, GetOptionCases) {
  struct Case {
    const char* names;
    const char* negated;
    const char* arguments;
    int32_t result;
    const char* value;
    const char* rest;
  } cases[] = {
      // Abbreviations down to the form before "|", values after ":" or "=".
      {"US|ERNAME", "", "/US:'Ann Lee' x.ksr", 1, "Ann Lee", " x.ksr"},
      {"US|ERNAME", "", "x.ksr /username=ann", 1, "ann", "x.ksr "},
      {"US|ERNAME", "", "/USERNAMEX=1", 0, "", "/USERNAMEX=1"},
      {"US|ERNAME", "", "/U=1", 0, "", "/U=1"},
      {"US|ERNAME", "", "/use=Bob", 1, "Bob", ""},
      // Switches and negated switches.
      {"SI|LENT", "NOSI|LENT", "/SIL", 1, "", ""},
      {"SI|LENT", "NOSI|LENT", "/NOSI", 2, "", ""},
      {"SI|LENT", "NOSI|LENT", "/S", 0, "", "/S"},
      {"SI|LENT", "NOSI|LENT", "/SILENTLY", 0, "", "/SILENTLY"},
      {"SI|LENT", "NOSI|LENT", "a /silent b", 1, "", "a  b"},
      {"SI|LENT", "NOSI|LENT", "-SILENT", 0, "", "-SILENT"},
      {"SI|LENT", "NOSI|LENT", "/SILENT /NOSILENT", 2, "", " "},
      // Values end at "/", a blank or a tab; quoted values keep blanks and slashes.
      {"P|ATH", "", "/P:C:/X", 1, "C:", "/X"},
      {"P|ATH", "", "/PATH=c:\\Dir\\Sub\tnext", 1, "c:\\Dir\\Sub", "\tnext"},
      {"P|ATH", "", "/P:\"C:\\My Dir/x\" tail", 1, "C:\\My Dir/x", " tail"},
      {"P|ATH", "", "/P:'open to the end", 1, "open to the end", ""},
      // Options inside quotes are not seen.
      {"P|ATH", "", "\"/P:x\" y", 0, "", "\"/P:x\" y"},
      {"P|ATH", "", "y '/P:x' /P:z", 1, "z", "y '/P:x' "},
      {"P|ATH", "", "y \"unclosed /P:x", 0, "", "y \"unclosed /P:x"},
      // Given twice: both removed, the last value wins; a bare second one clears the value.
      {"L|ANGUAGE", "", "/L:de x /LANG=fr", 1, "fr", " x "},
      {"L|ANGUAGE", "", "/L:de /L", 1, "", " "},
      // A "|" in the first place is part of the name.
      {"|X", "", "/|X", 1, "", ""},
      // Options without "|" must be given in full.
      {"CALLBACK", "NOCALLBACK", "/CALLBACK=17", 1, "17", ""},
      {"CALLBACK", "NOCALLBACK", "/CALL=17", 0, "", "/CALL=17"},
      {"CALLBACK_|HINT", "NOCALLBACK_|HINT", "/NOCALLBACK_", 2, "", ""},
      // The first of equal positions wins in the order name 1, negated 1, name 2 ...
      {"AB", "A|BC", "/AB", 1, "", ""},
  };
  for (const Case& c : cases) {
    std::string arguments = c.arguments;
    std::string value = "stale";
    EXPECT_EQ(Get_Option(c.names, c.negated, arguments, value), c.result) << c.arguments;
    EXPECT_EQ(value, c.value) << c.arguments;
    EXPECT_EQ(arguments, c.rest) << c.arguments;
  }
}

TEST(Options, SeventeenthNameIsIgnored) {
  const std::string names = "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q";  // Q is the seventeenth
  std::string arguments = "/P /Q";
  std::string value;
  EXPECT_EQ(Get_Option(names, "", arguments, value), 1);
  EXPECT_EQ(arguments, " /Q");
  arguments = "/Q";
  EXPECT_EQ(Get_Option("", names, arguments, value), 0);
  EXPECT_EQ(arguments, "/Q");
}

TEST(Options, LongArgumentTextsKeepTheirTail) {
  std::string arguments = std::string(300, 'a') + " /P:end";
  std::string value;
  EXPECT_EQ(Get_Option("P|ATH", "", arguments, value), 1);
  EXPECT_EQ(value, "end");
  EXPECT_EQ(arguments, std::string(300, 'a') + " ");
}

TEST(Options, SplitFirstWord) {
  struct Case {
    const char* delimiter;
    const char* text;
    const char* first;
    const char* rest;
  } cases[] = {
      {" ", "prog.exe /S x", "prog.exe", "/S x"},
      {"", "prog.exe /S x", "prog.exe", "/S x"},
      {" ", "\"C:\\Program Files\\k.exe\" a b", "\"C:\\Program Files\\k.exe\"", "a b"},
      {" ", "'a b' c", "'a b'", "c"},
      {" ", "single", "single", ""},
      {";,", "a;b,c", "a", "b,c"},
      {" ", "\"unclosed quote", "\"unclosed quote", ""},
      {" ", "", "", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text, first;
    Split_First_Word(c.delimiter, text, first);
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(Options, ProgramArgumentsDropTheProgramPath) {
  const std::string real = Process_Command_Line();
  EXPECT_NE(real.find("foundation_tests"), std::string::npos);
  EXPECT_EQ(Program_Arguments().find("foundation_tests"), std::string::npos);

  Set_Process_Command_Line("\"C:\\Program Files\\Veldaro\\kavrel.exe\" /SILENT x.ksr");
  EXPECT_EQ(Program_Arguments(), "/SILENT x.ksr");
  std::string text;
  OS_Interface().Command_Line(text);
  EXPECT_EQ(text, "/SILENT x.ksr");
  Set_Process_Command_Line(real);
}

// A POSIX path named on the command line is quoted when it names an existing file, so that the
// options read at start-up never take its slashes for options and leave it whole for the work
// named on the command line.
TEST(Options, CommandLineTextQuotesExistingPosixPaths) {
  platform::TempRoot root;
  const std::string work = root.native("SILENT/PSALMS.KSR");
  platform::create_directories(root.native("SILENT"));
  platform::write_file_bytes(work, "x", 1);
  struct Case {
    std::vector<std::string> words;
    std::string text;
  } cases[] = {
      {{"/SILENT", "kjv.ksr"}, "/SILENT kjv.ksr"},
      {{work}, "\"" + work + "\""},
      {{root.native("SILENT/missing.ksr")}, root.native("SILENT/missing.ksr")},
      {{root.native("SILENT")}, root.native("SILENT")},
      {{"My Work.ksr", ""}, "\"My Work.ksr\" \"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Command_Line_Text(c.words), c.text) << c.text;

  std::string arguments = Command_Line_Text({"/US:ann", work});
  std::string value;
  EXPECT_EQ(Get_Option("SI|LENT", "NOSI|LENT", arguments, value), OPTION_NOT_GIVEN);
  EXPECT_EQ(Get_Option("US|ERNAME", "", arguments, value), OPTION_GIVEN);
  EXPECT_EQ(arguments, " \"" + work + "\"");
}

// The work named on the command line: where its name ends and what stays for later options.
// (What the engine's start makes of the name is shown through bridge_probe.)
#include <gtest/gtest.h>

#include <string>

#include "app_core/command_line_work.h"

TEST(CommandLineWork, TheNameEndsAtTheFirstSlashOutsideQuotes) {
  struct Case {
    const char* arguments;
    const char* name;
    const char* rest;
  } cases[] = {
      {"MYWORK.KAR", "MYWORK.KAR", ""},
      {"  kjv.ksr  /CLASSIC", "kjv.ksr", "/CLASSIC"},
      {"\"C:\\My Works\\A.KSR\" /X:1", "C:\\My Works\\A.KSR", "/X:1"},
      {" \"/home/ann/works/Psalms.KSR\" ", "/home/ann/works/Psalms.KSR", ""},
      {"\"/home/ann/a.ksr\"/CLASSIC", "/home/ann/a.ksr", "/CLASSIC"},
      {"/CLASSIC", "", "/CLASSIC"},
      {"\"\"", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string name = "?", rest = "?";
    app_core::Split_Command_Line_Work(c.arguments, name, rest);
    EXPECT_EQ(name, c.name) << c.arguments;
    EXPECT_EQ(rest, c.rest) << c.arguments;
  }
}

TEST(CommandLineWork, TheFirstWorksFolderEndsInASeparator) {
  EXPECT_EQ(app_core::First_Work_Folder("C:\\Larkmoor\\Works;D:\\More"), "C:\\Larkmoor\\Works\\");
  EXPECT_EQ(app_core::First_Work_Folder("C:\\Works\\"), "C:\\Works\\");
  EXPECT_EQ(app_core::First_Work_Folder("/srv/works/"), "/srv/works/");
  EXPECT_EQ(app_core::First_Work_Folder(";D:\\More"), "\\");
}

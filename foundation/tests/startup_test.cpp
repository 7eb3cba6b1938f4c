#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "installation.h"
#include "platform/process.h"

using namespace foundation;
using foundation_test::Installation;

namespace {

// Installs the maker's log-in program in C:\Larkmoor\Common and names that folder in the
// store: a script that writes the words it was started with to login-args.txt.
std::string install_login(const Installation& installation) {
  const std::string folder = installation.root().native("c/Larkmoor/Common");
  platform::create_directories(folder);
  const std::string record = installation.root().native("login-args.txt");
  const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record +
                             ".tmp' && mv '" + record + ".tmp' '" + record + "'\n";
  const std::string login = folder + "/Login.exe";
  platform::write_file_bytes(login, script.data(), script.size());
  ::chmod(login.c_str(), 0755);
  installation.common_string("Software\\Larkmoor\\Common\\Path", "C:\\Larkmoor\\Common");
  return login;
}

// The words the log-in program was started with; empty when it did not run within 10 s.
std::vector<std::string> login_words(const Installation& installation) {
  const std::string record = installation.root().native("login-args.txt");
  for (int i = 0; i < 1000 && !platform::file_exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string text;
  std::vector<std::string> words;
  if (!platform::read_whole_file(record, text)) return words;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    words.push_back(text.substr(start, end - start));
  return words;
}

}  // namespace

TEST(Startup, SilentSwitch) {
  struct Case {
    const char* arguments;
    bool not_silent;
  } cases[] = {{"", true}, {"/SILENT", false}, {"/NOSILENT", true}, {"/SI", false},
               {"/silent work.ksr", false}, {"/S", true}};
  for (const Case& c : cases) {
    Installation installation;
    installation.command_line(c.arguments);
    ASSERT_TRUE(Program_Units_Start()) << c.arguments;
    EXPECT_EQ(Not_Silent, c.not_silent) << c.arguments;
  }
}

TEST(Startup, OptionsAreTakenOutOfTheArgumentText) {
  Installation installation;
  installation.command_line("/USERNAME=Ann /PATH=C:\\Old work.ksr /SILENT");
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_EQ(User_Name, "Ann");
  EXPECT_EQ(Path_Option, "C:\\Old");
  EXPECT_EQ(Argument_Text, "  work.ksr ");
  EXPECT_EQ(Current_Language, "ENGLISH");
  EXPECT_EQ(Program_Directory(), installation.folder());
  EXPECT_LE(Start_Tick_Count(), static_cast<uint32_t>(platform::tick_count_ms()));
  EXPECT_EQ(Control_Describers().Count(), 0);
  // Settings are now kept under the user.
  VAK_Write_Integer("Software\\Larkmoor\\Veldaro\\Runs", 1);
  int32_t type = -1;
  installation.with_store([&](VAK_Interface* vak) {
    VAK_Status status{};
    type = vak->ops->Entry_Type(vak, &status, "Users\\Ann\\Software\\Larkmoor\\Veldaro\\Runs");
  });
  EXPECT_EQ(type, 3);
}

// Without a user name the start goes to the log-in program, which starts the program again with
// one; a given user name starts no log-in program even when one is installed.
TEST(Startup, LoginHandOver) {
  {
    Installation installation;
    const std::string login = install_login(installation);
    installation.command_line("/SILENT");
    EXPECT_FALSE(Program_Units_Start());
    EXPECT_EQ(login_words(installation),
              (std::vector<std::string>{login, "-p", installation.program()}));
  }
  {
    Installation installation;
    install_login(installation);
    installation.command_line("/USERNAME=Ann");
    EXPECT_TRUE(Program_Units_Start());
    EXPECT_EQ(User_Name, "Ann");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(platform::file_exists(installation.root().native("login-args.txt")));
  }
  {
    // No log-in program in the named folder: the program runs with an empty user name.
    Installation installation;
    installation.common_string("Software\\Larkmoor\\Common\\Path", "C:\\Larkmoor\\Nowhere");
    EXPECT_TRUE(Program_Units_Start());
    EXPECT_EQ(User_Name, "");
  }
  {
    // A log-in program that cannot be started does not end the program either.
    Installation installation;
    ::chmod(install_login(installation).c_str(), 0644);
    EXPECT_TRUE(Program_Units_Start());
    EXPECT_EQ(User_Name, "");
  }
}

// A user name becomes part of settings paths ("Users\" + name): one with separators or dots is
// refused and the program goes on without a user, starting no log-in program.
TEST(Startup, UnsafeUserNameIsRefused) {
  for (const char* arguments : {"/USERNAME=..", "/USERNAME=.", "/USERNAME=a\\b", "/USERNAME=\"a/b\"",
                                "/USERNAME=\"..\\Ann\""}) {
    Installation installation;
    install_login(installation);
    installation.command_line(arguments);
    EXPECT_TRUE(Program_Units_Start()) << arguments;
    EXPECT_EQ(User_Name, "") << arguments;
    EXPECT_FALSE(platform::file_exists(installation.root().native("login-args.txt")));
  }
}

TEST(Startup, VersionTexts) {
  struct Case {
    const char* file_version;
    const char* version_text;
    const char* build;
    int32_t minor;
  } cases[] = {
      {"3.0.2.845", "3.0B", "845", 2},
      {"4.1.0.312", "4.1", "312", 0},
      {"4.1.1.0", "4.1A", "0", 1},
      {"4.1.26.7", "4.1Z", "7", 26},
      {"4.1.27.7", "4.1", "7", 27},  // no letter past Z
      {"4.1.x.7", "4.1", "7", 0},
      {"12", "", "12", 0},
  };
  for (const Case& c : cases) {
    Installation installation(c.file_version);
    const std::string exceptions = Exception_File_Name();
    platform::create_directories(platform::windows_dir());
    platform::write_file_bytes(exceptions, "old", 3);
    ASSERT_TRUE(Program_Units_Start()) << c.file_version;
    EXPECT_EQ(Version_Text, c.version_text) << c.file_version;
    EXPECT_EQ(Build_Number, c.build) << c.file_version;
    EXPECT_EQ(Version_Minor, c.minor) << c.file_version;
    // The editor library's reports of the previous run are removed.
    EXPECT_FALSE(platform::file_exists(exceptions)) << c.file_version;
  }
  // A program file whose version information cannot be read leaves the texts empty and the
  // report file in place.
  Installation installation("");
  const std::string exceptions = Exception_File_Name();
  platform::create_directories(platform::windows_dir());
  platform::write_file_bytes(exceptions, "old", 3);
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_EQ(Version_Text, "");
  EXPECT_EQ(Build_Number, "");
  EXPECT_TRUE(platform::file_exists(exceptions));
}

TEST(Startup, BothAliasFilesAreRead) {
  Installation installation;
  installation.program_file("PT_Aliases.Dat",
                            "John,   Iohannes\r\nPsalm,Psalmi\r\nno comma here\r\n,lead\r\n"
                            "a,b,c\n\n  Key ,\tValue  \n");
  installation.program_file("tt_aliases.dat", "Greek,Graeca\nHebrew, Hebraica");
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_EQ(PT_Alias_Keys,
            (std::vector<std::string>{"John", "Psalm", "", "", "a", "", "  Key "}));
  EXPECT_EQ(PT_Alias_Values, (std::vector<std::string>{"Iohannes", "Psalmi", "no comma here",
                                                       "lead", "b,c", "", "Value  "}));
  EXPECT_EQ(TT_Alias_Keys, (std::vector<std::string>{"Greek", "Hebrew"}));
  EXPECT_EQ(TT_Alias_Values, (std::vector<std::string>{"Graeca", "Hebraica"}));

  // Missing files leave the lists empty; the unit's end empties them.
  Program_Units_Stop();
  EXPECT_TRUE(PT_Alias_Keys.empty());
  EXPECT_EQ(Version_Text, "");
  Installation bare;
  ASSERT_TRUE(Program_Units_Start());
  EXPECT_TRUE(PT_Alias_Keys.empty());
  EXPECT_TRUE(TT_Alias_Values.empty());
}

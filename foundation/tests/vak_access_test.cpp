#include <gtest/gtest.h>

#include <string>

#include "foundation/os_interface.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "installation.h"

using namespace foundation;
using foundation_test::Installation;

namespace {

// The type of an entry of the store file as another store object sees it (-1 when absent).
int32_t entry_type(const Installation& installation, const std::string& path) {
  int32_t type = -1;
  installation.with_store([&](VAK_Interface* vak) {
    VAK_Status status{};
    type = vak->ops->Entry_Type(vak, &status, path.c_str());
  });
  return type;
}

}  // namespace

TEST(VakAccess, StoreFileIsBesideTheProgramFolder) {
  platform::TempRoot root;
  struct Case {
    std::string program;
    std::string store;
  } cases[] = {
      {"C:\\Prog\\Veldaro\\kavrel.exe", "C:\\Prog\\VAK.DAT"},
      {root.native("opt/larkmoor/veldaro/kavrel"), root.native("opt/larkmoor/VAK.DAT")},
      {"C:\\kavrel.exe", "C:\\VAK.DAT"},
  };
  for (const Case& c : cases) {
    Set_Program_File_Name(c.program);
    Open_VAK();
    EXPECT_EQ(VAK_File_Name(), c.store) << c.program;
    Close_VAK();
    EXPECT_EQ(VAK_File_Name(), "");
  }
  Set_Program_File_Name("");
}

TEST(VakAccess, GlobalStoreFlagSwitchesToTheCommonStore) {
  Installation installation;
  installation.common_flag("Software\\Larkmoor\\Use global VAK");
  Open_VAK();
  EXPECT_EQ(VAK_File_Name(), "");
  // Values now go to the installation's common store, not to C:\Prog\VAK.DAT.
  VAK_Write_Integer("Software\\Larkmoor\\Veldaro\\Runs", 7);
  EXPECT_EQ(VAK_Read_Integer("Software\\Larkmoor\\Veldaro\\Runs"), 7);
  EXPECT_EQ(entry_type(installation, "Software\\Larkmoor\\Veldaro\\Runs"), -1);
  Close_VAK();
}

// A write for a user makes the user's key and every key of the path for the user first.
TEST(VakAccess, WritesMakeTheUsersKeysFirst) {
  Installation installation;
  User_Name = "U";
  VAK_Write_Integer("Software\\Larkmoor\\Veldaro\\Runs", 5);
  EXPECT_EQ(VAK_File_Name(), installation.store_file());
  for (const char* key : {"Users\\U", "Users\\U\\Software", "Users\\U\\Software\\Larkmoor",
                          "Users\\U\\Software\\Larkmoor\\Veldaro"})
    EXPECT_EQ(entry_type(installation, key), 1) << key;
  EXPECT_EQ(entry_type(installation, "Users\\U\\Software\\Larkmoor\\Veldaro\\Runs"), 3);
  EXPECT_EQ(entry_type(installation, "Software\\Larkmoor\\Veldaro\\Runs"), -1);
  EXPECT_EQ(VAK_Read_Integer("Software\\Larkmoor\\Veldaro\\Runs"), 5);
  EXPECT_EQ(VAK_Read_String("Software\\Larkmoor\\Veldaro\\Runs"), "");
  EXPECT_FALSE(VAK_Read_Boolean("Software\\Larkmoor\\Veldaro\\Runs"));
  EXPECT_TRUE(VAK_Value_Exists("Software\\Larkmoor\\Veldaro\\Runs"));

  // A leading "\" makes the same keys.
  VAK_Set_Flag("\\Software\\Larkmoor\\Kavrel\\Clean");
  EXPECT_EQ(entry_type(installation, "Users\\U\\Software\\Larkmoor\\Kavrel"), 1);
  EXPECT_TRUE(VAK_Read_Boolean("Software\\Larkmoor\\Kavrel\\Clean"));
  EXPECT_TRUE(VAK_Read_Boolean("\\Software\\Larkmoor\\Kavrel\\Clean"));
  VAK_Delete_Value("\\Software\\Larkmoor\\Kavrel\\Clean", false);
  EXPECT_FALSE(VAK_Value_Exists("Software\\Larkmoor\\Kavrel\\Clean"));
  Close_VAK();
  User_Name.clear();
}

// Each read gives its default for an entry of another type or none.
TEST(VakAccess, TypedReadsAndWrites) {
  Installation installation;
  const std::string s = "Software\\Larkmoor\\Veldaro\\Help Path";
  const std::string i = "Software\\Larkmoor\\Veldaro\\Current Run";
  const std::string f = "Software\\Larkmoor\\Veldaro\\Registry Converted";
  VAK_Write_String(s, "C:\\Help");
  VAK_Write_Integer(i, -2);
  VAK_Set_Flag(f);
  struct Case {
    std::string path;
    bool boolean, exists;
    int32_t integer;
    const char* text;
  } cases[] = {
      {s, false, true, 0, "C:\\Help"},
      {i, false, true, -2, ""},
      {f, true, true, 0, ""},
      {"Software\\Larkmoor\\Veldaro\\Missing", false, false, 0, ""},
      {"Software\\Larkmoor\\Veldaro", true, true, 0, ""},  // a key is a flag
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VAK_Read_Boolean(c.path), c.boolean) << c.path;
    EXPECT_EQ(VAK_Value_Exists(c.path), c.exists) << c.path;
    EXPECT_EQ(VAK_Read_Integer(c.path), c.integer) << c.path;
    EXPECT_EQ(VAK_Read_String(c.path), c.text) << c.path;
  }
  EXPECT_EQ(Help_Path(), "C:\\Help");
  EXPECT_EQ(Hint_Path(), "");
  VAK_Write_String("Software\\Larkmoor\\Veldaro\\Reference Work Path", "C:\\A;C:\\B");
  EXPECT_EQ(Reference_Work_Path(), "C:\\A;C:\\B");
  // An empty text is an empty string value, not an absent one.
  VAK_Write_String(s, "");
  EXPECT_TRUE(VAK_Value_Exists(s));
  EXPECT_EQ(VAK_Read_String(s), "");
  // Without a user name no "Users\" key is made and the values are common.
  EXPECT_EQ(entry_type(installation, "Users"), -1);
  EXPECT_EQ(entry_type(installation, i), 3);
  Close_VAK();
}

// A user reads the common value until it has its own; deleting with "common" removes the
// common entry.
TEST(VakAccess, UserAndCommonValues) {
  Installation installation;
  installation.common_string("Software\\Larkmoor\\Veldaro\\Hint Path", "C:\\Common");
  User_Name = "Ann";
  EXPECT_EQ(Hint_Path(), "C:\\Common");
  VAK_Write_String("Software\\Larkmoor\\Veldaro\\Hint Path", "C:\\Ann");
  EXPECT_EQ(Hint_Path(), "C:\\Ann");
  VAK_Delete_Value("Software\\Larkmoor\\Veldaro\\Hint Path", false);
  EXPECT_EQ(Hint_Path(), "C:\\Common");
  VAK_Delete_Value("Software\\Larkmoor\\Veldaro\\Hint Path", true);
  EXPECT_EQ(Hint_Path(), "");
  Close_VAK();
  User_Name.clear();
}

// A store that cannot be opened leaves every read at its default and nothing raises.
TEST(VakAccess, UnopenableStoreReadsDefaults) {
  platform::TempRoot root;
  const std::string blocker = root.native("blocker");
  platform::write_file_bytes(blocker, "x", 1);
  Set_Program_File_Name(blocker + "/Veldaro/kavrel");  // the store's folder is a file
  VAK_Write_String("Software\\Larkmoor\\Veldaro\\Help Path", "C:\\Help");
  EXPECT_EQ(Help_Path(), "");
  EXPECT_EQ(VAK_Read_Integer("Software\\X"), 0);
  EXPECT_FALSE(VAK_Value_Exists("Software"));
  Close_VAK();
  Set_Program_File_Name("");
}

// A store file that is empty, cut short or no store at all is not opened (an empty one is not made
// into a new store): the fault is told, and the file is set aside whole under a name of its own,
// never over another file, with a new store in its place.
TEST(VakAccess, AFaultyStoreIsToldAndSetAsideWhole) {
  struct Case {
    const char* what;
    size_t keep;  // bytes of the sound store kept; SIZE_MAX: 4096 bytes of noise
    const char* fault;
  } cases[] = {
      {"empty", 0, "is empty"},
      {"cut", 3000, "is damaged or cannot be read"},
      {"noise", SIZE_MAX, "is damaged or cannot be read"},
  };
  for (const Case& c : cases) {
    platform::TempRoot root;
    Set_Program_File_Name(root.native("Veldaro/kavrel"));
    Open_VAK();
    VAK_Write_String("Software\\Larkmoor\\Veldaro\\Help Path", "C:\\Help");
    const std::string store = VAK_File_Name();
    Close_VAK();
    std::string bytes;
    ASSERT_TRUE(platform::read_whole_file(store, bytes)) << c.what;
    if (c.keep == SIZE_MAX)
      for (size_t i = 0; i < 4096; ++i) bytes[i % bytes.size()] = char(i * 7919 % 251);
    else
      bytes.resize(c.keep);
    platform::write_file_bytes(store, bytes.data(), bytes.size());
    // A name a file of the user's already has is never taken.
    platform::write_file_bytes(store + ".damaged", "mine", 4);

    Open_VAK();
    EXPECT_EQ(VAK_Open_Fault(), c.fault) << c.what;
    EXPECT_EQ(Help_Path(), "") << c.what;
    std::string still;
    ASSERT_TRUE(platform::read_whole_file(store, still));
    EXPECT_EQ(still, bytes) << c.what << ": the file was changed before it was set aside";

    EXPECT_EQ(VAK_Set_Aside(), store + ".damaged-2") << c.what;
    std::string aside, mine;
    ASSERT_TRUE(platform::read_whole_file(store + ".damaged-2", aside));
    EXPECT_EQ(aside, bytes) << c.what;
    ASSERT_TRUE(platform::read_whole_file(store + ".damaged", mine));
    EXPECT_EQ(mine, "mine") << c.what;
    EXPECT_EQ(VAK_Open_Fault(), "") << c.what;
    VAK_Write_String("Software\\Larkmoor\\Veldaro\\Help Path", "C:\\New");
    EXPECT_EQ(Help_Path(), "C:\\New") << c.what;
    Close_VAK();
  }
  Set_Program_File_Name("");
}

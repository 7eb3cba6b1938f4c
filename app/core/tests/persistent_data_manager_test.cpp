// The program's typed front to the persistent data manager, over an engine manager on a
// configuration store of the test's own. Values of unusual sizes and types are put straight into
// the store file, as another program (or a damaged store) could leave them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app_core/persistent_data_manager.h"
#include "kvpdm/pdm.h"
#include "platform/test_support.h"
#include "vak/vak.h"

namespace {

using app_core::APPLICATION_OPTIONS;
using app_core::APPLICATION_WORK;
using app_core::TPersistent_Data_Manager;

// Where the engine's manager keeps the application options in the store.
const std::string OPTIONS_KEY = "SOFTWARE\\Larkmoor\\Veldaro\\Application Options";

class PersistentData : public ::testing::Test {
 protected:
  PersistentData() {
    manager = create_pdm(nullptr, "");
    // The manager settles on the store beside the program at its first use; the test's store is
    // chosen after that.
    manager->chapter_count();
    manager->set_path(store_file().c_str());
    data = std::make_unique<TPersistent_Data_Manager>(*manager);
    // The options key exists once the manager has written an option.
    data->Write_Integer(APPLICATION_OPTIONS, APPLICATION_WORK, "Seed", 1);
  }
  ~PersistentData() override {
    data.reset();
    manager->DestroySelf();
  }
  std::string store_file() const { return root.native("VAK.DAT"); }

  // Puts a value of any type and bytes under the application options, through a store object of
  // its own.
  void put(const std::string& name, int32_t type, const std::string& bytes) {
    VAK_Interface* vak = Create_VAK_Interface();
    ASSERT_NE(vak, nullptr);
    VAK_Status status{};
    vak->ops->Open_Store_File(vak, &status, store_file().c_str());
    ASSERT_EQ(status.Code, 0);
    const std::string path = OPTIONS_KEY + "\\" + name;
    vak->ops->Set_Value(vak, &status, path.c_str(), type, bytes.data(), int32_t(bytes.size()));
    EXPECT_EQ(status.Code, 0) << path;
    Free_VAK_Interface(vak);
  }

  platform::TempRoot root;
  Tpersistent_data_manager_base* manager = nullptr;
  std::unique_ptr<TPersistent_Data_Manager> data;
};

// Each typed read takes a value only of its own type; sizes other than the usual ones are read
// as far as they go.
TEST_F(PersistentData, TypedReadsTakeOnlyTheirTypeWithTheDefaultOtherwise) {
  put("Short", 3, std::string("\x34\x12", 2));
  put("Long", 3, std::string("\x78\x56\x34\x12\xFF\xFF\xFF\xFF", 8));
  put("Empty integer", 3, "");
  put("Integer text", 3, "ab");
  put("Text", 2, "Genesis");
  put("Empty text", 2, "");
  put("Flag", 4, std::string("\x01", 1));
  put("Empty flag", 4, "");
  put("Bytes", 6, std::string("\x00\x01\x02", 3));

  struct Integer_Case {
    const char* name;
    int32_t expected;
  };
  const Integer_Case integers[] = {
      {"Short", 0x1234},         // two bytes: the high bytes are 0
      {"Long", 0x12345678},      // eight bytes: the first four
      {"Empty integer", -7},     // no bytes: the default
      {"Text", -7},              // a text is no integer
      {"Missing", -7},
  };
  for (const Integer_Case& c : integers)
    EXPECT_EQ(data->Read_Integer(APPLICATION_OPTIONS, APPLICATION_WORK, -7, c.name), c.expected) << c.name;

  struct Text_Case {
    const char* name;
    std::string expected;
  };
  const Text_Case texts[] = {
      {"Text", "Genesis"},
      {"Empty text", ""},           // a stored empty text is a text
      {"Integer text", "default"},  // type 3 is not read as a text
      {"Bytes", "default"},
      {"Missing", "default"},
  };
  for (const Text_Case& c : texts)
    EXPECT_EQ(data->Read_String(APPLICATION_OPTIONS, APPLICATION_WORK, "default", c.name), c.expected) << c.name;

  struct Boolean_Case {
    const char* name;
    bool default_value;
    bool expected;
  };
  const Boolean_Case booleans[] = {
      {"Flag", false, true},
      {"Empty flag", true, false},  // no bytes read as false
      {"Short", false, true},       // an integer's first byte
      {"Text", true, true},         // a text is no flag: the default
      {"Missing", true, true},
  };
  for (const Boolean_Case& c : booleans)
    EXPECT_EQ(data->Read_Boolean(APPLICATION_OPTIONS, APPLICATION_WORK, c.default_value, c.name), c.expected)
        << c.name;

  int32_t size = -1;
  const void* bytes = data->Read_Binary(APPLICATION_OPTIONS, APPLICATION_WORK, "Bytes", size);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), size_t(size)), std::string("\x00\x01\x02", 3));
  for (const char* other : {"Text", "Short", "Missing"}) {
    size = -1;
    EXPECT_EQ(data->Read_Binary(APPLICATION_OPTIONS, APPLICATION_WORK, other, size), nullptr) << other;
    EXPECT_EQ(size, 0) << other;
  }
}

// What is written reads back through the typed reads and through the option store's face; a
// delete removes only what is there.
TEST_F(PersistentData, WritesReadBackAndDeletesRemove) {
  data->Write_String(APPLICATION_OPTIONS, APPLICATION_WORK, "Name", "Larkmoor");
  data->Write_Integer(APPLICATION_OPTIONS, APPLICATION_WORK, "Count", -2);
  data->Write_Boolean(APPLICATION_OPTIONS, APPLICATION_WORK, "On", true);
  data->Write_Binary(APPLICATION_OPTIONS, APPLICATION_WORK, "Blob", "\x01\x00\x02", 3);
  EXPECT_EQ(data->Read_String(APPLICATION_OPTIONS, APPLICATION_WORK, "", "Name"), "Larkmoor");
  EXPECT_EQ(data->Read_Integer(APPLICATION_OPTIONS, APPLICATION_WORK, 0, "Count"), -2);
  EXPECT_TRUE(data->Read_Boolean(APPLICATION_OPTIONS, APPLICATION_WORK, false, "On"));
  int32_t type = 0;
  std::string bytes;
  app_core::TOption_Store& store = *data;
  ASSERT_TRUE(store.Read_Value(APPLICATION_OPTIONS, APPLICATION_WORK, "Blob", type, bytes));
  EXPECT_EQ(type, app_core::STORED_BINARY);
  EXPECT_EQ(bytes, std::string("\x01\x00\x02", 3));

  data->Delete_Value(APPLICATION_OPTIONS, APPLICATION_WORK, "Name");
  data->Delete_Value(APPLICATION_OPTIONS, APPLICATION_WORK, "Never written");
  EXPECT_EQ(data->Read_String(APPLICATION_OPTIONS, APPLICATION_WORK, "gone", "Name"), "gone");
  EXPECT_FALSE(store.Read_Value(APPLICATION_OPTIONS, APPLICATION_WORK, "Name", type, bytes));
}

// A text of the program's own key reads whole; an empty or missing one gives the default.
TEST_F(PersistentData, SpecificTextsReadWholeAndEmptyGivesTheDefault) {
  data->Write_String_Specific(true, "Last Window", "Genesis 1:1");
  data->Write_String_Specific(true, "Nothing", "");
  EXPECT_EQ(data->Read_String_Specific(true, "Last Window", "default"), "Genesis 1:1");
  EXPECT_EQ(data->Read_String_Specific(true, "Nothing", "default"), "default");
  EXPECT_EQ(data->Read_String_Specific(true, "Missing", "default"), "default");
}

// The tool font is kept until any text is written; the tool label font stays kept.
TEST_F(PersistentData, WritingAnyTextForgetsTheToolFont) {
  EXPECT_EQ(data->Tool_Font("Arial"), "Arial");  // none stored: the default, kept
  put("Tool Font", 2, "Tahoma");
  put("Tool Label Font", 2, "Verdana");
  EXPECT_EQ(data->Tool_Font("Arial"), "Arial");
  EXPECT_EQ(data->Tool_Label_Font("Arial"), "Verdana");

  data->Write_Integer(APPLICATION_OPTIONS, APPLICATION_WORK, "Unrelated", 3);
  EXPECT_EQ(data->Tool_Font("Arial"), "Arial");  // an integer write keeps it

  data->Write_String(APPLICATION_OPTIONS, APPLICATION_WORK, "Unrelated text", "x");
  EXPECT_EQ(data->Tool_Font("Arial"), "Tahoma");
  put("Tool Label Font", 2, "Georgia");
  EXPECT_EQ(data->Tool_Label_Font("Arial"), "Verdana");

  // A stored empty tool font is read as it is; an empty tool label font gives each caller's own
  // default.
  put("Tool Font", 2, "");
  data->Write_String(APPLICATION_OPTIONS, APPLICATION_WORK, "Unrelated text", "y");
  EXPECT_EQ(data->Tool_Font("Arial"), "");
  TPersistent_Data_Manager fresh(*manager);
  put("Tool Label Font", 2, "");
  EXPECT_EQ(fresh.Tool_Label_Font("Arial"), "Arial");
  EXPECT_EQ(fresh.Tool_Label_Font("Tahoma"), "Tahoma");
}

// The desktop size is read once and set by a save.
TEST_F(PersistentData, SavingTheDesktopSetsItsSize) {
  EXPECT_EQ(data->Desktop_Size(), 0);
  const char layout[] = "window layout";
  data->Save_Desktop(layout, int32_t(sizeof layout));
  EXPECT_EQ(data->Desktop_Size(), int32_t(sizeof layout));
  char back[sizeof layout] = {};
  data->Restore_Desktop(back, int32_t(sizeof back));
  EXPECT_STREQ(back, layout);
}

}  // namespace

// Opening and creating works through the manager: the extension a name without one receives,
// new works in the default folder, database libraries named in the settings, and the conversion
// of the system's own dynamic files into a registered library's format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_store/engine_globals.h"
#include "engine_store/engine_links.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/filepointer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "work_files.h"

namespace {

// What the manager asked to be written into keys that a conversion could not copy.
std::vector<std::string> bad_key_calls;
class Trecording_bad_key_writer final : public Tbad_key_writer {
 public:
  void write(const Treference_work& work, uint32_t section, uint32_t key, const char* text) override {
    bad_key_calls.push_back(work.file_name() + " " + std::to_string(section) + ":" +
                            std::to_string(key) + " " + text);
  }
} record_bad_key;

class OpenWorks : public ::testing::Test {
 protected:
  OpenWorks() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    for (const char* folder : {"C:\\A", "C:\\B"}) platform::create_directories(native(folder));
    manager.search_directories() = {"C:\\A", "C:\\B"};
    bad_key_calls.clear();
    installed_bad_key_writer = BadKeyWriter.registered();
  }
  // The writer registered when the test began, put back after it.
  Tbad_key_writer* installed_bad_key_writer = nullptr;
  ~OpenWorks() override { BadKeyWriter.set(installed_bad_key_writer); }
  static std::string native(const std::string& path) { return platform::resolve_path(path); }
  std::string short_name_of(const std::string& file) {
    Treference_work work;
    manager.install(file.c_str(), &work, false, nullptr, nullptr, 0);
    return work.is_valid() ? work.short_name() : "(none " + std::to_string(manager.get_last_error().Code) + ")";
  }

  Tengine_test_environment env;
  Treference_work_manager& manager = *ReferenceWorkManager;
};

TEST_F(OpenWorks, InstallCompletesTheExtension) {
  ASSERT_FALSE(create_named("C:\\A\\Dyn.KDR", "Dynamic", "D").empty());
  ASSERT_TRUE(make_static_work("C:\\A\\Both", "Both static", "BS"));
  ASSERT_FALSE(create_named("C:\\A\\Both.KDR", "Both dynamic", "BD").empty());
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\A\\Both", "BS"},      // the static work comes first
      {"C:\\A\\Dyn", "D"},        // only the dynamic one
      {"C:\\a\\dyn", "D"},        // names match without regard to case
      {"C:\\A\\None", "(none 4)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, short_name_of(c.name)) << c.name;
    manager.close_all_reference_works();
  }
}

TEST_F(OpenWorks, CreateInTheDefaultFolder) {
  // A bare name goes into the first search folder through kvdb; the kind must match the
  // extension exactly, or a registered library is asked for, and none knows "KD".
  EXPECT_STREQ("C:\\A\\New.KDR", manager.create_reference_work("New.KDR", "", "", "New", "N", "",
                                                              'L', 0));
  EXPECT_TRUE(platform::file_exists(native("C:\\A\\New.KDR")));
  EXPECT_STREQ("", manager.create_reference_work("Other.KDR", "", "", "", "", "", 'A', 0));
  EXPECT_EQ(RWM_CREATE_FAILED, manager.get_last_error().Code);
  EXPECT_EQ((std::vector<std::string>{
                "7|C:\\A\\Other.KDR|Could not find a dll to load for creating reference work"}),
            env.logger.lines);
  // Without extension nothing is made.
  EXPECT_STREQ("", manager.create_reference_work("C:\\A\\Abc", "", "", "", "", "", 'L', 0));
  EXPECT_FALSE(platform::file_exists(native("C:\\A\\Abc")));

  // The api form completes the extension and says which; the work's items are those given.
  char extension[8] = "xxxxxxx";
  EXPECT_STREQ("C:\\A\\Abc.KDR", manager.api_create_reference_work_ex(
                                     "C:\\A\\Abc", "Author", "(c)", "Abc notes", "Abc", "Start",
                                     extension, sizeof extension));
  EXPECT_STREQ(".KDR", extension);
  Treference_work work;
  manager.install("C:\\A\\Abc", &work, false, nullptr, nullptr, 0);
  ASSERT_TRUE(work.is_valid());
  EXPECT_EQ("C:\\A\\Abc.kdr", manager.entry(work.id()).file_name);
  const std::vector<std::pair<uint32_t, std::string>> items = {
      {GD_AUTHOR, "Author"}, {GD_SHORT_COPYRIGHT, "(c)"}, {GD_FULL_NAME, "Abc notes"},
      {GD_SHORT_NAME, "Abc"}, {GD_STARTUP, "Start"}, {GD_ENGINE_REQUIRED, std::string("\4\0\0", 3)}};
  for (const auto& [item, bytes] : items) {
    Tscoped_blob blob;
    ASSERT_TRUE(work.read(SECTION_GENERAL_DATA, item, blob.get()));
    EXPECT_EQ(item == GD_ENGINE_REQUIRED ? bytes : bytes + '\0', blob.bytes()) << item;
  }

  // With an empty search path a bare name has no folder.
  manager.search_directories().clear();
  EXPECT_STREQ("", manager.create_reference_work("Lost.KDR", "", "", "", "", "", 'L', 0));
}

TEST_F(OpenWorks, LibrariesLoadOnlyByTheirNames) {
  // Codes whose libraries cannot be loaded: one unknown, one with a path.
  PersistentDataManager->set_dll_and_extensions("|nowhere.dll,zz|../lib/kvdb.dll,yy|broken");
  EXPECT_STREQ("zz", manager.default_db_extension());
  EXPECT_EQ("nowhere.dll", manager.get_dll_name("C:\\A\\X.ZZL"));
  EXPECT_EQ("", manager.get_dll_name("C:\\A\\X.KDR"));
  EXPECT_STREQ("", manager.create_reference_work("C:\\A\\X.zzL", "", "", "", "", "", 'L', 0));
  EXPECT_STREQ("", manager.create_reference_work("C:\\A\\X.yyL", "", "", "", "", "", 'L', 0));
  EXPECT_EQ((std::vector<std::string>{"6|C:\\A\\X.zzL|Unable to load dll nowhere.dll",
                                      "6|C:\\A\\X.yyL|Unable to load dll ../lib/kvdb.dll"}),
            env.logger.lines);

  // An open through a library already loaded does not load one by the name given.
  Tkvdb_library kvdb;
  TKavrel_DB* made = kvdb.open(native("C:\\A\\Open.KDR"));
  ASSERT_NE(nullptr, made);
  made->Terminate();
  platform::LibraryHandle handle = platform::load_library(KVDB_LIBRARY);
  std::string reason;
  TKavrel_DB* db = manager.get_kavrel_rw("nowhere.dll", "C:\\A\\Open.KDR", handle, reason, 0);
  ASSERT_NE(nullptr, db);
  db->Terminate();
  EXPECT_EQ(nullptr, manager.get_kavrel_rw(KVDB_LIBRARY, "C:\\A\\Missing.KDR", handle, reason, 0));
  EXPECT_EQ("C:\\A\\Missing.KDR was not found", reason);
  platform::free_library(handle);
}

TEST_F(OpenWorks, ConversionIntoARegisteredLibrary) {
  // X.KDR with records, a string table and a verse-range note whose record is empty.
  ASSERT_FALSE(create_named("C:\\B\\X.KDR", "X notes", "X").empty());
  {
    Treference_work work = install_file("C:\\B\\X.KDR");
    work.write(SECTION_BIBLE_TEXT, 5, "verse five", 11);
    work.write(SECTION_DICTIONARY_TEXT, 0, "entry", 6);
    work.string_table(SECTION_TOPIC_NAMES)->add("MOSES");
    const uint32_t note = work.api_add_verse_range("Gen 1:1-3");
    work.write(SECTION_VERSE_RANGE_COMMENTARY, note, "", 0);
    work.flush_string_tables();
    manager.close_all_reference_works();
  }
  PersistentDataManager->set_dll_and_extensions(";kvdb.dll,kv");
  BadKeyWriter.set(&record_bad_key);

  Treference_work converted = install_file("C:\\B\\X.KDR");
  ASSERT_TRUE(converted.is_valid());
  EXPECT_EQ("C:\\B\\X.kvL", manager.entry(converted.id()).file_name);
  EXPECT_TRUE(platform::file_exists(native("C:\\B\\X.KDR")));
  Tscoped_blob blob;
  ASSERT_TRUE(converted.read(SECTION_BIBLE_TEXT, 5, blob.get()));
  EXPECT_EQ(std::string("verse five", 11), blob.bytes());
  ASSERT_TRUE(converted.read(SECTION_DICTIONARY_TEXT, 0, blob.get()));
  EXPECT_EQ("X", converted.short_name());
  EXPECT_EQ(0u, converted.string_table(SECTION_TOPIC_NAMES)->index("MOSES"));
  // The empty verse-range note was not copied; the key compiler is asked to mark it.
  EXPECT_FALSE(converted.has_data(SECTION_VERSE_RANGE_COMMENTARY, 0));
  EXPECT_EQ((std::vector<std::string>{
                "C:\\B\\X.kvL 43:0 Possible corruption of this key in past."}),
            bad_key_calls);

  // At the next start the converted file hides the old one; an explicit install of the old
  // file converts nothing and opens it through kvdb.
  manager.close_all_reference_works();
  manager.build_file_lists();
  ASSERT_EQ(1u, manager.reference_files().count());
  EXPECT_EQ("C:\\B\\X.kvL", manager.reference_files()[0]);
  Treference_work old = install_file("C:\\B\\X.KDR");
  ASSERT_TRUE(old.is_valid());
  EXPECT_EQ("C:\\B\\X.KDR", manager.entry(old.id()).file_name);
  EXPECT_EQ(1u, bad_key_calls.size());
}

}  // namespace

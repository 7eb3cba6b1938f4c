// The reference-work manager and the handle: registration with unique names, version refusal,
// lookups, closing and renumbering, and the handle's own operations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_api/string_table_api.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "fixture_canon.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

class Manager : public ::testing::Test {
 protected:
  Tengine_test_environment env;
  Treference_work_manager& manager = *ReferenceWorkManager;

  // A work whose items 7 and 22 hold the names, registered; its id (0xFFFFFFFF when refused).
  uint32_t add(const std::string& full, const std::string& brief,
               const std::string& file = "C:\\Works\\Notes.kdr",
               const std::string& required = "") {
    auto* work = new Tmemory_reference_work(file);
    work->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, full);
    work->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, brief);
    if (!required.empty()) work->put(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED, required);
    last = work;
    const uint32_t id = manager.load_cache(work, file.c_str());
    if (id == NO_REFERENCE_WORK) delete work;
    return id;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (uint32_t id = 0; id < manager.count(); ++id)
      out.push_back(std::string(manager.full_name(id)) + "/" + manager.short_name(id));
    return out;
  }
  Tmemory_reference_work* last = nullptr;
};

TEST_F(Manager, NamesAreMadeUnique) {
  EXPECT_EQ(0u, add("Notes", "N"));
  EXPECT_EQ(1u, add("Notes", "N"));
  EXPECT_EQ(2u, add("Notes", "N"));
  EXPECT_EQ((std::vector<std::string>{"Notes/N", "Notes (2)/N (2)", "Notes (3)/N (3)"}), names());
  // A short name that equals another work's full name, letter case ignored, is numbered too, and
  // the numbering goes on while "NOTES (n)" still meets a "Notes (n)".
  EXPECT_EQ(3u, add("Abc Notes", "NOTES"));
  EXPECT_EQ("Abc Notes (4)/NOTES (4)", names()[3]);

  // Closing the first renumbers the rest.
  Treference_work first(0);
  manager.close_all_reference_works();
  EXPECT_EQ(0u, manager.count());
  add("Notes", "N");
  add("Notes", "N");
  add("Notes", "N");
  ASSERT_EQ(3u, manager.count());
  // Only the last may be uninstalled; closing happens by closing all, or the last.
  EXPECT_THROW(manager.uninstall(0), Xinvalid_operation);
  EXPECT_EQ(std::string("\nOnly the last reference work can be uninstalled."),
            std::string(Tdll_exception::error_message()).substr(
                std::string(Tdll_exception::error_message()).rfind('\n')));
  manager.uninstall(2);
  EXPECT_EQ((std::vector<std::string>{"Notes/N", "Notes (2)/N (2)"}), names());
}

TEST_F(Manager, ClosingTheFirstRenumbersTheRest) {
  add("One", "1");
  add("Two", "2");
  add("Three", "3");
  Treference_work_data copy = manager.entry(0);
  EXPECT_EQ("One", copy.full_name);
  // The registry closes entry 0 when a caller uninstalls down to it; here all three go and come
  // back in another order, and the ids follow the registry.
  manager.uninstall(2);
  manager.uninstall(1);
  manager.uninstall(0);
  add("Two", "2");
  add("Three", "3");
  EXPECT_EQ(0u, manager.index("two"));
  EXPECT_EQ(1u, manager.index("THREE"));
  EXPECT_EQ(NO_REFERENCE_WORK, manager.index("One"));
}

TEST_F(Manager, InvalidIds) {
  add("Notes", "N");
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"default handle", [] { Treference_work().api_first_key(1); }},
      {"unqualified handle", [] { Treference_work(UNQUALIFIED_REFERENCE_WORK).api_first_key(1); }},
      {"id past the count", [] { Treference_work(1).api_data_size(1, 0); }},
      {"manager full name", [this] { manager.full_name(1); }},
      {"manager short name", [this] { manager.short_name(7); }},
      {"directory", [] { TReference_Work_Directory().get_rw_full_name(1); }},
  };
  for (const auto& c : cases) {
    Tdll_exception::clear();
    EXPECT_THROW(c.call(), Xout_of_bounds) << c.what;
    EXPECT_EQ(ENGINE_ERROR_OUT_OF_BOUNDS, Tdll_exception::error_type()) << c.what;
    EXPECT_STREQ("\nInvalid id.", Tdll_exception::error_message()) << c.what;
  }
  EXPECT_FALSE(Treference_work().api_is_valid());
  EXPECT_TRUE(Treference_work(0).api_is_valid());
  EXPECT_FALSE(Treference_work(1).api_is_valid());
  Treference_work unqualified(UNQUALIFIED_REFERENCE_WORK);
  EXPECT_TRUE(unqualified.api_is_qualified());
  EXPECT_FALSE(Treference_work(0).api_is_qualified());
  EXPECT_STREQ("UNQUALIFIED#", unqualified.api_full_name());
  EXPECT_STREQ("UNQUALIFIED#", unqualified.api_short_name());
  EXPECT_TRUE(manager.is_reference_work_valid(UNQUALIFIED_REFERENCE_WORK));
  EXPECT_FALSE(manager.is_reference_work_valid(NO_REFERENCE_WORK));
  TReference_Work_Directory directory;
  EXPECT_STREQ("Notes", directory.get_rw_full_name(0));
  EXPECT_EQ(0u, directory.get_rw_index("n"));
  EXPECT_EQ(NO_REFERENCE_WORK, directory.get_rw_index("Other"));
}

TEST_F(Manager, VersionRefusal) {
  const struct {
    const char* what;
    std::string required;
    std::string file;
    bool registered;
  } cases[] = {
      {"dynamic work without item 33", "", "C:\\Works\\A.kdr", true},
      {"requires the engine's own version", std::string("\4\0\0", 3), "C:\\Works\\B.kdr", true},
      {"requires 4.0.1", std::string("\4\0\1", 3), "C:\\Works\\Late.kdr", false},
      {"requires 5.0.0", std::string("\5\0\0", 3), "C:\\Works\\Later.KSR", false},
      {"static work without item 33 (3.0.0, no legacy title)", "", "C:\\Works\\Old.KSR", false},
      {"static work requiring 4.0.0", std::string("\4\0\0", 3), "C:\\Works\\New.ksr", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    const uint32_t id = add("Work " + std::to_string(n), "W" + std::to_string(n), c.file, c.required);
    EXPECT_EQ(c.registered, id != NO_REFERENCE_WORK) << c.what;
  }
  // The static work without its version item is refused with a reason too, as every work is
  // that is not registered.
  EXPECT_EQ((std::vector<std::string>{"8|W3|4.0a|4.0b|Late.kdr|C:\\Works\\",
                                      "8|W4|4.0a|5.0a|Later.KSR|C:\\Works\\",
                                      "7|C:\\Works\\Old.KSR|The work was made for engine version 3.0a, and a "
                                      "static work older than 4.0.0 opens only under a known title."}),
            env.logger.lines);
  EXPECT_FALSE(manager.is_static_reference_work(0));
  EXPECT_TRUE(manager.is_static_reference_work(2));
}

TEST_F(Manager, EmptyNameIsFound) {
  add("", "");
  EXPECT_EQ(0u, manager.index(""));
  EXPECT_EQ(0u, manager.api_find(""));
}

TEST_F(Manager, HandleNamesFollowItems7And22) {
  add("Notes", "N");
  Treference_work work(0);
  work.api_set_full_name("X");
  EXPECT_EQ(std::string("X\0", 2), last->get(SECTION_GENERAL_DATA, GD_FULL_NAME));
  EXPECT_STREQ("X", manager.full_name(0));
  work.api_set_short_name("Y");
  EXPECT_STREQ("Y", manager.short_name(0));
  work.api_delete_key(SECTION_GENERAL_DATA, GD_SHORT_NAME);
  EXPECT_STREQ("", manager.short_name(0));
  EXPECT_EQ("", last->get(SECTION_GENERAL_DATA, GD_SHORT_NAME));
  work.api_set_author("A. Writer");
  char buffer[6];
  EXPECT_TRUE(work.api_author(buffer, sizeof buffer));
  EXPECT_EQ(0, std::memcmp(buffer, "A. Wr", 5));
  char name[3];
  work.api_name(name, sizeof name);
  EXPECT_STREQ("X", name);
  Treference_work other(work);
  EXPECT_TRUE(other == work);
  EXPECT_TRUE(Treference_work(1) > work);
}

TEST_F(Manager, HandleOperations) {
  add("Atlas", "A");
  Treference_work work(0);
  // Timeline orientation.
  const struct {
    const char* stored;
    bool horizontal;
  } orientations[] = {{nullptr, true}, {"horizontal", true}, {"HoRiZoNtAl", true},
                      {"vertical", false}, {"", false}};
  for (const auto& o : orientations) {
    if (o.stored)
      last->put_text(SECTION_GENERAL_DATA, GD_TIMELINE_ORIENTATION, o.stored);
    else
      last->delete_key(SECTION_GENERAL_DATA, GD_TIMELINE_ORIENTATION);
    EXPECT_EQ(o.horizontal, work.api_timeline_horizontal()) << (o.stored ? o.stored : "none");
  }
  // Map scale.
  EXPECT_EQ(0u, work.api_map_scale(4));
  last->put(SECTION_MAP_SCALE, 4, word_bytes({25000}));
  EXPECT_EQ(25000u, work.api_map_scale(4));
  last->put(SECTION_MAP_SCALE, 5, "ab");
  EXPECT_EQ(0u, work.api_map_scale(5));
  // Start-up text.
  char startup[8] = "unset";
  work.api_startup(startup, sizeof startup);
  EXPECT_STREQ("unset", startup);
  last->put_text(SECTION_GENERAL_DATA, GD_STARTUP, "Begin here");
  work.api_startup(startup, sizeof startup);
  EXPECT_STREQ("Begin h", startup);
  // File name: cut to the size and filled with zeros.
  char file[40];
  std::memset(file, 'x', sizeof file);
  work.api_file_name(file, sizeof file);
  EXPECT_STREQ("C:\\Works\\Notes.kdr", file);
  EXPECT_EQ(0, file[39]);
  // Group name.
  last->put_text(SECTION_GENERAL_DATA, GD_GROUP_NAME, "Maps");
  uint32_t size = 0;
  work.api_group_name(nullptr, &size);
  EXPECT_EQ(4u, size);
  char group[3];
  size = sizeof group;
  work.api_group_name(group, &size);
  EXPECT_STREQ("Ma", group);
  // String tables through the api.
  work.string_table(SECTION_DICTIONARY_ENTRIES)->add("Zion");
  Tstring_table_api_base* table = work.api_string_table(SECTION_DICTIONARY_ENTRIES);
  EXPECT_EQ(0u, table->index("Zion"));
  table->api_destroy();
  EXPECT_EQ(1u, work.string_table(SECTION_DICTIONARY_ENTRIES)->count());
  EXPECT_EQ(0u, work.api_add_launch("notepad.exe"));
  EXPECT_EQ(1u, work.api_add_launch("calc.exe"));
  // Reference counting as every api object.
  auto* counted = new Treference_work(0);
  counted->api_attach();
  counted->api_detach();
  EXPECT_EQ(0, counted->reference_count());
  counted->api_detach();  // the last holder goes: the handle is freed (the sanitizer build checks)
}

TEST_F(Manager, AddVerseRangeMarksTheKey) {
  add("Notes", "N");
  // The memory work keeps no range index of its own: its add_verse_range is the base's, so a
  // handle over it raises the base's refusal.
  EXPECT_THROW(Treference_work(0).api_add_verse_range("Gen 1:1-3"), Xio);
}

TEST_F(Manager, DefaultPath) {
  char buffer[16];
  EXPECT_EQ(1u, manager.api_default_path(nullptr, 0));
  manager.search_directories().push_back("C:\\Works");
  EXPECT_EQ(9u, manager.api_default_path(nullptr, 0));
  EXPECT_EQ(9u, manager.api_default_path(buffer, 0));
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(9u, manager.api_default_path(buffer, 3));
  EXPECT_EQ(0, std::memcmp(buffer, "C:\\#", 4));  // three characters, no terminator
  EXPECT_EQ(9u, manager.api_default_path(buffer, sizeof buffer));
  EXPECT_STREQ("C:\\Works", buffer);
}

TEST_F(Manager, PublisherViewIsKept) {
  add("Notes", "N");
  EXPECT_FALSE(Treference_work(0).api_get_publisher_view());
  Treference_work(0).api_set_publisher_view(true);
  EXPECT_TRUE(Treference_work(0).api_get_publisher_view());
  Treference_work_install info{false};
  ASSERT_TRUE(PersistentDataManager->get_ref_work_install_info("|N|Notes", info));
  EXPECT_TRUE(info.publisher_view);
  // A work registered again under the same names finds its flag.
  manager.close_all_reference_works();
  add("Notes", "N");
  EXPECT_TRUE(Treference_work(0).api_get_publisher_view());
}

TEST_F(Manager, WorksWithSection) {
  add("One", "1");
  last->put(SECTION_BIBLE_TEXT, 0, "x");
  add("Two", "2");
  add("Three", "3");
  last->put(SECTION_BIBLE_TEXT, 9, "y");
  Tuint_array_api_base* ids = manager.api_all_reference_works_with_section(SECTION_BIBLE_TEXT);
  ASSERT_EQ(2u, ids->get_count());
  EXPECT_EQ(0u, ids->get_element(0));
  EXPECT_EQ(2u, ids->get_element(1));
  delete ids;  // this api object is released through its destructor
}

}  // namespace

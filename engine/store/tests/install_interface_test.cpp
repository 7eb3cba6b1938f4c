// The install interface of the kvdb library over an engine work: defaults of a missing record,
// records written with separator byte 1 and read back, and the general-data items it keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "kvdb/install_interface.h"
#include "platform/loader.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

// Each test gets a fresh engine environment, kvdb.dll loaded at run time with its factory looked
// up by name, and an in-memory work registered with the manager. The interfaces a test creates run
// code from that library, so each must be given DestroySelf() before TearDown unloads it.
class InstallInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    library = platform::load_library("kvdb.dll");
    ASSERT_NE(library, nullptr) << platform::last_loader_message();
    create = platform::get_proc<decltype(&create_installint)>(library, "create_installint");
    ASSERT_NE(create, nullptr);
    work = new Tmemory_reference_work();
    // The name goes in before the work is registered, and the default texts are built from it, for
    // example "&King James" and "No King James referencing $r".
    work->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "King James");
    ASSERT_EQ(0u, ReferenceWorkManager->load_cache(work, "kjv.kdr"));
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT in SetUp has failed, so the library may still be null
    // here.
    if (library) platform::free_library(library);
  }
  // Returns the buffer whatever the getter reports, because a getter that answers false still
  // fills in its default. The buffer starts uninitialised, so this relies on the getter
  // terminating it in both cases.
  std::string text(bool (Tinstall_interface_base::*getter)(uint32_t, char*, uint32_t),
                   Tinstall_interface_base* ii, uint32_t key, bool* found = nullptr) {
    char buffer[256];
    const bool f = (ii->*getter)(key, buffer, sizeof buffer);
    if (found) *found = f;
    return buffer;
  }

  // Declared first so that it is destroyed last, after the other members.
  Tengine_test_environment env;
  platform::LibraryHandle library = nullptr;
  decltype(&create_installint) create = nullptr;
  Tmemory_reference_work* work = nullptr;
  // Id 0 is the first work registered, which SetUp asserts.
  Treference_work handle{0};
};

using I = Tinstall_interface_base;

TEST_F(InstallInterface, DefaultsOfAMissingRecord) {
  Tinstall_interface_base* ii = create(&handle);
  ASSERT_NE(ii, nullptr);
  EXPECT_EQ(0u, ii->next_key());
  const struct {
    bool (I::*getter)(uint32_t, char*, uint32_t);
    uint32_t key;
    const char* expected;
  } cases[] = {
      {&I::get_menu_text, 0, "&King James"},
      {&I::get_open_available_hint, 0, "King James"},
      {&I::get_open_button_name, 12, "CROSS_REFERENCE_OPEN_BUTTON"},
      {&I::get_open_not_available_hint, 3, "King James not available"},
      {&I::get_pathmark_available_hint, 3, "King James referencing $r"},
      {&I::get_pathmark_button_name, 13, "GREEK_HEBREW_PATHMARK_BUTTON"},
      {&I::get_pathmark_not_available_hint, 3, "No King James referencing $r"},
      {&I::get_window_type, 40, ""},
      {&I::get_menu_placement, 40, ""},
      {&I::get_category, 40, ""},
      {&I::get_disabled_hint, 40, "King James not available"},
      {&I::get_enabled_hint, 40, "King James"},
      {&I::get_menu_item_text, 40, "&King James"},
      {&I::get_bitmap, 40, "_OPEN_BUTTON"},
  };
  // For a missing record the button names come from the key taken as a category id: 12 gives
  // CROSS_REFERENCE and 13 gives GREEK_HEBREW. Key 40 has no category, so its window type is empty
  // and its bitmap is the bare suffix "_OPEN_BUTTON".
  for (const auto& c : cases) {
    // Starts as true so that a getter which never reports would fail the check below.
    bool found = true;
    EXPECT_EQ(c.expected, text(c.getter, ii, c.key, &found)) << c.expected;
    EXPECT_FALSE(found) << c.expected;
  }
  bool disabled = false;
  EXPECT_FALSE(ii->get_includes_disabled(0, disabled));
  EXPECT_TRUE(disabled);
  uint32_t count = 0;
  EXPECT_FALSE(ii->get_bitmap_count(40, count));
  EXPECT_EQ(1u, count);
  // Reading alone moved next_key() from 0 to one past the highest key asked for, 40.
  EXPECT_EQ(41u, ii->next_key());
  // A caller's buffer is never written past its size.
  char small[6] = "#####";
  // The size counts the terminator, so 4 leaves room for three characters.
  ii->get_menu_text(0, small, 4);
  EXPECT_STREQ("&Ki", small);
  ii->DestroySelf();
}

// Names match without regard to case but must have the exact spacing and punctuation: "Cross
// Reference" is 12, while the underscored form gives -1 like an unknown or empty name.
TEST_F(InstallInterface, CategoriesByName) {
  Tinstall_interface_base* ii = create(&handle);
  const struct {
    const char* name;
    int32_t id;
  } cases[] = {{"bible", 0},         {"Cross Reference", 12}, {"GREEK/HEBREW", 13},
               {"TIMELINE", 18},      {"music", 20},           {"CONCORDANCE", -1},
               {"CROSS_REFERENCE", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(c.id, ii->category_id(c.name)) << c.name;
  ii->DestroySelf();
}

TEST_F(InstallInterface, RecordsRoundTrip) {
  Tinstall_interface_base* ii = create(&handle);
  ii->set_menu_text(3, "&Dictionary");
  ii->set_includes_disabled(3, false);
  ii->write();
  // Each field is preceded by byte 1. The disabled flag comes first, as "N", although it was set
  // after the menu text, and the six fields never set stay empty.
  const char record[] = "\1N\1&Dictionary\1\1\1\1\1\1";  // eight fields, then the zero
  EXPECT_EQ(std::string(record, sizeof record),
            work->get(SECTION_INSTALL_INFORMATION, 3));
  // This item is one raw byte, not text: 0 after the first write() and 1 after the second.
  EXPECT_EQ(std::string(1, '\0'), work->get(SECTION_GENERAL_DATA, GD_INSTALL_INFORMATION));

  EXPECT_TRUE(ii->set_window_type(7, "BIBLE"));
  // False reports an unknown type, yet the value is stored and replaces "BIBLE", as the read back
  // below shows.
  EXPECT_FALSE(ii->set_window_type(7, "WT_UNKNOWN"));
  EXPECT_TRUE(ii->set_category(7, "dictionary\\Greek\\Lexicons"));
  // Unlike the window type, a refused category leaves the earlier one in place. Only the first
  // path part is matched, ignoring case, and it is stored in capitals.
  EXPECT_FALSE(ii->set_category(7, "nothing\\x"));
  ii->set_bitmap_count(7, "3");
  ii->write();
  EXPECT_EQ(std::string(1, '\1'), work->get(SECTION_GENERAL_DATA, GD_INSTALL_INFORMATION));
  ii->DestroySelf();

  // A new interface reads what was written.
  ii = create(&handle);
  bool found = false;
  EXPECT_EQ("&Dictionary", text(&I::get_menu_text, ii, 3, &found));
  EXPECT_TRUE(found);
  bool disabled = true;
  EXPECT_TRUE(ii->get_includes_disabled(3, disabled));
  EXPECT_FALSE(disabled);
  EXPECT_EQ("WT_UNKNOWN", text(&I::get_window_type, ii, 7));
  EXPECT_EQ("DICTIONARY\\Greek\\Lexicons", text(&I::get_category, ii, 7));
  // No bitmap was set, so the name is derived from the stored window type plus "_OPEN_BUTTON".
  EXPECT_EQ("WT_UNKNOWN_OPEN_BUTTON", text(&I::get_bitmap, ii, 7));
  uint32_t count = 0;
  EXPECT_TRUE(ii->get_bitmap_count(7, count));
  EXPECT_EQ(3u, count);
  Tblob_base* blob = _create_blob(0, 64);
  EXPECT_TRUE(ii->store(blob));
  // store() takes no key, and these are the values of key 7, the one last read. Strings end in
  // zero here instead of starting with byte 1. The literal is split before "3" because "\03" would
  // be read as a single octal escape.
  const char image[] = "\0WT_UNKNOWN\0\0\0" "3\0DICTIONARY\\Greek\\Lexicons\0\0\0";
  EXPECT_EQ(std::string(image, sizeof image),
            std::string(reinterpret_cast<char*>(blob->pointer(0)), blob->size()));
  blob->DestroySelf();
  ii->DestroySelf();
}

// Defaults apply field by field: the menu text present in the short record is found, while the
// button name beyond its end falls back to the one for category 0.
TEST_F(InstallInterface, DamagedRecordsGiveDefaults) {
  work->put(SECTION_INSTALL_INFORMATION, 0, std::string("\1Y\1Short", 8));  // no zero, 2 fields
  Tinstall_interface_base* ii = create(&handle);
  bool found = false;
  EXPECT_EQ("Short", text(&I::get_menu_text, ii, 0, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ("BIBLE_OPEN_BUTTON", text(&I::get_open_button_name, ii, 0, &found));
  EXPECT_FALSE(found);
  ii->DestroySelf();
}

TEST_F(InstallInterface, StartupTextIsKept) {
  // Without a section that a category needs there is no start-up text to write.
  Tinstall_interface_base* ii = create(&handle);
  EXPECT_FALSE(ii->has_startup());
  ii->DestroySelf();
  EXPECT_EQ("", work->get(SECTION_GENERAL_DATA, GD_STARTUP));

  work->put(SECTION_BIBLE_TEXT, 0, "text");
  ii = create(&handle);
  EXPECT_TRUE(ii->has_startup());
  EXPECT_TRUE(ii->has_startup(0));
  EXPECT_FALSE(ii->has_startup(1));
  // Byte 1 opens each of the two entries and byte 2 separates their seven fields. The last field
  // is the digit "2" while disabled is included, which is the default, and it stands in its own
  // literal so that "\2" does not absorb it.
  const std::string entry =
      "\1\2Bookshelf\2&King James\2BIBLE\2BIBLE_OPEN_BUTTON\2King James\2King James not "
      "available\2" "2"
      "\1\2Pathmarker\2&King James\2BIBLE\2BIBLE_PATHMARK_BUTTON\2King James referencing "
      "$r\2No King James referencing $r\2" "2";
  char* all = nullptr;
  EXPECT_TRUE(ii->get_startup(all));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(entry, all);
  // The text is handed over to the caller, who releases it with free().
  std::free(all);
  ii->DestroySelf();
  // The first interface on a work without (10, 24) writes it.
  EXPECT_EQ(entry + '\0', work->get(SECTION_GENERAL_DATA, GD_STARTUP));

  // An interface that changes nothing leaves the item as it is; one that sets a field refreshes.
  work->put(SECTION_GENERAL_DATA, GD_STARTUP, std::string("old\0", 4));
  ii = create(&handle);
  ii->DestroySelf();
  EXPECT_EQ(std::string("old\0", 4), work->get(SECTION_GENERAL_DATA, GD_STARTUP));
  ii = create(&handle);
  // There is no write() here; destroying the interface after a change is enough to refresh the
  // start-up item.
  ii->set_includes_disabled(0, false);
  ii->DestroySelf();
  std::string refreshed = entry;
  // Looks for the digit '2', not the separator byte 2. The first one closes the Bookshelf entry
  // and the last character closes Pathmarker; clearing the flag turns both into '1'.
  refreshed[refreshed.find('2', 10)] = '1';
  refreshed.back() = '1';
  EXPECT_EQ(refreshed + '\0', work->get(SECTION_GENERAL_DATA, GD_STARTUP));

  // A read-only work is never rewritten.
  work->set_read_only_flag(true);
  // Taken after the flag is set, so the comparison covers only what the interface does.
  const uint32_t changes = work->changes();
  ii = create(&handle);
  ii->set_menu_text(0, "&Other");
  ii->DestroySelf();
  EXPECT_EQ(changes, work->changes());
}

}  // namespace

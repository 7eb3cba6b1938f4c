// The engine library as a client loads it: its C-linkage value factories, and what a client sees
// when it uses the Bible information before the engine's start-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine_refs/bible_keys.h"
#include "platform/loader.h"
#include "test_root.h"

namespace {

class EngineLibraryTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    library_ = platform::load_library("kavrel.dll");
    ASSERT_NE(library_, nullptr) << platform::last_loader_message();
  }
  void TearDown() override {
    // TearDown runs even when the load in SetUp failed, so the handle may be null here.
    if (library_) platform::free_library(library_);
    TempRootTest::TearDown();
  }
  platform::LibraryHandle library_ = nullptr;
};

TEST_F(EngineLibraryTest, ValueFactoriesAreExported) {
  const char* const names[] = {
      "_create_bblbook_default", "_create_bblbook_pchar", "_create_bblbook_key", "_copy_bblbook",
      "_create_bblchpt_default", "_create_bblchpt_pchar", "_create_bblchpt_key", "_copy_bblchpt",
      "_create_bblverse_default", "_create_bblverse_pchar", "_create_bblverse_key",
      "_copy_bblverse", "_create_vrsrange_default", "_create_vrsrange_verse",
      "_create_vrsrange_pchar", "_copy_vrsrange", "_create_bblrefli_default",
      "_create_bblrefli_vrsrange", "_create_bblrefli_pchar", "_create_bblrefli_uint",
      "_create_bblrefli_verse", "_create_section_default", "_create_section_uint",
      "_create_section_id", "_create_section_pchar", "_copy_section", "_create_strongs_default",
      "_create_strongs_pchar", "_create_kavreldate_default", "_create_kavreldate_pchar",
      "_create_kavreldate_uint", "_copy_kavreldate", "_create_daterange_default",
      "_create_daterange_pchar", "_create_daterange_short", "_create_daterange_date1",
      "_create_daterange_date2", "_create_daterange_uint", "_create_keyoffset_default",
      "_create_keyoffset_key", "_create_keyoffset_offset", "_copy_keyoffset",
      "_create_sectionhit_default", "_create_sectionhit_uint", "_create_sectionhit_paragraph",
      "_create_sectionhits_default", "_create_sectionhits_uint", "_create_outlint",
      "_create_paratype_default", "_create_paratype_RW", "_create_paratype_blob",
      "_create_paratype_pchar", "_create_texttype_default", "_create_texttype_blob",
      "_create_texttype_rw", "_create_texttype_pchar", "_create_datekey_rw",
      "_create_datekey_index", "creator",
  };
  // The expectation does not stop the loop, so one run reports every name that cannot be found.
  for (const char* name : names)
    EXPECT_NE(platform::get_proc_address(library_, name), nullptr) << name;
}

// The names the library exports: its factories and compiler entry points, nothing of its C++
// insides (classes, templates, the source compiler).
TEST_F(EngineLibraryTest, OnlyTheFactoriesAndEntryPointsAreExported) {
  // nm needs the path of the real file, not the name that the loader is given.
  const std::string file = platform::library_file_for("kavrel.dll");
  ASSERT_FALSE(file.empty());
  // Lists the dynamic symbols that the library itself defines. Error output is thrown away, so a
  // missing tool shows only as an empty list and a non-zero exit status.
  FILE* nm = ::popen(("nm -D --defined-only '" + file + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::vector<std::string> names;
  char line[4096];
  while (std::fgets(line, sizeof line, nm)) {
    std::string l(line);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    // The symbol is whatever follows the last blank: "0000000000001139 T creator" gives "creator".
    // For a line without a blank, npos + 1 wraps to 0 and the whole line is kept.
    names.push_back(l.substr(l.find_last_of(' ') + 1));
  }
  // Skips only if nm failed and also printed nothing. An empty list with a zero exit status goes
  // on and fails at the count below.
  if (::pclose(nm) != 0 && names.empty()) GTEST_SKIP() << "nm is not available";
  EXPECT_GE(names.size(), 50u);
  // A search backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  auto starts = [](const std::string& s, const char* p) { return s.rfind(p, 0) == 0; };
  for (const std::string& name : names) {
    // "create_sourcecompiler" has the allowed prefix "create_" but is excluded by name, so
    // exporting it fails the test.
    const bool listed = starts(name, "_create_") || starts(name, "_copy_") ||
                        (starts(name, "create_") && name != "create_sourcecompiler") || name == "creator" ||
                        name == "keycomp_initialize" || name == "textcomp_initialize";
    EXPECT_TRUE(listed) << name;
  }
}

TEST_F(EngineLibraryTest, BibleInformationBeforeStartUp) {
  // The function type has to be spelled out correctly here, as a C-linkage symbol carries no
  // signature to check it against.
  auto create_verse =
      platform::get_proc<Tbible_verse_base* (*)(const char*)>(library_, "_create_bblverse_pchar");
  auto create_list = platform::get_proc<void* (*)(const char*)>(library_, "_create_bblrefli_pchar");
  // A missing symbol ends the test here, before the null pointer could be called.
  ASSERT_NE(create_verse, nullptr);
  ASSERT_NE(create_list, nullptr);
  // No exception crosses the export: the factory answers null and the engine records the error.
  EXPECT_EQ(create_verse("Gen 1:1"), nullptr);
  EXPECT_EQ(create_list("Gen 1:1; 2:3"), nullptr);
  const std::string log = read_file("c/except.log");
  const std::string record = ": bibleinfo not initialized";
  const size_t first = log.find(record);
  ASSERT_NE(first, std::string::npos) << log;
  // Each record ends with its NUL byte.
  EXPECT_EQ(log[first + record.size()], '\0');
  EXPECT_EQ(log.back(), '\0');
  // Starting one past the first hit demands a second record, since both refused factory calls must
  // have logged their own.
  EXPECT_NE(log.find(record, first + 1), std::string::npos);

  // A default verse needs no canon.
  auto create_default =
      platform::get_proc<Tbible_verse_base* (*)()>(library_, "_create_bblverse_default");
  Tbible_verse_base* verse = create_default();
  ASSERT_NE(verse, nullptr);
  EXPECT_FALSE(verse->is_valid());
  // The object is given back through its own method, and before TearDown unloads the library whose
  // code it runs.
  verse->DestroySelf();
}

}  // namespace

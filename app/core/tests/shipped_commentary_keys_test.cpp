// The commentary key of a verse-range text over the shipped commentaries (Scofield's notes and
// the Treasury of David), in the test's own engine and catalogue with the program's canon: copies
// of the works as the CTest fixture shipped_works installed them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/engine_bridge.h"
#include "app_core/key_conversion.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "kvpdm/pdm.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"
#include "testsupport/book_names.h"

namespace {

using namespace foundation;

const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");


class ShippedCommentaryKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    Write_Book_Names();
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    for (const char* name : {"KJV", "Scofield", "TDavid"}) {
      const int32_t id = env.install_copy(shipped_works + "/" + name + ".KSR");
      ASSERT_GE(id, 0) << name;
      catalogue.push_back(app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id)));
    }
  }
  void TearDown() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  app_core::TReference_Work_Info& info(size_t n) { return *app_core::Reference_Work_List().Get_Item(catalogue[n]); }
  // Whether the range of the commentary's key holds the first or the last verse of the text.
  bool holds(size_t work, int32_t key, const std::string& text) {
    if (key < 0) return false;
    app_core::TBible_Info& bible = app_core::Bible_Info();
    const std::string range = info(work).Verse_Range_Text(uint32_t(key));
    const uint32_t start = bible.Parse_Reference(range), end = bible.Last_Key_In_Range(range);
    const uint32_t first = bible.Parse_Reference(text), last = bible.Last_Key_In_Range(text);
    return (start <= first && first <= end) || (start <= last && last <= end);
  }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  std::vector<int32_t> catalogue;  // KJV, Scofield, TDavid
};

constexpr size_t KJV = 0, SCOFIELD = 1, TDAVID = 2;

// Every note's own range text finds a note whose range holds that text's first or last verse, in
// both commentaries.
TEST_F(ShippedCommentaryKeys, EveryNoteIsFoundByItsOwnRange) {
  for (size_t work : {SCOFIELD, TDAVID}) {
    const uint32_t first = info(work).First_Key(DK_Commentary_Verse);
    const uint32_t last = info(work).Last_Key(DK_Commentary_Verse);
    ASSERT_NE(first, 0xFFFFFFFFu);  // the engine's "no key"
    ASSERT_LT(first, last);
    int32_t missed = 0;
    for (uint32_t key = first; key <= last; ++key) {
      const std::string range = info(work).Verse_Range_Text(key);
      if (range.empty()) continue;
      const int32_t found = app_core::Commentary_Key_For_Text(catalogue[work], range);
      if (!holds(work, found, range)) {
        ++missed;
        ADD_FAILURE() << info(work).Short_Name() << " note " << key << " \"" << range << "\" found " << found;
      }
      if (missed > 5) return;
    }
  }
}

// Texts of one verse or a range find the note whose range holds their first verse, else their
// last (each note of the Treasury of David covers its whole psalm, so a verse deep in Psalm 119
// finds the psalm's note); a verse no note covers gives the last note that starts before it; a
// text that is no verse, or a work without verse commentary, gives -1. Scofield has no note on
// Matthew 1:1 (its first note in Matthew is on 1:10): "Matt 1:1" finds the last note before it,
// not the later one.
TEST_F(ShippedCommentaryKeys, VersesAndRanges) {
  struct Tcase {
    size_t work;
    std::string text, note;
  } cases[] = {
      {SCOFIELD, "John 3:16", "John 3:16"},       {SCOFIELD, "Gen 1:1", "Genesis 1:1"},
      {SCOFIELD, "Gen 1:1-3", "Genesis 1:1"},     {SCOFIELD, "John 3:17-18", "John 3:17"},
      {SCOFIELD, "Matt 1:1", "Malachi 4:6"},
      {TDAVID, "Ps 23:1", "Psalms 23"},           {TDAVID, "Ps 1:1", "Psalms 1"},
      {TDAVID, "Ps 119:1-3", "Psalms 119"},       {TDAVID, "Psalms 119:105", "Psalms 119"},
      {TDAVID, "Ps 120:2", "Psalms 120"},
      // between notes
      {SCOFIELD, "Gen 1:4", "Genesis 1:3"},       {SCOFIELD, "Rev 22:21", "Revelation 22:19"},
  };
  for (const Tcase& c : cases) {
    const int32_t key = app_core::Commentary_Key_For_Text(catalogue[c.work], c.text);
    ASSERT_GE(key, 0) << c.text;
    EXPECT_EQ(info(c.work).Verse_Range_Text(uint32_t(key)), c.note) << c.text;
  }
  EXPECT_EQ(app_core::Commentary_Key_For_Text(catalogue[SCOFIELD], "Nowhere 99"), -1);
  EXPECT_EQ(app_core::Commentary_Key_For_Text(catalogue[KJV], "John 3:16"), -1);
}

}  // namespace

// The engine accessor, the commentary manager and the Bible information service over the
// engine's own code in this process, with fixture works held in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/commentary_manager.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "engine_api/reference_service_api.h"
#include "engine_api/work_service_api.h"
#include "engine_api/wrapper_values.h"
#include "engine_refs/bible_info.h"
#include "foundation/lists.h"
#include "kvutil/intset.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

// These tests hand a real engine over with Use_Engine and check how the application's wrappers
// translate between positions in the catalogue and engine work numbers, and how they pass on
// texts. The fixture registers two works, then a test picks with catalogue() which engine numbers
// the catalogue holds and in what order, so that a position and an engine number can differ.
// array_of builds the engine arrays that cross the boundary, and the tests release them with
// Destroy_Engine_Object. The last test stands outside the fixture because it needs the globals
// gone.
Tuint_array_api_base* array_of(const std::vector<uint32_t>& numbers) {
  Tuint_array_api_base* array = _create_ua_api(0, 4);
  for (uint32_t n : numbers) array->append(n);
  return array;
}

// Catalogue entries with these engine indexes.
void catalogue(const std::vector<int32_t>& engine_indexes) {
  // Clearing first makes each call replace the catalogue, so the cases of a loop don't build on
  // one another.
  app_core::Reference_Work_List().Clear();
  for (int32_t index : engine_indexes) app_core::Reference_Work_List().Add(new app_core::TReference_Work_Info(index));
}

class Accessor : public ::testing::Test {
 protected:
  Accessor() {
    psalms = works.add("PSALMS.KDR", "Psalm Notes", "PsN");
    notes = works.add("NOTES.KDR", "Study Notes", "Notes");
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  // Teardown mirrors the setup: the catalogue and the globals go while the engine is still in
  // place, and the engine is taken back last.
  ~Accessor() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
  Tfixture_works works;
  uint32_t psalms = 0, notes = 0;
};

}  // namespace

TEST_F(Accessor, CatalogueIndexesAndEngineIds) {
  struct Case {
    std::vector<int32_t> catalogue;  // the engine index of each entry
    int32_t index, engine_id;        // Engine_Work_Id(index)
    int32_t id, catalogue_index;     // Catalogue_Index_Of_Engine_Id(id)
  } cases[] = {
      // Before the catalogue is loaded its indexes are the engine's.
      {{}, -1, -1, 1, 1},
      {{}, 3, 3, -1, -1},
      {{1, 0}, -1, -1, 0, 1},
      {{1, 0}, 0, 1, 1, 0},
      {{5, 2, 5}, 2, 5, 5, 0},
      {{5, 2}, 1, 2, 7, -1},
  };
  // With {5, 2, 5}, position 2 holds 5, so Engine_Work_Id(2) is 5, while looking up 5 gives 0, the
  // first of the two entries that hold it. With {5, 2}, no entry holds 7, so the lookup gives -1.
  for (const Case& c : cases) {
    catalogue(c.catalogue);
    EXPECT_EQ(app_core::Engine_Work_Id(c.index), c.engine_id) << c.index;
    EXPECT_EQ(app_core::Catalogue_Index_Of_Engine_Id(c.id), c.catalogue_index) << c.id;
  }
  catalogue({1, 0});
  // Once the catalogue has entries, a position past its end throws; only an empty catalogue passes
  // 3 through as 3.
  EXPECT_THROW(app_core::Engine_Work_Id(2), foundation::EList_Error);
}

TEST_F(Accessor, AWorksPictureComesBackAsItsBytesForTheCallerToRelease) {
  works.work(notes)->put(SECTION_BITMAPS, 7, "GIF89a-bytes");
  // The catalogue's first entry is the engine's second work.
  catalogue({int32_t(notes), int32_t(psalms)});
  Tex_image_api* picture = app_core::Engine_Image(0, 7);
  ASSERT_NE(picture, nullptr);
  // "GIF89a-bytes" is 12 bytes long. The length is asserted first because the next check reads 12
  // bytes from the buffer.
  ASSERT_EQ(picture->get_length(), 12u);
  EXPECT_EQ(std::string(static_cast<const char*>(picture->get_data_buff()), 12), "GIF89a-bytes");
  app_core::Destroy_Engine_Object(picture);
}

TEST_F(Accessor, ParticipatingWorksCrossAsCatalogueIndexes) {
  // The catalogue has the second work only.
  catalogue({int32_t(notes)});
  Tuint_array_api_base* both = array_of({psalms, notes});
  CommentaryManagerApi.set_participation_list(both);
  app_core::TCommentary_Manager& manager = app_core::Commentary_Manager();
  Tuint_array_api_base* listed = manager.Participation_List();
  // The work missing from the catalogue keeps its place as 0xFFFFFFFF, which is -1 unsigned, and
  // isn't dropped; the other is the catalogue's only entry, so it becomes 0.
  EXPECT_EQ(numbers_of(listed), (std::vector<uint32_t>{0xFFFFFFFFu, 0}));
  app_core::Destroy_Engine_Object(listed);

  Tuint_array_api_base* first_entry = array_of({0});
  manager.Set_Participation_List(first_entry);
  // The opposite direction: position 0 was set through the manager, and the engine reports the
  // work's own number. The array is reused, and its two earlier numbers are replaced.
  CommentaryManagerApi.get_participation_list(both);
  EXPECT_EQ(numbers_of(both), std::vector<uint32_t>{notes});
  app_core::Destroy_Engine_Object(first_entry);
  app_core::Destroy_Engine_Object(both);
}

TEST_F(Accessor, BibleInformationAnswersAsTheEngine) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  Tbible_info_api& engine = app_core::Engine_Bible_Info();
  // An empty engine text is an empty string.
  EXPECT_EQ(bible.Book_As_String(200, STYLE_DEFAULT), "");
  EXPECT_EQ(bible.Verse_Range_As_String(INVALID_KEY, INVALID_KEY, STYLE_DEFAULT), "");
  EXPECT_FALSE(bible.Is_Valid_Verse_Range("no verse"));
  EXPECT_EQ(bible.Verses_In_Range("no verse"), 0u);

  const uint32_t john = bible.Book_As_Key("John");
  EXPECT_EQ(john, engine.api_book_as_key("John"));
  EXPECT_EQ(bible.Book_As_String(john, 0), "John");
  EXPECT_EQ(bible.Chapter_As_Key("John 3"), engine.api_chapter_as_key("John 3"));
  EXPECT_EQ(bible.Verses_In_Range("John 3:16-18"), 3u);
  // A round trip: the first and last keys are parsed from the text separately, and together they
  // must give the same text back.
  EXPECT_EQ(bible.Verse_Range_As_String(bible.Parse_Reference("John 3:16-18"), bible.Last_Key_In_Range("John 3:16-18"),
                                        STYLE_DEFAULT),
            "John 3:16-18");

  const uint32_t style = bible.Default_Abbreviation_Style();
  for (uint32_t set : {2u, 0u}) {
    bible.Set_Default_Abbreviation_Style(set);
    EXPECT_EQ(bible.Default_Abbreviation_Style(), set);
  }
  bible.Set_Default_Abbreviation_Style(style);
}

// A text longer than any fixed buffer the engine could be given comes back whole.
TEST_F(Accessor, LongEngineTextsComeBackWhole) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  std::string categories;
  // Rebuilds the list in the form Set_Categories takes, a "|" before each name, so that it can be
  // put back at the end. The first empty name marks the end of the list.
  for (uint32_t i = 0; !bible.Category_As_String(i).empty(); ++i) categories += "|" + bible.Category_As_String(i);
  ASSERT_FALSE(categories.empty());
  const std::string long_name(1500, 'x');
  bible.Set_Categories("|Full|" + long_name);
  EXPECT_EQ(bible.Category_As_String(1), long_name);
  EXPECT_EQ(bible.Category_As_String(0), "Full");
  bible.Set_Categories(categories);
}

// Relies on no engine being in use, which the fixture's destructor sees to after each of its
// tests.
TEST(ProgramGlobals, NoBibleInformationWithoutTheEngine) {
  app_core::Finalize_Globals();
  EXPECT_THROW(app_core::Bible_Info(), app_core::ENo_Engine);
  EXPECT_THROW(app_core::Engine_Bible_Info(), app_core::ENo_Engine);
  EXPECT_THROW(app_core::Commentary_Manager(), app_core::ENo_Engine);
}

// Generic references over works that the reference-work manager holds: validation asks the
// manager and the work, and the text form names the work by its short name.
#include <gtest/gtest.h>

#include <string>

#include "engine_api/exceptions.h"
#include "engine_refs/generic_reference.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

Tgeneric_reference ref(uint32_t work, uint32_t section, uint32_t k1, uint32_t k2) {
  return Tgeneric_reference(work, section, Tkey_offset(k1, 0), Tkey_offset(k2, 0));
}

TEST(ManagerWorks, GenericReferencesAskTheManager) {
  Tengine_test_environment env;
  auto* work = new Tmemory_reference_work("C:\\Works\\Notes.kdr");
  work->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Study Notes");
  work->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "NOTES");
  work->put_text(SECTION_GENERAL_TEXT, 3, "three");
  work->put_text(SECTION_GENERAL_TEXT, 5, "five");
  work->put_text(SECTION_MAP_NAMES, 3, "Bethel");
  const uint32_t id = ReferenceWorkManager->load_cache(work, "C:\\Works\\Notes.kdr");
  ASSERT_NE(id, NO_REFERENCE_WORK);

  // Valid only where the work has records at both keys.
  EXPECT_TRUE(ref(id, SECTION_GENERAL_TEXT, 3, 5).is_valid());
  EXPECT_FALSE(ref(id, SECTION_GENERAL_TEXT, 3, 4).is_valid());
  EXPECT_FALSE(ref(id + 1, SECTION_GENERAL_TEXT, 3, 5).is_valid());
  EXPECT_TRUE(ref(UNQUALIFIED_REFERENCE_WORK, SECTION_GENERAL_TEXT, 3, 4).is_valid());

  EXPECT_EQ(ref(id, SECTION_GENERAL_TEXT, 3, 5).as_string(0, true, false),
            "NOTES#GENERAL_TEXT:(3,0), (5,0)");
  EXPECT_EQ(ref(id, SECTION_MAP_TEXT, 3, 3).as_string(0, true, false), "NOTES#Bethel");
  EXPECT_THROW(ref(id + 1, SECTION_MAP_TEXT, 3, 3).as_string(0, true, false), Xout_of_bounds);

  // Once the works are closed no reference to them is valid.
  ReferenceWorkManager->close_all_reference_works();
  EXPECT_FALSE(ref(id, SECTION_GENERAL_TEXT, 3, 5).is_valid());
}

TEST(ManagerWorks, WithoutTheGlobalsOnlyTheUnqualifiedWork) {
  {
    Tengine_test_environment env;
    EXPECT_FALSE(ref(0, SECTION_GENERAL_TEXT, 3, 5).is_valid());
  }
  EXPECT_FALSE(engine_globals_built());
  EXPECT_TRUE(ref(UNQUALIFIED_REFERENCE_WORK, SECTION_GENERAL_TEXT, 3, 4).is_valid());
  EXPECT_THROW(ref(0, SECTION_GENERAL_TEXT, 3, 5).as_string(0, true, false), Xout_of_bounds);
}

}  // namespace

// Reference values over the engine's own objects in this process (topic lists are shown by
// catalogue_dump over works with topics).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/topic_list.h"
#include "engine_api/creator.h"
#include "engine_refs/generic_reference.h"
#include "engine_refs/key_offset.h"
#include "foundation/data_kinds.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"

namespace {

using namespace foundation;
using app_core::TVLDR_Reference;

class Values : public ::testing::Test {
 protected:
  Values() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  ~Values() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
};

TEST_F(Values, AReferenceSpeaksInDataKinds) {
  Tcreator& engine = app_core::Get_Engine();
  Tkey_offset_api* first = engine.key_offset_key_only(5);
  Tkey_offset_api* last = engine.key_offset_key_only(9);
  std::unique_ptr<TVLDR_Reference> bible(TVLDR_Reference::Create_For_Kind(DK_Bible, first, last));
  EXPECT_EQ(bible->Engine_Reference()->api_section(), uint32_t(SECTION_BIBLE_TEXT));
  EXPECT_EQ(bible->Get_Data_Kind(), DK_Bible);
  EXPECT_EQ(bible->Get_First_Key(), 5u);
  EXPECT_EQ(bible->Get_Last_Key(), 9u);
  // A kind without a section reaches the engine as the invalid section.
  TVLDR_Reference plain;
  plain.Set_All(nullptr, DK_Unknown, first, last);
  EXPECT_EQ(plain.Engine_Reference()->api_section(), uint32_t(INVALID_SECTION));
  EXPECT_EQ(plain.Get_Data_Kind(), DK_Unknown);
  plain.Set_Tag(17);
  EXPECT_EQ(plain.Get_Tag(), 17u);
  app_core::Destroy_Engine_Object(first);
  app_core::Destroy_Engine_Object(last);

  // A value over another's reference leaves it to its owner.
  TVLDR_Reference* over = TVLDR_Reference::Create_Over(bible->Engine_Reference());
  delete over;
  EXPECT_EQ(bible->Get_Data_Kind(), DK_Bible);
}

}  // namespace

// The search hit list over the engine's own hit lists in this process (reference counting, who
// releases the engine list, combining), the work/kind/key list and the command-number texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "engine_api/creator.h"
#include "engine_api/list_api.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"
#include "foundation/lists.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"

namespace {

using app_core::TSearch_Hit_List;

// Shared by all counted lists in the process, so a test sets it to 0 before it relies on it.
int destroyed = 0;

// A hit list that counts its own end.
class Tcounted_list final : public TSearch_Hit_List {
 public:
  ~Tcounted_list() override { ++destroyed; }
};

class Hit_List : public ::testing::Test {
 protected:
  // The engine comes first and the managers second; the destructor undoes them in reverse.
  Hit_List() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  ~Hit_List() override {
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // Appends hits of work 4, verse-range commentary, at the keys.
  void add_hits(TSearch_Hit_List& list, std::initializer_list<uint32_t> keys) {
    for (uint32_t key : keys) {
      Tsection_hit_base* hit = app_core::Get_Engine().section_hit(4, SECTION_VERSE_RANGE_COMMENTARY, key, 1, 2, -1);
      list.Append(hit);
      // The hit belongs to this helper and is deleted right after Append, so the tests rely on the
      // list not needing that object any more.
      delete hit;
    }
  }
  Tengine_test_environment env;
};

// A new list starts at 0 references, not 1. Two attaches make 2, the first detach leaves 1, and
// the second frees the list, after which only the counter may be read.
TEST_F(Hit_List, TheLastDetachFreesTheList) {
  destroyed = 0;
  auto* list = new Tcounted_list;
  EXPECT_EQ(list->Reference_Count(), 0);
  EXPECT_EQ(list->Attach(), list);
  list->Attach();
  EXPECT_EQ(list->Reference_Count(), 2);
  list->Detach();
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(list->Reference_Count(), 1);
  list->Detach();
  EXPECT_EQ(destroyed, 1);
  // A list never attached may not be detached; its owner frees it.
  auto* never = new Tcounted_list;
  // The refused detach must leave the list alive: the delete that follows would otherwise free it
  // twice, and the counter would not stand at 2.
  EXPECT_THROW(never->Detach(), std::logic_error);
  delete never;
  EXPECT_EQ(destroyed, 2);
}

TEST_F(Hit_List, AListOverAGivenEngineListLeavesItToItsOwner) {
  Tsection_hits_api* hits = app_core::Get_Engine().section_hits();
  TSearch_Hit_List* over = TSearch_Hit_List::Create_On_Hits(hits);
  EXPECT_FALSE(over->Owns_Hits());
  add_hits(*over, {7});
  delete over;
  // The hit added through the wrapper is still in the engine list after the wrapper is gone. The
  // test made that list, so it also has to destroy it.
  EXPECT_EQ(hits->count(), 1u);
  app_core::Destroy_Engine_Object(hits);
  TSearch_Hit_List own;
  EXPECT_TRUE(own.Owns_Hits());
}

// Combining adds the other list's hits and leaves the other list as it was: {5} with {10, 20}
// gives 3 and 2. Work and kind must be right whichever side the hits came from, and two empty
// lists give an empty one.
TEST_F(Hit_List, Combine) {
  struct Case {
    std::initializer_list<uint32_t> mine, other;
    uint32_t count;
    bool takes_work;
  } cases[] = {
      {{}, {10, 20, 30}, 3, true},
      {{10, 20, 30}, {}, 3, true},
      {{}, {}, 0, false},
      {{5}, {10, 20}, 3, true},
  };
  for (const Case& c : cases) {
    TSearch_Hit_List mine, other;
    add_hits(mine, c.mine);
    add_hits(other, c.other);
    mine.Combine(other);
    EXPECT_EQ(mine.Count(), c.count);
    EXPECT_EQ(other.Count(), c.other.size());
    if (c.takes_work) {
      EXPECT_EQ(mine.Reference_Work(), 4);
      EXPECT_EQ(mine.Data_Kind(), foundation::DK_Commentary_Verse);
    } else {
      EXPECT_TRUE(mine.Is_Empty());
    }
  }
}

TEST(RSK_List, RecordsAreSixteenZeroedBytes) {
  app_core::TRSK_List list;
  EXPECT_EQ(list.Add(5, foundation::DK_Bible, 1000), 0);
  app_core::TRSK_Record record;
  // Filled with a non-zero pattern first, so the zeros found in the reserved bytes must have been
  // written by Get_Record and cannot be chance contents of the stack.
  std::memset(&record, 0xAB, sizeof record);
  list.Get_Record(0, record);
  EXPECT_EQ(record.Work, 5);
  EXPECT_EQ(record.Kind, foundation::DK_Bible);
  EXPECT_EQ(record.Key, 1000u);
  EXPECT_EQ(record.First, 1000u);
  const uint8_t zeros[3] = {0, 0, 0};
  EXPECT_EQ(std::memcmp(record.Reserved, zeros, 3), 0);

  app_core::TRSK_Record hit;
  // Key 25 and first 3 differ on purpose, whereas Add with a key alone set both to 1000.
  app_core::Make_RSK(-1, foundation::DK_Lexicon, 25, 3, hit);
  list.Put_Record(0, hit);
  EXPECT_EQ(list.Add_Record(hit), 1);
  list.Get_Record(0, record);
  EXPECT_EQ(record.Work, -1);
  EXPECT_EQ(record.First, 3u);
  // Records 0 and 1 exist by now, so 2 is the first index past the end.
  EXPECT_THROW(list.Get_Record(2, record), foundation::EList_Error);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// 65526 lies just below the named 65527 and, like 0, comes back as plain decimal digits.
TEST(Command_Numbers, Texts) {
  const std::pair<uint32_t, const char*> cases[] = {
      {65530, "CBCOMMAND_Scroll"},     {65526, "65526"},
      {65527, "CBCOMMAND_Data_Source_Change"}, {65535, "CBCOMMAND_Properties"},
      {0, "0"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(app_core::Command_Number_Text(number), text);
}

}  // namespace

// Book outlines and Bible reference lists as the program holds them: the outline's answers passed
// on (with -1 where the engine answers that there is none), its nodes walked as debug items, and a
// typed reference text turned into the engine's first keys.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_display/bible_reference_list.h"
#include "app_display/book_outline.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_api/list_api.h"
#include "engine_navigate/outline_interface.h"
#include "engine_refs/bible_info.h"
#include "kvutil/intset.h"
#include "testsupport/engine_env.h"

using namespace display;

namespace {

// An outline of three nodes in reading order: 0 "Part One" with the children 1 "Chapter A" and
// 2 "Chapter B". Whatever the engine would refuse answers false.
class Tsmall_outline : public Toutline_interface_api {
 public:
  // The path spells out the way from the top node, joined by backslashes, and is the text
  // api_get_id compares. The children hold node ids, in reading order.
  struct Tnode {
    std::string title, path;
    std::vector<uint32_t> children;
  };
  // The ids run from 0 to 2 in reading order without gaps. api_get_next, api_get_prior,
  // api_get_parent and api_last have these numbers written into them, so a node added here needs
  // those methods changed as well.
  std::map<uint32_t, Tnode> nodes{{0, {"Part One", "\\Part One", {1, 2}}},
                                  {1, {"Chapter A", "\\Part One\\Chapter A", {}}},
                                  {2, {"Chapter B", "\\Part One\\Chapter B", {}}}};
  // Points at a flag in the test, which must outlive the outline because the destructor writes
  // through it. Null means that nobody wants to know.
  bool* destroyed = nullptr;

  ~Tsmall_outline() override {
    if (destroyed) *destroyed = true;
  }
  // The id is checked before nodes[id] is read, since operator[] of a std::map would insert an
  // empty node for an unknown id and valid() would then accept it.
  uint32_t api_children_count(uint32_t id) override { return valid(id) ? uint32_t(nodes[id].children.size()) : 0; }
  uint32_t api_first() override { return 0; }
  // Appends to what the array already holds. For an unknown id the array stays as it was.
  bool api_get_children(uint32_t id, Tuint_array_api_base* children) override {
    if (!valid(id)) return false;
    for (uint32_t c : nodes[id].children) children->append(c);
    return true;
  }
  // The whole path has to match, not just the title. On a miss id is left untouched, so the -1 the
  // first test sees after a failed Get_Id does not come from here.
  bool api_get_id(const char* path, uint32_t& id) override {
    for (auto& [n, node] : nodes)
      if (node.path == path) return id = n, true;
    return false;
  }
  // Reading order goes down into the children, so the node after 0 is its first child 1. For 2 and
  // for unknown ids the answer is false and next keeps its value.
  bool api_get_next(uint32_t id, uint32_t& next) override { return id < 2 ? (next = id + 1, true) : false; }
  bool api_get_parent(uint32_t id, uint32_t& parent) override { return id == 1 || id == 2 ? (parent = 0, true) : false; }
  // The caller's buffer must have room for api_path_size(id) characters. The comma expression
  // turns the finished copy into true.
  bool api_get_path(uint32_t id, char* buffer) override {
    return valid(id) && (std::strcpy(buffer, nodes[id].path.c_str()), true);
  }
  bool api_get_index_path(uint32_t, Tuint_array_api_base*) override { return false; }
  // The lower bound matters because ids are unsigned: 0 - 1 would wrap round to 4294967295.
  bool api_get_prior(uint32_t id, uint32_t& prior) override { return id >= 1 && id <= 2 ? (prior = id - 1, true) : false; }
  bool api_get_title(uint32_t id, char* buffer) override {
    return valid(id) && (std::strcpy(buffer, nodes[id].title.c_str()), true);
  }
  bool api_has_children(uint32_t id) override { return api_children_count(id) > 0; }
  bool api_is_valid(uint32_t id) override { return valid(id); }
  uint32_t api_last() override { return 2; }
  // Counts the terminating null that strcpy writes: "\Part One" has 9 characters, so the answer is
  // 10. An unknown node gives 0, which no real path can give.
  uint32_t api_path_size(uint32_t id) override { return valid(id) ? uint32_t(nodes[id].path.size() + 1) : 0; }
  uint32_t api_reference_work_id() override { return 7; }
  uint32_t api_title_size(uint32_t id) override { return valid(id) ? uint32_t(nodes[id].title.size() + 1) : 0; }

 private:
  // Looks up with count, which adds nothing to the map. A negative number converted to uint32_t
  // becomes a huge id, -5 turning into 4294967291, and so is not found.
  bool valid(uint32_t id) const { return nodes.count(id) != 0; }
};

using TOwned = std::unique_ptr<TDebug_Iterator, TRelease_Iterator>;

}  // namespace

TEST(BookOutline, PassesTheOutlinesAnswersOnWithMinusOneForNone) {
  display_test::App();
  bool destroyed = false;
  auto* engine_outline = new Tsmall_outline;
  engine_outline->destroyed = &destroyed;
  // The wrapper takes over the engine's outline, so the test does not delete it.
  auto* outline = new TBook_Outline(engine_outline);
  // This is the test's own hold on the wrapper, given back by the Detach below.
  outline->Attach();
  struct Case {
    const char* what;
    int32_t answer, expected;
  } cases[] = {
      {"First", outline->First(), 0},
      {"Last", outline->Last(), 2},
      {"Get_Next of the first node", outline->Get_Next(0), 1},
      {"Get_Next of the last node", outline->Get_Next(outline->Last()), -1},
      {"Get_Prior of the first node", outline->Get_Prior(0), -1},
      {"Get_Parent of a chapter", outline->Get_Parent(2), 0},
      {"Get_Parent of the top node", outline->Get_Parent(0), -1},
      {"Get_Next of a negative node", outline->Get_Next(-5), -1},
      {"Children_Count", outline->Children_Count(0), 2},
      {"Reference_Work_Id", outline->Reference_Work_Id(), 7},
  };
  // The answers were all fetched while the table was being built, so a failed check here does not
  // keep the later cases from being reported.
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
  EXPECT_EQ(outline->Get_Title(1), "Chapter A");
  EXPECT_EQ(outline->Get_Path(2), "\\Part One\\Chapter B");
  EXPECT_EQ(outline->Get_Title(9), "") << "a node the outline does not have";
  EXPECT_EQ(outline->Get_Path(-1), "");
  // Starts as a number that is neither a node nor -1, so a value left unwritten would show.
  int32_t id = 99;
  EXPECT_TRUE(outline->Get_Id("\\Part One\\Chapter B", id));
  EXPECT_EQ(id, 2);
  // id still holds 2 from the lookup before, so the -1 shows that a failed Get_Id overwrites it.
  EXPECT_FALSE(outline->Get_Id("\\Nowhere", id));
  EXPECT_EQ(id, -1);
  outline->Detach();
  EXPECT_TRUE(destroyed) << "the last Detach releases the engine's outline";

  // With no engine outline behind it, the wrapper still has to answer, with the same -1 and empty
  // texts as for a missing node.
  auto* empty = new TBook_Outline(nullptr);
  empty->Attach();
  EXPECT_EQ(empty->First(), -1);
  EXPECT_EQ(empty->Get_Next(0), -1);
  EXPECT_EQ(empty->Get_Title(0), "");
  empty->Detach();
}

TEST(BookOutline, TheIteratorNamesEachNodeAfterItsTitleAndAChildPastTheEndIsEmpty) {
  display_test::App();
  auto* outline = new TBook_Outline(new Tsmall_outline);
  outline->Attach();
  TOwned top(new TBook_Outline_Iterator);
  // TOwned holds the base type TDebug_Iterator, so Set_Outline and Path need the cast to the
  // outline's own iterator.
  static_cast<TBook_Outline_Iterator&>(*top).Set_Outline(outline, outline->First());
  EXPECT_STREQ(top->Name(), "Part One");
  EXPECT_EQ(static_cast<TBook_Outline_Iterator&>(*top).Path(), "\\Part One");
  EXPECT_EQ(Child_Names(*top), (std::vector<std::string>{"Chapter A", "Chapter B"}));
  {
    // Child counts from 0, so 1 is "Chapter B", node 2. The iterator it returns belongs to the
    // caller, hence the TOwned.
    TOwned chapter(top->Child(1));
    EXPECT_EQ(static_cast<TBook_Outline_Iterator&>(*chapter).Path(), "\\Part One\\Chapter B");
    EXPECT_EQ(chapter->Count(), 0);
  }
  // Two children have the indexes 0 and 1, so 2 is the first one past the end. The answer must be
  // an empty iterator and not null, since the checks below call methods on it.
  for (const int32_t past : {2, 100, -1}) {
    TOwned child(top->Child(past));
    ASSERT_TRUE(child) << past;
    EXPECT_EQ(child->Count(), 0) << past;
    EXPECT_STREQ(child->Name(), "") << past;
  }
  // A node the outline does not have: no name, no children.
  static_cast<TBook_Outline_Iterator&>(*top).Set_Outline(outline, 42);
  EXPECT_STREQ(top->Name(), "");
  EXPECT_EQ(top->Count(), 0);
  // The iterator holds the outline: it outlives its maker's Detach.
  outline->Detach();
  // Sets the outline the iterator already holds, now without the test's hold. Letting go of the
  // old outline before taking the new one would destroy it here, as both are the same object.
  static_cast<TBook_Outline_Iterator&>(*top).Set_Outline(outline, 1);
  EXPECT_STREQ(top->Name(), "Chapter A");
}

TEST(BibleReferenceList, ATypedTextGivesTheEnginesFirstKeys) {
  display_test::App();
  // The engine's globals with a canon, for reading references.
  Tengine_test_environment env;
  // Fetched after the environment has been set up, because the global belongs to what the
  // environment provides.
  Tbible_info_api* bible = app_core::Get_Engine().get_bible_info_global();
  ASSERT_NE(bible, nullptr);
  TBible_Reference_List list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Get_Item(0), -1);
  // The semicolon separates two references, and each becomes an item of its own.
  ASSERT_TRUE(list.Add("John 3:16; Rom 5:8"));
  ASSERT_EQ(list.Count(), 2);
  // The expected key is asked of the engine instead of being written as a number, so the test does
  // not depend on how keys are numbered.
  EXPECT_EQ(list.Get_Item(0), int32_t(bible->api_first_key_in_range("John 3:16")));
  EXPECT_EQ(list.Get_Item(1), int32_t(bible->api_first_key_in_range("Rom 5:8")));
  // Guards against both items holding one and the same value, which the two comparisons above
  // would let through if the engine gave equal keys.
  EXPECT_NE(list.Get_Item(0), list.Get_Item(1));
  EXPECT_EQ(list.Get_Item(2), -1);
  EXPECT_EQ(list.Get_Item(-1), -1);
  EXPECT_FALSE(list.Add("no such book 99:99"));
  EXPECT_EQ(list.Count(), 2) << "a text the engine cannot read adds nothing";
}

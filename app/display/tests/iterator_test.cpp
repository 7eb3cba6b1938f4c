// The iterators over the engine's own code in this process, with works held in memory: the
// restart rule, the operations each class refuses, the catalogue use a bound iterator holds, the
// text section iterator's passing of operations to an engine iterator that records them, attached
// lists and embeddings, tag targets, and the fake, string-list, binary-section and contents
// iterators.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/topic_list.h"
#include "app_display/binary_section_iterator.h"
#include "app_display/contents_iterator.h"
#include "app_display/fake_iterator.h"
#include "app_display/text_iterator.h"
#include "app_display/render_interface.h"
#include "app_display/string_list.h"
#include "app_display/string_list_iterator.h"
#include "app_display/tag_targets.h"
#include "app_display/text_section_iterator.h"
#include "engine_api/creator.h"
#include "engine_navigate/attachment_manager.h"
#include "engine_navigate/section_iterator_api.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/lists.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"
#include "testsupport/memory_work.h"
#include "testsupport/renderer_fixture.h"
#include "app_core/paragraph_styles.h"
#include "app_core/render_styles.h"
#include "engine_api/style_api.h"
#include "engine_render/paragraph_type.h"
#include "engine_store/general_data.h"

namespace {

using namespace display;
using namespace foundation;
using app_core::TReference_Work_Info;

// The engine, its globals and an empty catalogue, with works in memory added on demand.
class Iterators : public ::testing::Test {
 protected:
  // The member objects are built before this body runs, so the engine environment exists by the
  // time creator() is asked for the engine. The engine is handed over before the global managers
  // are created, and the destructor takes these steps back in the opposite direction.
  Iterators() {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  // This body runs while env and works are still alive, because members are destroyed after it.
  // The style caches and both lists are emptied before the globals go, and the engine pointer is
  // withdrawn last, so every earlier step still has an engine to use.
  ~Iterators() override {
    // Styles kept from this engine are not handed to the next test's.
    app_core::Release_Style_Caches();
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A work in memory, its catalogue index.
  int32_t work(const std::string& name, const std::function<void(Tmemory_reference_work&, uint32_t)>& fill) {
    // Two numbers are in play here. The id from works.add is the engine-side one and goes to fill,
    // while the value returned is the index in the catalogue list. The work is filled before its
    // catalogue entry is created, so the entry is made from a complete work. For "Alpha" the three
    // strings are "Alpha.KDR", "Alpha Work" and "Alpha".
    const uint32_t id = works.add(name + ".KDR", name + " Work", name);
    fill(*works.work(id), id);
    return app_core::Reference_Work_List().Add(TReference_Work_Info::Create(int32_t(id)));
  }
  // Takes the catalogue index that work() returns, not the engine id. The result is dereferenced
  // unchecked, so the index must belong to a work already added.
  static TReference_Work_Info& entry(int32_t work) { return *app_core::Reference_Work_List().Get_Item(work); }

  // Declared before works, so it is constructed first and destroyed last; the works in memory
  // never outlive the engine environment they were added to.
  Tengine_test_environment env;
  Tfixture_works works;
};

// Five lines "L0" .. "L4".
struct Tfive_lines {
  // The lines get keys 0 to 4 in the order added, so the line at key 3 is "L3" and a move past key
  // 4 has nowhere to go.
  Tfive_lines() {
    for (int i = 0; i < 5; ++i) list.Add("L" + std::to_string(i));
  }
  TString_List list;
};

// The restart rule: each case runs its steps on a string-list iterator of five lines that starts
// at key 0 without a restart, then reads the key, the restart and Valid.
TEST(IteratorRestart, SettingARangeMakesTheNextMoveLandOnAnEnd) {
  // The steps return whatever they observed along the way, and moves holds the expected values in
  // the same order. Some entries are the answer of a move and others a Restart_Pending or Valid
  // reading. The last three fields are compared after the steps have finished.
  struct Tcase {
    const char* name;
    std::function<std::vector<bool>(TString_List_Iterator&)> steps;
    std::vector<bool> moves;
    uint32_t key;
    bool restart, valid;
  };
  const std::vector<Tcase> cases = {
      {"range then next lands on the first position and clears the restart",
       [](TString_List_Iterator& i) {
         i.Set_Key_Range(Tkey_range(1, 3));
         // Braced initialisers are evaluated from left to right, so the restart flag is read
         // before the move that clears it. The first true means "pending", the second means
         // "moved". With arguments of an ordinary function call that order would not be
         // guaranteed.
         return std::vector<bool>{i.Restart_Pending(), i.Move_To_Next()};
       },
       {true, true}, 1, false, true},
      {"a second next steps",
       [](TString_List_Iterator& i) {
         i.Set_Key_Range(Tkey_range(1, 3));
         return std::vector<bool>{i.Move_To_Next(), i.Move_To_Next()};
       },
       {true, true}, 2, false, true},
      {"range, key, next steps from the key",
       [](TString_List_Iterator& i) {
         i.Set_Key_Range(Tkey_range(1, 3));
         // Setting a key after the range cancels the restart. The move therefore steps from 2 to
         // 3; with the restart still pending it would have landed on 1, the first key of the
         // range.
         i.Set_Key(2);
         return std::vector<bool>{i.Restart_Pending(), i.Move_To_Next()};
       },
       {false, true}, 3, false, true},
      {"prior with a restart lands on the last position",
       [](TString_List_Iterator& i) {
         i.Set_Key_Range(Tkey_range(1, 3));
         return std::vector<bool>{i.Move_To_Prior()};
       },
       {true}, 3, false, true},
      {"a position range also restarts",
       [](TString_List_Iterator& i) {
         // The same rule with positions in place of keys: the range runs from 2 to 4, and the
         // first move lands on 2.
         i.Set_Range(Titerator_range(Make_Position(0, 2), Make_Position(0, 4)));
         return std::vector<bool>{i.Restart_Pending(), i.Move_To_Next()};
       },
       {true, true}, 2, false, true},
      {"a position cancels the restart",
       [](TString_List_Iterator& i) {
         i.Set_Key_Range(Tkey_range(1, 3));
         i.Set_Position(Make_Position(0, 1));
         return std::vector<bool>{i.Restart_Pending(), i.Move_To_Next()};
       },
       {false, true}, 2, false, true},
      {"next at the last key fails and clears Valid",
       [](TString_List_Iterator& i) {
         i.Set_Key_Range(Tkey_range(1, 3));
         // Key 3 is the end of the range although the list goes on to key 4, so the move must stop
         // here. A failed move leaves the key at 3 and changes only Valid.
         i.Set_Key(3);
         return std::vector<bool>{i.Move_To_Next()};
       },
       {false}, 3, false, false},
      {"Set_Restart false sets Valid",
       [](TString_List_Iterator& i) {
         i.Set_Key(4);
         const bool moved = i.Move_To_Next();
         // Valid has to be saved here because the Set_Restart call that follows turns it back to
         // true. The case thus shows both states: false right after the failed move from key 4,
         // true at the end.
         const bool valid_after_failure = i.Valid();
         i.Set_Restart(false);
         return std::vector<bool>{moved, valid_after_failure};
       },
       {false, false}, 4, false, true},
      {"Set_Restart true sets Valid",
       [](TString_List_Iterator& i) {
         i.Set_Key(4);
         i.Move_To_Next();
         // Asking for a restart does not move anything by itself. The key stays at 4 with the flag
         // set, and only the next move would act on it.
         i.Set_Restart(true);
         return std::vector<bool>{};
       },
       {}, 4, true, true},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh list and iterator for each case, so no flag or key carries over. The iterator is
    // given the list's address, and being declared after the list it is destroyed first.
    Tfive_lines lines;
    TString_List_Iterator iterator(&lines.list);
    EXPECT_FALSE(iterator.Restart_Pending());
    // The steps must run before the three checks below, which read the state the steps leave
    // behind.
    EXPECT_EQ(c.steps(iterator), c.moves);
    EXPECT_EQ(iterator.Get_Key(), c.key);
    EXPECT_EQ(iterator.Restart_Pending(), c.restart);
    EXPECT_EQ(iterator.Valid(), c.valid);
  }
}

// Scroll units: 100 per position, the percentage clamped to 1..100 (the string list's
// Position_Index is 0; a binary-section iterator's is counted in the tests below).
TEST(IteratorRestart, ScrollPositionClampsThePercentage) {
  Tfive_lines lines;
  TString_List_Iterator iterator(&lines.list);
  iterator.Set_Key(3);
  // The unit is the clamped percentage less one, on top of 100 for each position. So 0 and -7
  // become 1 and give 0, 50 gives 49, and 250 becomes 100 and gives 99. The key set above is 3,
  // yet it adds no 300, since the position index stays 0.
  for (const auto& [percentage, unit] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {50, 49}, {100, 99}, {250, 99}, {-7, 0}})
    EXPECT_EQ(iterator.Scroll_Position(percentage), unit) << percentage;
}

// A new base iterator: no restart, not Valid; its defaults.
TEST(IteratorBase, DefaultsOfTheBaseOperations) {
  TIterator iterator;
  EXPECT_FALSE(iterator.Restart_Pending());
  EXPECT_FALSE(iterator.Valid());
  EXPECT_EQ(iterator.Get_Key(), 0u);
  EXPECT_EQ(iterator.Key_Count(), 1);
  // The base class answers with the difference of the keys, 3 - 5 = -2, and not just with its
  // sign. Callers may rely only on the sign across classes, as the string list answers -1, 0 or 1.
  EXPECT_EQ(iterator.Compare_Keys(3, 5), -2);
  // The true difference is -4294967295, which does not fit in 32 bits. It is held at the lowest
  // value; plain wrapping would give 1 and turn the order round.
  EXPECT_EQ(iterator.Compare_Keys(0, 0xFFFFFFFFu), INT32_MIN);
  EXPECT_EQ(iterator.Index_To_Position(7).key, 7u);
  EXPECT_EQ(iterator.Position_To_Index(Make_Position(0, 9)), 9);
  EXPECT_EQ(iterator.Data_Size(), 0);
  char buffer[4] = {};
  EXPECT_EQ(iterator.Read(buffer, 4), 0);
  // There is nothing to step to in a bare iterator, so the move fails and Valid stays false.
  // Move_To_First succeeds all the same and is what makes the iterator Valid.
  EXPECT_FALSE(iterator.Move_To_Next());
  EXPECT_FALSE(iterator.Valid());
  EXPECT_TRUE(iterator.Move_To_First());
  EXPECT_TRUE(iterator.Valid());
  // The temporary is created while the other iterator still exists, so two living iterators are
  // being compared.
  EXPECT_NE(TIterator().Iterator_Id(), iterator.Iterator_Id());
  // The fields are type, value, offset and work, in that order. Making it a key tag replaces the
  // type, turns the value 1 into 77 and resets the offset 9 to 0, but the work id 4 is kept.
  Ttag tag{TAG_VERSES, 1, 9, 4};
  Make_Key_Tag(tag, 77);
  EXPECT_EQ(tag.type, TAG_KEYS);
  EXPECT_EQ(tag.value, 77u);
  EXPECT_EQ(tag.offset, 0u);
  EXPECT_EQ(tag.reference_work_id, 4u);
}

// Each refused operation raises its text and leaves the position, the restart and Valid alone.
TEST(IteratorRefusals, UnsupportedOperationsRaiseAndChangeNothing) {
  Tfive_lines lines;
  TString_List_Iterator strings(&lines.list);
  // An index of -1 binds the iterator to no work, so the refusals can be checked without a
  // catalogue or an engine.
  TReference_Work_Iterator bare(-1);
  TFake_Iterator fake(nullptr, DK_Footnote);
  struct Tcase {
    TIterator* iterator;
    std::function<void()> call;
    const char* text;
  };
  char buffer[8];
  const std::vector<Tcase> cases = {
      {&bare, [&] { bare.Data_Size(); }, "Data_Size() shouldn't be called"},
      {&bare, [&] { bare.Read(buffer, 8); }, "Read() shouldn't be called"},
      {&bare, [&] { bare.Render(nullptr); }, "Render() shouldn't be called"},
      {&bare, [&] { bare.Render_As_Source(nullptr); }, "Render_As_Source() shouldn't be called"},
      {&bare, [&] { bare.Position_Count(); }, "Position_Count() shouldn't be called"},
      {&bare, [&] { bare.Set_Paragraph_Key_Sync(true); }, "Paragraph/Key Sync not supported"},
      {&bare, [&] { bare.Set_Search(1, 2); }, "Set_Search not supported - use Set_Search_Supported to detect"},
      {&bare, [&] { bare.Set_Reference_Work(0); }, "Cannot change reference work on iterator"},
      {&strings, [&] { strings.Data_Size(); }, "Data_Size() shouldn't be called"},
      {&strings, [&] { strings.Position_Count(); }, "Position_Count() shouldn't be called"},
      {&fake, [&] { fake.Data_Size(); }, "TFake_Iterator.Data_Size() shouldn't be called"},
      {&fake, [&] { fake.Render_As_Source(nullptr); }, "The iterator has no engine section iterator"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    // Setting a key first puts each iterator in a known state, with no restart pending and Valid
    // true. A refused operation that touched either flag or the position before raising would then
    // show up in the checks after the call.
    c.iterator->Set_Key(2);
    const Titerator_position before = c.iterator->Get_Position();
    try {
      // Only EIterator is caught below. If the call returns normally the next line records a
      // failure, and an exception of another type leaves the test altogether.
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const EIterator& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
    EXPECT_TRUE(c.iterator->Get_Position() == before);
    EXPECT_FALSE(c.iterator->Restart_Pending());
    EXPECT_TRUE(c.iterator->Valid());
  }
  EXPECT_FALSE(bare.Set_Search_Supported());
  EXPECT_EQ(bare.Get_Reference_Work(), -1);
}

// A bound iterator holds one use of its entry, given back once; -1 takes none.
TEST_F(Iterators, ABoundIteratorHoldsOneUseOfItsEntry) {
  // Alpha's single entry gives the binary section iterator below a dictionary section to open.
  // Beta stays empty, which the failing text iterator at the end of the test depends on.
  const int32_t a = work("Alpha", [](Tmemory_reference_work& w, uint32_t) { w.put(SECTION_DICTIONARY_TEXT, 1, "x"); });
  const int32_t b = work("Beta", [](Tmemory_reference_work&, uint32_t) {});
  EXPECT_EQ(entry(a).Attach_Count(), 0);
  {
    TReference_Work_Iterator first(a);
    TBinary_Section_Iterator second(a, DK_Dictionary);
    // The use is counted per iterator and not per work: two iterators of different classes on the
    // same entry make 2. Both go back when the block ends, in reverse order of construction.
    EXPECT_EQ(entry(a).Attach_Count(), 2);
    EXPECT_TRUE(first.Valid());
    EXPECT_FALSE(first.Restart_Pending());
    EXPECT_NE(first.Serial_Number(), second.Serial_Number());
    // A class that cannot change its work keeps its binding and its use.
    EXPECT_THROW(first.Set_Reference_Work(b), EIterator);
    EXPECT_EQ(first.Get_Reference_Work(), a);
    EXPECT_EQ(entry(a).Attach_Count(), 2);
    EXPECT_EQ(entry(b).Attach_Count(), 0);
  }
  EXPECT_EQ(entry(a).Attach_Count(), 0);
  {
    // These three are created and destroyed without a work. The counts read after the block would
    // drop below zero if one of them gave back a use it had never taken.
    TReference_Work_Iterator none(-1);
    TString_List_Iterator strings(nullptr);
    TFake_Iterator fake(nullptr, DK_Footnote);
  }
  EXPECT_EQ(entry(a).Attach_Count(), 0);
  EXPECT_EQ(entry(b).Attach_Count(), 0);
  // Destroyed while an exception unwinds: the use goes back once.
  try {
    TReference_Work_Iterator held(b);
    // The count is read while the iterator lives. The throw then destroys it before the handler is
    // entered, so the count checked after the handler has to be 0 again; a second release would
    // make it -1.
    EXPECT_EQ(entry(b).Attach_Count(), 1);
    throw std::runtime_error("unwinding");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(entry(b).Attach_Count(), 0);
  // An index outside the catalogue makes no iterator and takes nothing.
  EXPECT_THROW(TReference_Work_Iterator(5), foundation::EList_Error);
  // A work without the section: no iterator, and the use taken is given back.
  try {
    TText_Section_Iterator text(b, DK_Bible);
    ADD_FAILURE() << "made";
  } catch (const EIterator& e) {
    EXPECT_EQ(std::string(e.what()), "Could not create Kavrel section iterator for " + entry(b).Work_Name());
  }
  EXPECT_EQ(entry(b).Attach_Count(), 0);
}

// An iterator whose class may change its work moves its use from the old entry to the new.
TEST_F(Iterators, ChangingTheWorkMovesTheUse) {
  // Only the permission is overridden. The exchange of uses is done by the Set_Reference_Work it
  // inherits, the same method that refuses in a class that does not grant the permission.
  class Tmovable final : public TReference_Work_Iterator {
   public:
    using TReference_Work_Iterator::TReference_Work_Iterator;
    bool Can_Change_Reference_Work() override { return true; }
  };
  const int32_t a = work("Alpha", [](Tmemory_reference_work&, uint32_t) {});
  const int32_t b = work("Beta", [](Tmemory_reference_work&, uint32_t) {});
  {
    Tmovable iterator(a);
    iterator.Set_Reference_Work(b);
    EXPECT_EQ(entry(a).Attach_Count(), 0);
    EXPECT_EQ(entry(b).Attach_Count(), 1);
    // A work outside the catalogue changes nothing.
    EXPECT_THROW(iterator.Set_Reference_Work(9), foundation::EList_Error);
    // The lookup of index 9 fails, and the binding to Beta must survive that with its count.
    // Giving back the old use before the new index is known to exist would leave the iterator
    // bound to a work it no longer holds.
    EXPECT_EQ(iterator.Get_Reference_Work(), b);
    EXPECT_EQ(entry(b).Attach_Count(), 1);
    // Going to -1 gives back the use and takes no new one. The destructor then has nothing to
    // return, which is why Beta's count is still 0 after the block.
    iterator.Set_Reference_Work(-1);
    EXPECT_EQ(entry(b).Attach_Count(), 0);
  }
  EXPECT_EQ(entry(a).Attach_Count(), 0);
  EXPECT_EQ(entry(b).Attach_Count(), 0);
}

// An engine section iterator that records each call by its name (and arguments where they
// matter) and answers from a position and a range of its own.
class Trecording_engine_iterator final : public Tsection_iterator_api {
 public:
  // Only a reference to the log is kept, so the vector must outlive this object. The tests declare
  // the log before the iterator for that reason.
  explicit Trecording_engine_iterator(std::vector<std::string>& log) : log_(log) {}
  // The comma operator writes the call to the log first and then yields the value to return. The
  // other one-line methods with an answer use the same form.
  uint32_t api_get_key() override { return note("api_get_key"), position.key; }
  Tkey_range api_get_key_range() override { return note("api_get_key_range"), Tkey_range(range.first.key, range.last.key); }
  bool api_get_paragraph_key_synch() override { return note("api_get_paragraph_key_synch"), true; }
  Titerator_position api_get_position() override { return note("api_get_position"), position; }
  Titerator_range api_get_range() override { return note("api_get_range"), range; }
  bool api_get_read_only() override { return note("api_get_read_only"), true; }
  void api_set_key(uint32_t key) override { note("api_set_key " + std::to_string(key)), position = Titerator_position(key, 0); }
  // Stores the two keys as the ends of the position range and leaves the current position alone,
  // so a position outside the new range is possible here.
  void api_set_key_range(Tkey_range r) override {
    note("api_set_key_range " + std::to_string(r.first) + " " + std::to_string(r.last));
    range = Titerator_range(Titerator_position(r.first, 0), Titerator_position(r.last, 0));
  }
  void api_set_paragraph_key_synch(bool) override { note("api_set_paragraph_key_synch"); }
  void api_set_position(Titerator_position p) override { note("api_set_position " + std::to_string(p.key)), position = p; }
  void api_set_range(Titerator_range r) override { note("api_set_range"), range = r; }
  void api_set_read_only(bool) override { note("api_set_read_only"); }
  bool api_attach_list(Tattachment_list_api*) override { return note("api_attach_list"), true; }
  int32_t api_compare_keys(uint32_t, uint32_t) override { return note("api_compare_keys"), 0; }
  void api_delete() override { note("api_delete"); }
  void api_detach_list(Tattachment_list_api*) override { note("api_detach_list"); }
  void api_detach_by_priority(uint32_t p) override { note("api_detach_by_priority " + std::to_string(p)); }
  void api_get_next_embedding(Titerator_position& p, uint32_t& offset, Ttag_type&) override {
    note("api_get_next_embedding");
    // The engine moves itself to the embedding's key.
    p = position = Titerator_position(p.key + 1, 0);
    offset = 4;
  }
  void api_get_previous_embedding(Titerator_position&, uint32_t&, Ttag_type&) override { note("api_get_previous_embedding"); }
  bool api_has_next_embedding(Titerator_position, uint32_t, Ttag_type) override { return note("api_has_next_embedding"), true; }
  bool api_has_previous_embedding(Titerator_position, uint32_t, Ttag_type) override {
    return note("api_has_previous_embedding"), true;
  }
  Titerator_position api_index_to_position(int32_t) override { return note("api_index_to_position"), position; }
  void api_invalidate_cache() override { note("api_invalidate_cache"); }
  // Moving to either end really changes the position, taking it from the stored range. The next
  // and prior moves below only log the call and report success, so a test cannot use them to
  // advance the key.
  bool api_move_to_first() override { return note("api_move_to_first"), position = range.first, true; }
  bool api_move_to_last() override { return note("api_move_to_last"), position = range.last, true; }
  bool api_move_to_next() override { return note("api_move_to_next"), true; }
  bool api_move_to_prior() override { return note("api_move_to_prior"), true; }
  // The answers 12, 3 and 4 here and in the two index methods are fixed and all different, so a
  // check on the result also tells which engine call supplied it.
  uint32_t api_position_count() override { return note("api_position_count"), 12; }
  uint32_t api_position_index() override { return note("api_position_index"), 3; }
  uint32_t api_position_to_index(const Titerator_position*) override { return note("api_position_to_index"), 4; }
  Titerator_range api_paragraphs_range() override { return note("api_paragraphs_range"), range; }
  void api_render(Trender_interface_api*, bool view_source) override { note(view_source ? "api_render source" : "api_render"); }
  bool api_render_tag(uint32_t, Ttag, Trender_interface_api*) override { return note("api_render_tag"), true; }
  Tsection_id api_section() override { return note("api_section"), section; }
  void api_set_search(uint32_t key, uint32_t offset) override {
    note("api_set_search " + std::to_string(key) + " " + std::to_string(offset));
  }

  Titerator_position position{1, 0};
  Titerator_range range{Titerator_position(1, 0), Titerator_position(9, 0)};
  // Public so that a test can change the section under a living iterator and see whether its
  // answers follow.
  Tsection_id section = SECTION_BIBLE_TEXT;

 private:
  void note(const std::string& call) { log_.push_back(call); }
  std::vector<std::string>& log_;
};

// An attachment list of a priority that has nothing to weave in.
class Tempty_list final : public Tattachment_list {
 public:
  // The priority goes to the base class; fetch and both prepare forms answer false, so attaching
  // one affects only the bookkeeping of lists.
  explicit Tempty_list(uint32_t priority) : Tattachment_list(priority) {}
  bool fetch(uint32_t&, uint32_t&, std::vector<uint32_t>&) override { return false; }
  bool prepare(uint32_t, uint32_t) override { return false; }
  bool prepare(const Treference_work&, uint32_t) override { return false; }
};

// Each operation of the text section iterator and the one engine call it makes.
TEST_F(Iterators, TheTextSectionIteratorPassesEachOperationToTheEngine) {
  std::vector<std::string> log;
  // The raw pointer is kept next to the iterator that receives it, because the test changes the
  // engine's section at the end. The test does not delete it itself.
  auto* engine = new Trecording_engine_iterator(log);
  TText_Section_Iterator iterator(-1, engine);
  // The expected calls are compared as a whole sequence. An extra engine call fails the case just
  // as a missing one does, and an empty list means that the engine must not be asked at all.
  struct Tcase {
    std::function<void()> call;
    std::vector<std::string> calls;
  };
  TRender_Interface ri;
  const std::vector<Tcase> cases = {
      {[&] { iterator.Get_Key(); }, {"api_get_key"}},
      {[&] { iterator.Get_Key_Range(); }, {"api_get_key_range"}},
      {[&] { iterator.Get_Paragraphs_Range(); }, {"api_paragraphs_range"}},
      {[&] { iterator._Set_Key(5); }, {"api_set_key 5"}},
      {[&] { iterator._Set_Key_Range(Tkey_range(2, 8)); }, {"api_set_key_range 2 8"}},
      {[&] { iterator._Set_Position(Make_Position(0, 6)); }, {"api_set_position 6"}},
      {[&] { iterator._Set_Range(Titerator_range()); }, {"api_set_range"}},
      {[&] { iterator._Move_To_Last(); }, {"api_move_to_last"}},
      {[&] { iterator._Move_To_Prior(); }, {"api_move_to_prior"}},
      {[&] { iterator.Compare_Keys(1, 2); }, {"api_compare_keys"}},
      {[&] { EXPECT_EQ(iterator.Position_Index(), 3); }, {"api_position_index"}},
      {[&] { iterator.Index_To_Position(2); }, {"api_index_to_position"}},
      {[&] { EXPECT_EQ(iterator.Key_Count(), 12); }, {"api_position_count"}},
      {[&] { EXPECT_EQ(iterator.Position_Count(), 12); }, {"api_position_count"}},
      {[&] { EXPECT_EQ(iterator.Position_To_Index(Make_Position(0, 1)), 4); }, {"api_position_to_index"}},
      {[&] { iterator.Get_Paragraph_Key_Sync(); }, {"api_get_paragraph_key_synch"}},
      {[&] { iterator.Set_Paragraph_Key_Sync(true); }, {"api_set_paragraph_key_synch"}},
      {[&] { iterator.Get_Read_Only(); }, {"api_get_read_only"}},
      {[&] { iterator.Set_Read_Only(true); }, {"api_set_read_only"}},
      {[&] { EXPECT_EQ(iterator.Get_Data_Kind(), DK_Bible); }, {"api_section"}},
      {[&] { EXPECT_TRUE(iterator.Paragraph_Key_Sync_Supported()); }, {"api_section"}},
      {[&] { iterator.Invalidate_Cache(); }, {"api_invalidate_cache"}},
      {[&] { iterator.Set_Search(40, 7); }, {"api_set_search 40 7"}},
      {[&] { EXPECT_TRUE(iterator.Render(&ri)); }, {"api_render"}},
      {[&] { EXPECT_TRUE(iterator.Render_As_Source(&ri)); }, {"api_render source"}},
      {[&] { iterator.Delete_Key(); }, {"api_delete"}},
      {[&] { iterator.Render_Tag(&ri, Ttag{TAG_POPUP, 1, 0, 0}); }, {"api_get_key", "api_render_tag"}},
      // Embedding questions for no type and for pictures are answered at once.
      {[&] { EXPECT_FALSE(iterator.Has_Next_Embedding(Make_Position(0, 50), 0, TAG_BITMAP)); }, {}},
      {[&] { EXPECT_FALSE(iterator.Has_Previous_Embedding(Make_Position(0, 50), 0, TAG_INVALID)); }, {}},
      {[&] { EXPECT_TRUE(iterator.Has_Next_Embedding(Make_Position(0, 50), 0, TAG_VERSES)); },
       {"api_get_position", "api_has_next_embedding"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Clearing the log first drops the calls made during construction and by the case before.
    // Position and range are not reset, since all cases share one iterator and one engine, so a
    // new case should not assume the starting position.
    log.clear();
    cases[i].call();
    EXPECT_EQ(log, cases[i].calls);
  }
  // The answer follows the engine's current section: true for Bible text in the table above, false
  // now. An iterator that remembered its first answer would fail here.
  engine->section = SECTION_VERSE_RANGE_COMMENTARY;
  EXPECT_FALSE(iterator.Paragraph_Key_Sync_Supported());
}

// Lists are kept at their priority; detaching what is not there asks nothing of the engine.
TEST_F(Iterators, AttachedListsAreKeptByPriority) {
  std::vector<std::string> log;
  auto* engine = new Trecording_engine_iterator(log);
  // The test creates the lists and destroys them at the end with api_destroy. Attaching and
  // detaching change only the reference count, which is why the count can still be read when it
  // has gone back to 0.
  auto* five = new Tempty_list(5);
  auto* two = new Tempty_list(2);
  {
    TText_Section_Iterator iterator(-1, engine);
    EXPECT_TRUE(iterator.Attach_List(five));
    // The priority is the index in the table, so a first list of priority 5 needs six places and
    // leaves 0 to 4 null. Priority 2 then fills one of those places without making the table grow.
    ASSERT_EQ(iterator.Attached_Lists().size(), 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(iterator.Attached_Lists()[i], nullptr) << i;
    EXPECT_EQ(iterator.Attached_Lists()[5], five);
    EXPECT_EQ(five->reference_count(), 1);
    EXPECT_TRUE(iterator.Attach_List(two));
    EXPECT_EQ(iterator.Attached_Lists().size(), 6u);
    EXPECT_EQ(iterator.Attached_Lists()[2], two);

    log.clear();
    // Priority 9 lies past the end of the table and 3 is an empty place in it. Both count as
    // success, and the log must stay empty.
    EXPECT_TRUE(iterator.Detach_By_Priority(9));
    EXPECT_TRUE(iterator.Detach_By_Priority(3));
    EXPECT_TRUE(log.empty());
    // This list has never been attached, so the iterator raises before any engine call and takes
    // no hold on it. The test therefore destroys it itself.
    auto* stranger = new Tempty_list(1);
    try {
      iterator.Detach_List(stranger);
      ADD_FAILURE() << "detached";
    } catch (const EIterator& e) {
      EXPECT_STREQ(e.what(), "Detaching an unattached attachment list");
    }
    EXPECT_TRUE(log.empty());
    stranger->api_destroy();

    EXPECT_TRUE(iterator.Detach_By_Priority(5));
    EXPECT_EQ(log, std::vector<std::string>{"api_detach_by_priority 5"});
    EXPECT_EQ(iterator.Attached_Lists()[5], nullptr);
    EXPECT_EQ(five->reference_count(), 0);
    log.clear();
    EXPECT_TRUE(iterator.Detach_List(two));
    EXPECT_EQ(log, std::vector<std::string>{"api_detach_list"});
    EXPECT_EQ(two->reference_count(), 0);
    // Attached again, the end of the iterator drops its reference.
    iterator.Attach_List(two);
    // This second reference belongs to the test. It makes the effect of the iterator's end
    // visible: the count goes from 2 to 1 and not to 0.
    two->api_attach();
    EXPECT_EQ(two->reference_count(), 2);
  }
  EXPECT_EQ(two->reference_count(), 1);
  two->api_destroy();
  five->api_destroy();
}

// After an embedding is looked for, the old key range is back and a restart is pending: the next
// move goes to the range's first position.
TEST_F(Iterators, GetNextEmbeddingRestoresTheRangeWithARestart) {
  std::vector<std::string> log;
  auto* engine = new Trecording_engine_iterator(log);
  TText_Section_Iterator iterator(-1, engine);
  iterator.Set_Key_Range(Tkey_range(3, 7));
  // The range above left a restart pending, and setting the key cancels it. The restart found
  // pending after the search can therefore only come from the search itself.
  iterator.Set_Key(4);
  Titerator_position at = iterator.Get_Position();
  uint32_t offset = 0;
  Ttag_type type = TAG_VERSES;
  log.clear();
  iterator.Get_Next_Embedding(at, offset, type);
  EXPECT_EQ(at.key, 5u);
  EXPECT_EQ(offset, 4u);
  // The order matters. The given position equals the current one, so it is applied first; then the
  // range is read before the search can disturb it, and put back afterwards. Restoring the range
  // is also what sets the restart.
  EXPECT_EQ(log, (std::vector<std::string>{"api_get_position", "api_set_position 4", "api_get_key_range",
                                           "api_get_next_embedding", "api_set_key_range 3 7"}));
  EXPECT_TRUE(iterator.Restart_Pending());
  log.clear();
  EXPECT_TRUE(iterator.Move_To_Next());
  EXPECT_EQ(log, std::vector<std::string>{"api_move_to_first"});
  // The search left the engine on key 5, but the pending restart sends the move to the first key
  // of the range, 3, and not to 6.
  EXPECT_EQ(iterator.Get_Key(), 3u);
  // From a position other than the current one, nothing is applied first.
  at = Make_Position(0, 6);
  log.clear();
  iterator.Get_Next_Embedding(at, offset, type);
  // The iterator now stands on 3 while the search starts from 6. The second call is at once the
  // reading of the range, with no api_set_position in between.
  EXPECT_EQ(log.at(1), "api_get_key_range");
}

// A render interface that writes each call as a line.
class Trecording_render_interface final : public TRender_Interface {
 public:
  // The string is built from the given length and does not rely on a terminating zero.
  TUEC add_text(char* text, uint32_t length) override {
    calls.push_back("text " + std::string(text, length));
    return {0, 0};
  }
  TUEC add_tab() override {
    calls.push_back("tab");
    return {0, 0};
  }
  TUEC add_eol() override {
    calls.push_back("eol");
    return {0, 0};
  }
  // The style may be null, in which case only the call is recorded. A style without a name is
  // written with an empty name, as building a string from a null pointer is not allowed.
  void begin_paragraph(const Tparagraph_style_api* style) override {
    calls.push_back("paragraph");
    if (style)
      styles.push_back(std::string(style->get_name() ? style->get_name() : "") + " margin " +
                       std::to_string(style->get_margin_left()) + " align " + std::to_string(style->get_alignment()));
  }
  void set_color(uint32_t colour) override { calls.push_back("color " + std::to_string(colour)); }
  // Recorded and then passed on to the base class, so its own handling of the font still takes
  // place.
  void Set_Font(foundation::TXFont* font) override {
    calls.push_back("font");
    TRender_Interface::Set_Font(font);
  }
  // The calls that carry the text.
  std::vector<std::string> text_calls() const {
    std::vector<std::string> kept;
    for (const std::string& c : calls)
      if (c.rfind("text", 0) == 0 || c == "tab" || c == "eol") kept.push_back(c);
    return kept;
  }
  std::vector<std::string> calls;
  // Name, left margin and alignment of each paragraph style begun.
  std::vector<std::string> styles;
};

TEST_F(Iterators, TheFakeIteratorRendersTabsAndLineEnds) {
  // A tab splits the text, a carriage return ends the line and a line feed stays inside the text.
  // One more line end closes the whole. So "\r" gives two empty lines, each with an empty text
  // call, while a leading tab has no empty text before it.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a\tb\rc", {"text a", "tab", "text b", "eol", "text c", "eol"}},
      {"one line", {"text one line", "eol"}},
      {"x\ny", {"text x\ny", "eol"}},
      {"\r", {"text ", "eol", "text ", "eol"}},
      {"\tz", {"tab", "text z", "eol"}},
  };
  for (const auto& [text, calls] : cases) {
    SCOPED_TRACE(text);
    TFake_Iterator fake(nullptr, 0x100 | DK_Footnote);
    fake.Set_Text(text);
    Trecording_render_interface ri;
    EXPECT_TRUE(fake.Render(&ri));
    EXPECT_EQ(ri.text_calls(), calls);
    // Stops the test before front() is called on an empty vector, which would be undefined.
    ASSERT_GE(ri.calls.size(), 2u);
    EXPECT_EQ(ri.calls.front(), "paragraph");
    EXPECT_NE(std::find(ri.calls.begin(), ri.calls.end(), "color 255"), ri.calls.end());
  }
  TFake_Iterator fake(nullptr, DK_Footnote);
  // The kind given to the constructor is not the one reported: made with DK_Footnote, the iterator
  // still answers DK_Unknown.
  EXPECT_EQ(fake.Get_Data_Kind(), DK_Unknown);
  EXPECT_EQ(fake.Position_Count(), 1);
  Trecording_render_interface empty;
  // With no text set, rendering succeeds and makes no calls. That differs from a pending restart
  // below, where it makes no calls either but answers false.
  EXPECT_TRUE(fake.Render(&empty));
  EXPECT_TRUE(empty.calls.empty());
  // A pending restart renders nothing until a key is set.
  fake.Set_Text("later");
  fake.Set_Key_Range(Tkey_range(4, 4));
  Trecording_render_interface pending;
  EXPECT_FALSE(fake.Render(&pending));
  EXPECT_TRUE(pending.calls.empty());
  fake.Set_Key(4);
  EXPECT_TRUE(fake.Render(&pending));
  EXPECT_EQ(pending.text_calls(), (std::vector<std::string>{"text later", "eol"}));
  EXPECT_EQ(fake.Get_Key(), 4u);
  // One made for a text is at its start and renders the text at once.
  std::unique_ptr<TFake_Iterator> made(New_Text_Iterator("made\tnow"));
  Trecording_render_interface at_once;
  EXPECT_TRUE(made->Render(&at_once));
  EXPECT_EQ(at_once.text_calls(), (std::vector<std::string>{"text made", "tab", "text now", "eol"}));
  EXPECT_EQ(made->Get_Key(), 0u);
  EXPECT_TRUE(fake.Move_To_First());
  // The iterator has a single position, so once it stands on the first there is no next one.
  EXPECT_FALSE(fake.Move_To_Next());
}

// The fake iterator's paragraph is the "Normal" paragraph type of the work of default styles,
// with that type's margin and alignment.
TEST(FakeIteratorStyle, ItsParagraphIsTheNormalTypeOfTheWorkOfDefaultStyles) {
  // The fixture is not used here because its constructor already creates the global managers. In
  // this test the settings work is loaded and assigned first, and the managers follow.
  Tengine_test_environment env;
  auto* settings = new Tmemory_reference_work("Settings.KDR");
  settings->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Settings Reference Work");
  settings->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "Settings");
  renderer_fixture::Trenderer_fixture::paragraph_type(settings, "Normal", [](Tparagraph_type& p) {
    const uint32_t margin = 30;
    p.set_margin_left(&margin);
    const Talignment centre = ALIGN_Center;
    p.set_alignment(&centre);
  });
  *SettingsReferenceWork = Treference_work(ReferenceWorkManager->load_cache(settings, "Settings.KDR"));
  app_core::Use_Engine(creator());
  app_core::Create_Global_Managers();
  // Drops any "Normal" style still cached, so the render below has to look it up in the settings
  // work made above. A style kept from before could have another margin and alignment.
  app_core::Release_Style_Caches();
  TFake_Iterator fake(nullptr, DK_Footnote);
  fake.Set_Text("note");
  Trecording_render_interface ri;
  EXPECT_TRUE(fake.Render(&ri));
  EXPECT_EQ(ri.styles, std::vector<std::string>{"Normal margin 30 align " + std::to_string(ALIGN_Center)});
  // The same order as in the fixture's destructor: caches, globals, then the engine pointer, all
  // while env is still alive.
  app_core::Release_Style_Caches();
  app_core::Finalize_Globals();
  app_core::Use_Engine(nullptr);
}

TEST_F(Iterators, TheStringListIteratorWalksItsLines) {
  TString_List list;
  for (const char* line : {"abcdef", "ab", "third"}) list.Add(line);
  TString_List_Iterator iterator(&list);
  EXPECT_EQ(iterator.Get_Key_Range().first, 0u);
  EXPECT_EQ(iterator.Get_Key_Range().last, 2u);
  iterator.Restart();
  std::vector<uint32_t> keys;
  while (iterator.Move_To_Next()) keys.push_back(iterator.Get_Key());
  EXPECT_EQ(keys, (std::vector<uint32_t>{0, 1, 2}));
  // The forward walk ended in a failed move, which cleared Valid. The restart makes the iterator
  // usable again and sends the first backward move to the last line, key 2.
  iterator.Restart();
  keys.clear();
  while (iterator.Move_To_Prior()) keys.push_back(iterator.Get_Key());
  EXPECT_EQ(keys, (std::vector<uint32_t>{2, 1, 0}));

  // Read copies at most the size asked.
  iterator.Set_Key(0);
  for (const auto& [size, copied] : std::vector<std::pair<int32_t, std::string>>{{3, "abc"}, {10, "abcdef"}, {0, ""}}) {
    // Cleared on each pass, so the bytes after those copied are zero and the buffer can be read as
    // a string. Asking for 10 bytes of "abcdef" returns 6, the length of the line without a
    // terminator.
    char buffer[16] = {};
    EXPECT_EQ(iterator.Read(buffer, size), int32_t(copied.size())) << size;
    EXPECT_EQ(std::string(buffer), copied) << size;
  }
  EXPECT_EQ(iterator.Compare_Keys(1, 2), -1);
  EXPECT_EQ(iterator.Compare_Keys(2, 2), 0);
  // Only the order is answered here, and keys are compared as unsigned: the largest key is above
  // 0. A signed reading would take it for -1 and give the opposite result.
  EXPECT_EQ(iterator.Compare_Keys(0xFFFFFFFFu, 0), 1);

  // Rendering: a paragraph, a font, the window-text colour and the line, without an end.
  iterator.Set_Key(2);
  Trecording_render_interface ri;
  EXPECT_TRUE(iterator.Render(&ri));
  EXPECT_EQ(ri.calls, (std::vector<std::string>{"paragraph", "font", "color 2147483656", "text third"}));

  // A list keeps no attachment lists.
  EXPECT_FALSE(iterator.Attach_List(nullptr));
  EXPECT_FALSE(iterator.Detach_By_Priority(0));
  EXPECT_FALSE(iterator.Detach_List(nullptr));
  EXPECT_EQ(list.Count(), 3);

  // Delete_Key: refused while read-only, else the current line goes.
  iterator.Set_Read_Only(true);
  // The current key is on "ab" when the deletion is refused, and it is still there for the second
  // attempt, since nothing sets it again.
  iterator.Set_Key(1);
  EXPECT_THROW(iterator.Delete_Key(), EIterator);
  EXPECT_EQ(list.Count(), 3);
  iterator.Set_Read_Only(false);
  iterator.Delete_Key();
  ASSERT_EQ(list.Count(), 2);
  // Deleting a line closes the gap, so "third" has moved from key 2 to key 1. A key saved before a
  // deletion may therefore name another line afterwards.
  EXPECT_EQ(list.Strings(1), "third");

  // Without lines nothing renders and nothing moves.
  TString_List none;
  TString_List_Iterator empty(&none);
  Trecording_render_interface nothing;
  EXPECT_FALSE(empty.Render(&nothing));
  EXPECT_FALSE(empty.Move_To_Next());
  // A null list is treated like one without lines: rendering answers false and makes no calls.
  TString_List_Iterator no_list(nullptr);
  EXPECT_FALSE(no_list.Render(&nothing));
  EXPECT_TRUE(nothing.calls.empty());
}

TEST(StringListIterator, IndexesCountFromTheRangesFirstKey) {
  Tfive_lines lines;
  TString_List_Iterator iterator(&lines.list);
  // The range lies wholly outside the five lines, whose keys are 0 to 4. Counting and converting
  // still work, since they use only the ends of the range: 9 - 5 + 1 = 5 keys, and index 2 is key
  // 5 + 2 = 7.
  iterator.Set_Key_Range(Tkey_range(5, 9));
  EXPECT_EQ(iterator.Key_Count(), 5);
  for (const auto& [index, key] : std::vector<std::pair<int32_t, uint32_t>>{{0, 5}, {2, 7}, {4, 9}}) {
    EXPECT_EQ(iterator.Index_To_Position(index).key, key);
    EXPECT_EQ(iterator.Position_To_Index(Make_Position(0, key)), index);
  }
}

// Keys 10 and 12 of a dictionary hold data, 11 does not.
TEST_F(Iterators, TheBinarySectionIteratorSkipsKeysWithoutData) {
  const int32_t w = work("Gaps", [](Tmemory_reference_work& work, uint32_t) {
    for (uint32_t key : {3u, 10u, 12u, 20u}) work.put(SECTION_DICTIONARY_TEXT, key, "entry" + std::to_string(key));
  });
  TBinary_Section_Iterator iterator(w, DK_Dictionary);
  EXPECT_EQ(iterator.Get_Data_Kind(), DK_Dictionary);
  EXPECT_TRUE(iterator.Valid());
  EXPECT_FALSE(iterator.Restart_Pending());
  // Keys 3 and 20 also hold data but lie outside this range, so a move that ignored the range
  // would go on from 12 to 20, or back from 10 to 3.
  iterator.Set_Key_Range(Tkey_range(10, 12));
  // When moved is false, to is not looked at; the zeros in the table are only fillers.
  struct Tstep {
    uint32_t from;
    bool forward;
    bool moved;
    uint32_t to;
  };
  for (const Tstep& s : std::vector<Tstep>{{10, true, true, 12}, {12, true, false, 0}, {12, false, true, 10}, {10, false, false, 0}}) {
    SCOPED_TRACE(std::to_string(s.from) + (s.forward ? " next" : " prior"));
    // Setting the key cancels the restart left by the range, so every step really starts from its
    // own key.
    iterator.Set_Key(s.from);
    EXPECT_EQ(s.forward ? iterator.Move_To_Next() : iterator.Move_To_Prior(), s.moved);
    if (s.moved) EXPECT_EQ(iterator.Get_Key(), s.to);
  }
  // The walk over the whole range from a restart.
  iterator.Set_Key_Range(Tkey_range(3, 20));
  std::vector<uint32_t> keys;
  while (iterator.Move_To_Next()) keys.push_back(iterator.Get_Key());
  EXPECT_EQ(keys, (std::vector<uint32_t>{3, 10, 12, 20}));

  // Validation: a key without data, or outside the range, leaves a restart pending.
  for (const auto& [key, restart] : std::vector<std::pair<uint32_t, bool>>{{10, false}, {11, true}, {25, true}}) {
    // Key 11 lies inside the range from 3 to 20 but has no entry, and 25 lies beyond it. Key 10
    // comes first and shows that a good key leaves no restart pending.
    iterator._Set_Key(key);
    EXPECT_EQ(iterator.Restart_Pending(), restart) << key;
  }
  iterator.Set_Key_Range(Tkey_range(3, 7));
  // For keys 3 to 7 the answer is 4, which is 7 - 3 and not the number of entries, as only key 3
  // has data there. The string list counts both ends of its range, so the two results must not be
  // mixed.
  EXPECT_EQ(iterator.Position_Count(), 4);
  // Reads and sizes of the current key.
  iterator.Set_Key(12);
  EXPECT_EQ(iterator.Data_Size(), 7);
  char buffer[32] = {};
  EXPECT_EQ(iterator.Read(buffer, sizeof buffer), 7);
  EXPECT_EQ(std::string(buffer), "entry12");
  iterator.Set_Key(11);
  // A key without an entry reads as 0 bytes and raises nothing, so a caller has to look at the
  // count and not at what the buffer still holds.
  EXPECT_EQ(iterator.Read(buffer, sizeof buffer), 0);
}

// Tags: the tag types of the table against works with photo names, map names and a link table.
TEST_F(Iterators, ResolveTagFollowsEachTagType) {
  // A work that shows photo tags: its own photo names and a link table (kind, key, offset).
  const int32_t shower = work("Shower", [this](Tmemory_reference_work&, uint32_t id) {
    // A photo tag's value is an index into these names of the showing work. The name found is then
    // looked up in the target work, so value 0 stands for "Jerusalem" wherever that name sits in
    // the target.
    works.add_names(id, SECTION_PHOTO_NAMES, {"Jerusalem", "Jordan", "Nowhere"});
    // Each row of these tables has three numbers. Link tags choose a row of table 51 by their
    // value and page tags a row of table 52 by their offset, so page offset 1 leads to the outline
    // at key 8, offset 2.
    works.put_u32s(id, SECTION_GENERAL_DATA, 51, {SECTION_DICTIONARY_TEXT, 42, 3});
    works.put_u32s(id, SECTION_GENERAL_DATA, 52, {SECTION_BIBLE_TEXT, 7, 1, SECTION_OUTLINE_TEXT, 8, 2});
  });
  const int32_t photos = work("Photos", [this](Tmemory_reference_work& w, uint32_t id) {
    // The order differs from the showing work's, so an index passed on unchanged would be noticed:
    // "Jerusalem" is 0 there and must come out as 1 here. "Nowhere" is missing, which gives key
    // -1.
    works.add_names(id, SECTION_PHOTO_NAMES, {"Jordan", "Jerusalem"});
    w.put(SECTION_PHOTO_DATA, 0, "p");
  });
  const int32_t maps = work("Maps", [this](Tmemory_reference_work& w, uint32_t id) {
    works.add_names(id, SECTION_PHOTO_NAMES, {"Jordan"});
    works.add_names(id, SECTION_MAP_NAMES, {"Sea", "Jordan", "Jerusalem"});
    w.put(SECTION_PHOTO_DATA, 0, "p");
    w.put(SECTION_MAP_DATA, 0, "m");
  });
  const int32_t plain = work("Plain", [](Tmemory_reference_work&, uint32_t) {});
  TReference_Work_Iterator showing(shower);
  TReference_Work_Iterator without_names(plain);
  // Stands for no particular catalogue index. Outline, link and page tags turn it into the work of
  // the iterator, while verse, Strong's number and topic targets keep it as -2.
  const uint32_t own = uint32_t(-2);
  struct Tcase {
    const char* name;
    TGeneric_Iterator* iterator;
    Ttag tag;
    int32_t work;
    uint8_t kind;
    int32_t key, offset;
  };
  // The verse value is 5 * 65536 + 3: the upper 16 bits become the key 5, and the 3 appears in
  // neither key nor offset. Values such as 0xFFFFFFF0 and 0x80000000 must fail as too large; taken
  // as signed numbers they would be negative and slip under an upper bound.
  const std::vector<Tcase> cases = {
      {"verse", &showing, {TAG_VERSES, 5 * 65536 + 3, 0, own}, -2, DK_Bible, 5, 0},
      {"outline of the own work", &showing, {TAG_OUTLINE, 12, 0, own}, shower, DK_Book, 12, 0},
      {"location", &showing, {TAG_LOCATION, 4, 0, 1}, 1, DK_Location, 4, 0},
      {"date range", &showing, {TAG_DATE_RANGE, 4, 0, 1}, 1, DK_Timeline, 4, 0},
      {"launch", &showing, {TAG_LAUNCH, 4, 0, 1}, 1, DK_Launch, 4, 0},
      {"macro", &showing, {TAG_MACRO, 4, 0, 1}, 1, DK_Macro, 4, 0},
      {"script", &showing, {TAG_SCRIPT, 4, 0, 1}, 1, DK_Script, 4, 0},
      {"any other type keeps the tag", &showing, {TAG_POPUP, 9, 6, 2}, 2, DK_Unknown, 9, 0},
      {"Strong's number without a lexicon category", &showing, {TAG_STRONGS_NUM, 25, 0, own}, -2, DK_Unknown, 25, 0},
      {"topic without an encyclopedia category", &showing, {TAG_TOPICS, 25, 0, own}, -2, DK_Unknown, 25, 0},
      {"photo name found among the photos", &showing, {TAG_PHOTO, 0, 0, uint32_t(photos)}, photos, DK_Photo, 1, 0},
      {"photo name found among the maps (maps win)", &showing, {TAG_PHOTO, 0, 0, uint32_t(maps)}, maps, DK_Map, 2, 0},
      {"photo name missing in the target", &showing, {TAG_PHOTO, 2, 0, uint32_t(photos)}, photos, DK_Photo, -1, 0},
      {"photo value past the own names", &showing, {TAG_PHOTO, 3, 0, uint32_t(photos)}, photos, DK_Photo, -1, 0},
      {"photo value far past the own names", &showing, {TAG_PHOTO, 0xFFFFFFF0u, 0, uint32_t(photos)}, photos, DK_Photo, -1, 0},
      {"photo on a work without photo names", &without_names, {TAG_PHOTO, 0, 0, uint32_t(photos)}, photos, DK_Photo, -1, 0},
      {"photo of a work outside the catalogue", &showing, {TAG_PHOTO, 0, 0, 77}, 77, DK_Unknown, -1, 0},
      {"link", &showing, {TAG_LINK, 0, 0, own}, shower, DK_Dictionary, 42, 3},
      {"link past the table", &showing, {TAG_LINK, 1, 0, own}, shower, DK_Unknown, -1, 0},
      {"link far past the table", &showing, {TAG_LINK, 0x80000000u, 0, own}, shower, DK_Unknown, -1, 0},
      {"link of a work outside the catalogue", &showing, {TAG_LINK, 0, 0, 99}, 99, DK_Unknown, -1, 0},
      {"page by the tag's offset", &showing, {TAG_PAGE, 0, 1, own}, shower, DK_Book, 8, 2},
      {"page past the table", &showing, {TAG_PAGE, 0, 2, own}, shower, DK_Unknown, -1, 0},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    const TTag_Target target = Resolve_Tag(*c.iterator, c.tag);
    EXPECT_EQ(target.Work, c.work);
    // Converted to int because the kind is a byte, which a failed check would otherwise print as a
    // character.
    EXPECT_EQ(int(target.Kind), int(c.kind));
    EXPECT_EQ(target.Key, c.key);
    EXPECT_EQ(target.Offset, c.offset);
  }
  // With a lexicon category that lists a work, Strong's numbers lead to lexicons; a category
  // with an empty shelf does not count.
  app_core::Category_List().Add_Category(false, "ENCYCLOPEDIAS", DK_Encyclopedia);
  const int32_t lexicons = app_core::Category_List().Add_Category(false, "LEXICONS", DK_Lexicon);
  // Only the lexicon shelf gets an entry. The encyclopedia category exists but stays empty, so the
  // Strong's number now finds DK_Lexicon while the topic still ends in DK_Unknown.
  app_core::Category_List().Get_Item(lexicons)->Bookshelf->Add_Entry(plain, DK_Lexicon, 0, 0, "Plain");
  EXPECT_EQ(int(Resolve_Tag(showing, Ttag{TAG_STRONGS_NUM, 25, 0, own}).Kind), int(DK_Lexicon));
  EXPECT_EQ(int(Resolve_Tag(showing, Ttag{TAG_TOPICS, 25, 0, own}).Kind), int(DK_Unknown));

  // As a reference value: the target's work, kind and key as both ends.
  struct Treference_case {
    Ttag tag;
    // An engine index and not a catalogue index: the target's work has to be translated through
    // its entry. A verse target has work -2, which belongs to no entry and becomes
    // NO_REFERENCE_WORK.
    uint32_t work;
    uint8_t kind;
    uint32_t key;
  };
  for (const Treference_case& c : std::vector<Treference_case>{
           {{TAG_VERSES, 5 * 65536 + 3, 0, own}, NO_REFERENCE_WORK, DK_Bible, 5},
           {{TAG_LINK, 0, 0, own}, uint32_t(entry(shower).Engine_Index()), DK_Dictionary, 42}}) {
    app_core::TVLDR_Reference reference;
    Tag_To_Reference(showing, c.tag, reference);
    EXPECT_EQ(reference.Get_Reference_Work(), c.work);
    EXPECT_EQ(int(reference.Get_Data_Kind()), int(c.kind));
    EXPECT_EQ(reference.Get_First_Key(), c.key);
    EXPECT_EQ(reference.Get_Last_Key(), c.key);
  }
}

TEST_F(Iterators, TheContentsIteratorListsEntryNames) {
  const int32_t w = work("Dictionary", [this](Tmemory_reference_work&, uint32_t id) {
    works.add_names(id, SECTION_DICTIONARY_ENTRIES, {"AARON", "ABEL", "ADAM"});
  });
  TContents_Iterator contents(w);
  EXPECT_EQ(contents.Name_Count(), 3);
  EXPECT_EQ(contents.Name(1), "ABEL");
  // An index past the last name and a negative one both give an empty string and raise nothing, so
  // an empty name does not prove that an entry exists.
  EXPECT_EQ(contents.Name(3), "");
  EXPECT_EQ(contents.Name(-1), "");
  // Without a table of its own it asks the work each time.
  contents.Set_Table(nullptr);
  // Count, names and the answer for a bad index must be the same as with the table, so callers
  // need not know which of the two sources is in use.
  EXPECT_EQ(contents.Name_Count(), 3);
  EXPECT_EQ(contents.Name(2), "ADAM");
  EXPECT_EQ(contents.Name(7), "");
}

}  // namespace

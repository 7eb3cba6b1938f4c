/*
 * Checks the small list and array classes, the containers that own such lists, and a reference
 * counter that frees a shared owner. Lists and arrays differ mainly in what happens outside their
 * bounds, so the tests write there on purpose and compare the entries as text. The counter test
 * logs the owner's destruction, because neither object may be touched after the last detach.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/emancipated_object.h"
#include "foundation/small_collections.h"

using namespace foundation;

namespace {

// The entries of a list as text: "0110" for booleans, "0,0,7" for integers.
std::string entries(const TBoolean_List& list) {
  std::string text;
  for (int32_t i = 0; i < list.Count(); ++i) text += list.Get(i) ? '1' : '0';
  return text;
}

std::string entries(const TInteger_List& list) {
  std::string text;
  for (int32_t i = 0; i < list.Count(); ++i) text += (i ? "," : "") + std::to_string(list.Get(i));
  return text;
}

}  // namespace

TEST(SmallCollections, BooleanListAndArrayReadAndWriteAsTheirRulesSay) {
  // Operations on a list that starts as "10": (kind, index, value) and the entries after it.
  struct Case {
    // Chooses the class under test: true for the growing array, false for the list with fixed
    // bounds.
    bool array;
    int32_t index;
    bool value;
    const char* entries;
  } cases[] = {
      {false, 1, true, "11"},  {true, 1, true, "11"},
      {true, 5, true, "100001"}, {true, 5, false, "10"},  // beyond the end: false changes nothing
      {true, 2, true, "101"},
  };
  for (const Case& c : cases) {
    TBoolean_List list;
    TBoolean_Array array;
    // The base reference lets one loop body drive both classes, and Put must still follow the
    // array's own rule through it. Writing true at 5 to "10" fills places 2 to 4 with false and
    // gives "100001".
    TBoolean_List& target = c.array ? array : list;
    target.Add(true);
    target.Add(false);
    target.Put(c.index, c.value);
    EXPECT_EQ(entries(target), c.entries) << c.array << " " << c.index << " " << c.value;
  }

  TBoolean_List list;
  list.Add(true);
  // Reading outside the bounds answers false, while writing there throws.
  EXPECT_FALSE(list.Get(-1));
  EXPECT_FALSE(list.Get(1));
  EXPECT_TRUE(list.Get(0));
  EXPECT_THROW(list.Put(1, true), EList_Error);  // a list is written within its bounds only
  EXPECT_THROW(list.Put(-1, true), EList_Error);

  TBoolean_Array array;
  // A read beyond the end must not make the array grow.
  EXPECT_FALSE(array.Get(10));
  EXPECT_EQ(array.Count(), 0);
  array.Put(10, true);
  EXPECT_EQ(array.Count(), 11);
  EXPECT_EQ(entries(array), "00000000001");
}

TEST(SmallCollections, IntegerArrayGrowsOnlyForValuesOtherThanZero) {
  TInteger_Array array;
  array.Put(5, 0);
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.Get(5), 0);
  // Growing to reach index 2 fills the skipped places 0 and 1 with zeros.
  array.Put(2, 7);
  EXPECT_EQ(entries(array), "0,0,7");
  array.Put(1, -3);
  EXPECT_EQ(entries(array), "0,-3,7");
  array.Put(9, 0);
  EXPECT_EQ(array.Count(), 3);
  EXPECT_EQ(array.Get(100), 0);
  // A negative index throws even on reading, whereas reading past the end gives 0.
  EXPECT_THROW(array.Get(-1), EList_Error);
  EXPECT_THROW(array.Put(-1, 4), EList_Error);
  // Holding this index would need a count of INT32_MAX + 1, which does not fit in int32_t.
  EXPECT_THROW(array.Put(INT32_MAX, 4), EList_Error);
}

TEST(SmallCollections, ContainersOwnTheirListsAndMakeArraysOnDemand) {
  TArray_Of_Boolean_Arrays arrays;
  // Asking for index 2 of an empty container makes the arrays 0, 1 and 2. Asking again returns the
  // same pointer, so what was written through it is kept.
  TBoolean_Array* third = arrays.Get_Array(2);
  EXPECT_EQ(arrays.Count(), 3);
  third->Put(1, true);
  EXPECT_EQ(arrays.Get_Array(2), third);
  EXPECT_EQ(arrays.Count(), 3);
  EXPECT_EQ(arrays.Get_Array(0)->Count(), 0);
  EXPECT_THROW(arrays.Get_Array(-1), EList_Error);
  arrays.Clear();
  EXPECT_EQ(arrays.Count(), 0);

  TList_Of_Integer_Lists lists;
  // Add takes over the list, so the test never deletes it and must not use this pointer after
  // Clear.
  auto* first = new TInteger_List;
  first->Add(4);
  EXPECT_EQ(lists.Add(first), 0);
  EXPECT_EQ(lists.Add(new TInteger_List), 1);
  EXPECT_EQ(lists.Get(0), first);
  EXPECT_EQ(entries(*lists.Get(0)), "4");
  EXPECT_THROW(lists.Get(2), EList_Error);
  lists.Clear();  // frees both lists (the leak checker of the sanitizer build sees any left)
  EXPECT_EQ(lists.Count(), 0);
  lists.Add(new TInteger_List);  // freed by the destructor
}

namespace {

// An owner that tells when it is freed.
struct Tcounted_owner {
  explicit Tcounted_owner(std::vector<std::string>& log) : log(log) {}
  ~Tcounted_owner() { log.push_back("owner freed"); }
  // Held by reference, so the vector must outlive the owner, whose destructor still writes to it.
  std::vector<std::string>& log;
};

}  // namespace

// A new counter starts at 0 and does not count its maker. Here two attaches bring it to 2, the
// first detach leaves the owner alive at 1, and the second frees owner and counter together.
TEST(SharedCounter, TheLastDetachFreesTheOwnerAndTheCounter) {
  std::vector<std::string> log;
  auto* owner = new Tcounted_owner(log);
  auto* counter = new TEmancipated_Object;
  auto* other = new TEmancipated_Object;
  // This holds only while the two counters are created directly one after the other.
  EXPECT_EQ(other->Id(), counter->Id() + 1);  // ids from the program's object counter
  other->Attach("");
  // With no owner to free, the last detach only has the counter itself to dispose of; the cast
  // gives the null pointer its type.
  other->Detach(static_cast<Tcounted_owner*>(nullptr), "");

  EXPECT_EQ(counter->Reference_Count(), 0);
  EXPECT_EQ(counter->Attach(" in a test"), counter);
  counter->Attach(" in a test");
  EXPECT_EQ(counter->Reference_Count(), 2);
  Check_Emancipated(counter);
  counter->Detach(owner, " in a test");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(counter->Reference_Count(), 1);
  counter->Detach(owner, " in a test");
  // Only the log is read here, since owner and counter are gone; a single entry shows the owner
  // was freed once.
  EXPECT_EQ(log, std::vector<std::string>{"owner freed"});

  const TValue_Pair pair = Make_Value_Pair(3, 9);
  EXPECT_EQ(pair.Y, 9);
  EXPECT_EQ(pair.X, 3);
}

/*
 * Exercises the pointer list holders, the integer list, reference counting and the operating
 * system interface. The list tests are worked sequences in which each check depends on the order
 * left by the calls before it, so a step can't be moved or dropped alone. The interface test feeds
 * keys through a message source that it installs for the whole process and afterwards puts back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "foundation/counted.h"
#include "foundation/lists.h"
#include "foundation/os_interface.h"

using namespace foundation;

TEST(Lists, HolderIsRangeChecked) {
  TList_Holder holder;
  EXPECT_EQ(List_Count(holder), 0);
  EXPECT_EQ(List_Item(holder, 0), nullptr);
  EXPECT_EQ(List_Add(holder, &holder), -1);  // no list yet
  List_Create(holder, 4);
  int a = 1, b = 2, c = 3;
  EXPECT_EQ(List_Add(holder, &a), 0);
  EXPECT_EQ(List_Add(holder, &b), 1);
  // Inserting at 0 moves the others up: the order is now c, a, b, which is why b is found at 2 and
  // a is removed from 1.
  List_Insert(holder, 0, &c);
  EXPECT_EQ(List_Item(holder, 0), &c);
  EXPECT_EQ(List_Item(holder, -1), nullptr);
  EXPECT_EQ(List_Item(holder, 3), nullptr);
  EXPECT_EQ(List_Index_Of(holder, &b), 2);
  EXPECT_EQ(List_Remove(holder, &a), 1);
  EXPECT_EQ(List_Remove(holder, &a), -1);
  // Only c and b are left here; Put overwrites c in place, so the count stays 2.
  List_Put(holder, 0, &a);
  EXPECT_EQ(List_Item(holder, 0), &a);
  // Reading outside the range gives nullptr, but deleting or storing there throws.
  EXPECT_THROW(List_Delete(holder, 5), EList_Error);
  EXPECT_THROW(List_Put(holder, -1, &a), EList_Error);
  List_Delete(holder, 0);
  EXPECT_EQ(List_Count(holder), 1);
  List_Clear(holder);
  EXPECT_EQ(List_Count(holder), 0);
  List_Clear(holder);  // empty: nothing happens
  List_Free(holder);
  EXPECT_EQ(holder.List, nullptr);

  TPlain_List_Holder plain;
  Plain_List_Create(plain);
  EXPECT_EQ(Plain_List_Add(plain, &a), 0);
  EXPECT_EQ(Plain_List_Item(plain, 1), nullptr);
  EXPECT_EQ(Plain_List_Count(plain), 1);
  Plain_List_Delete(plain, 0);
  Plain_List_Add(plain, &b);
  Plain_List_Clear(plain);
  EXPECT_EQ(Plain_List_Count(plain), 0);
  Plain_List_Free(plain);
}

TEST(Lists, IntegerList) {
  TInteger_List list;
  EXPECT_EQ(list.Add(7), 0);
  EXPECT_EQ(list.Add(-3), 1);
  EXPECT_EQ(list.Add(7), 2);
  EXPECT_EQ(list.Get(1), -3);
  EXPECT_EQ(list.Index_Of(7), 0);
  EXPECT_EQ(list.Index_Of(99), -1);
  list.Put(1, 5);
  // The list goes from 7, 5, 7 to 1, 7, 5, 7. Remove takes the first match and returns its old
  // index, 1, leaving 1, 5, 7.
  list.Insert(0, 1);
  EXPECT_EQ(list.Get(0), 1);
  EXPECT_EQ(list.Remove(7), 1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_THROW(list.Get(3), EList_Error);
  TInteger_List copy;
  copy.Add(100);
  // Assigning replaces the contents: the 100 is gone, otherwise the count would be 4.
  copy.Assign_Array(list);
  ASSERT_EQ(copy.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(copy.Get(i), list.Get(i));
}

TEST(Counted, AttachAndRelease) {
  // The flag lives outside the object so that it can still be read after the object has deleted
  // itself.
  struct Probe : TCounted_Object {
    explicit Probe(bool* gone) : gone_(gone) {}
    ~Probe() override { *gone_ = true; }
    bool* gone_;
  };
  bool gone = false;
  auto* p = new Probe(&gone);
  // A new object starts at 0, not 1. Two attaches and one detach leave one reference; the second
  // detach deletes the object, and p must not be used after it.
  EXPECT_EQ(p->Reference_Count(), 0);
  p->Attach();
  p->Attach();
  p->Detach();
  EXPECT_FALSE(gone);
  p->Detach();
  EXPECT_TRUE(gone);
  gone = false;
  (new Probe(&gone))->Counted_Release();  // never attached: released at once
  EXPECT_TRUE(gone);
}

namespace {

// A message queue with character messages, as a program with windows would offer.
class Fake_Source : public TMessage_Source {
 public:
  void Process_Messages() override { ++pumped; }
  // Peeking leaves the message in the queue; it goes only through Remove_Char_Message.
  bool Peek_Char_Message(char& ch, int32_t& repeat) override {
    if (queue.empty()) return false;
    ch = queue[0].first;
    repeat = queue[0].second;
    return true;
  }
  void Remove_Char_Message() override { queue.erase(queue.begin()); }
  std::vector<std::pair<char, int32_t>> queue;
  int pumped = 0;
};

}  // namespace

TEST(OsInterface, KeysEnvironmentAndFacts) {
  TOS_Interface& os = OS_Interface();
  EXPECT_EQ(os.Read_Key(false), 0);  // no source: no keys, no wait
  EXPECT_EQ(os.Read_Key(true), 0);   // and no endless wait either
  EXPECT_FALSE(os.Key_Pressed());

  Fake_Source source;
  // The source is a local object, so the previous one must be restored before the test ends, or
  // the process would keep a dangling pointer.
  TMessage_Source* previous = Set_Message_Source(&source);
  // One message with repeat 3 must serve three reads of 'x' before 'y' comes up.
  source.queue = {{'x', 3}, {'y', 1}};
  EXPECT_TRUE(os.Key_Pressed());
  EXPECT_EQ(os.Read_Key(false), 'x');
  EXPECT_EQ(os.Read_Key(false), 'x');
  EXPECT_EQ(os.Read_Key(false), 'x');
  EXPECT_EQ(os.Read_Key(true), 'y');
  EXPECT_EQ(os.Read_Key(false), 0);
  EXPECT_GT(source.pumped, 0);
  source.queue = {{'z', 2}};
  // Flushing drops the repeats along with the message: the read after it gives 0, not a left-over
  // 'z'.
  os.Flush_Input();
  EXPECT_TRUE(source.queue.empty());
  EXPECT_EQ(os.Read_Key(false), 0);
  Set_Message_Source(previous);

  // Filled beforehand to show that an unset variable clears the result instead of leaving it
  // alone.
  std::string value = "stale";
  ::unsetenv("VELDARO_NOT_SET");
  os.Get_Environment("VELDARO_NOT_SET", value);
  EXPECT_EQ(value, "");
  ::setenv("VELDARO_LONG", std::string(300, 'v').c_str(), 1);
  os.Get_Environment("VELDARO_LONG", value);
  // Longer values are cut: of the 300 characters 127 remain.
  EXPECT_EQ(value.size(), 127u);
  ::unsetenv("VELDARO_LONG");

  std::string text;
  os.Switch_Character(text);
  EXPECT_EQ(text, "/");
  os.OS_Name(text);
  EXPECT_FALSE(text.empty());
  EXPECT_GT(os.Process_Id(), 0u);
  int year = 0, month = 0, day = 0;
  os.Get_Date(year, month, day);
  EXPECT_GE(year, 2000);
  EXPECT_TRUE(month >= 1 && month <= 12);
  int hour = -1, minute = -1, second = -1, millisecond = -1;
  os.Get_Time(hour, minute, second, millisecond);
  EXPECT_TRUE(hour >= 0 && hour < 24);
  TError_Pair pair{9, 9};
  os.Last_Error(pair);
  EXPECT_EQ(pair.Facility, 0u);

  // A result above 31 means the program was started; failure is 31 or less, so testing for nonzero
  // is not enough.
  EXPECT_GT(os.Run_Program("true", ""), 31);
  EXPECT_LE(os.Run_Program("no-such-program-veldaro", "x"), 31);
}

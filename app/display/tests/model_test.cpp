// The text model below the paragraph: the object manager, the sparse array of codes, the text
// buffer, the tab stops and the justifier's spacing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_display/buffer.h"
#include "app_display/exception_report.h"
#include "app_display/justifier.h"
#include "app_display/object_manager.h"
#include "app_display/tab_manager.h"
#include "display_test_support.h"
#include "engine_api/style_api.h"
#include "platform/paths.h"
#include "platform/test_support.h"

using namespace display;

namespace {

// A font without a counter has no attaches yet and answers 0.
int32_t attaches(foundation::TXFont& font) { return font.Counter() ? font.Counter()->Reference_Count() : 0; }

}  // namespace

// Follows one font through two additions and two releases. Each addition attaches it once and each
// release detaches it once, so the manager's count and the font's own move together.
TEST(ObjectManager, EqualObjectsShareAnEntryAndBareTypesNone) {
  TObject_Manager m;
  auto* font = new foundation::TXFont;
  const TObject_Data data = reinterpret_cast<TObject_Data>(font);
  const int32_t first = m.Add_Object(OT_Font, data);
  const int32_t second = m.Add_Object(OT_Font, data);
  // Entry indices start above those of the bare types, such as 19 for OT_Tab, so one number tells
  // both kinds apart.
  EXPECT_EQ(first, 21);
  EXPECT_EQ(second, first);
  EXPECT_EQ(m.Reference_Count(first), 2);
  EXPECT_EQ(attaches(*font), 2);
  EXPECT_EQ(m.Object_Type(first), OT_Font);
  EXPECT_EQ(m.Font_Of(first), font);

  // A bare type is its own index: no entry, no count, nothing to release.
  EXPECT_EQ(m.Add_Object(OT_Tab, 0), 19);
  EXPECT_EQ(m.Entry_Count(), 1);
  EXPECT_EQ(m.Object_Type(19), OT_Tab);
  m.Release_Object(19);

  m.Release_Object(first);
  EXPECT_EQ(attaches(*font), 1);
  // The handle is read now because the next release frees the font, and the pointer must not be
  // used after that.
  const platform::ui::GdiHandle handle = font->Handle();
  m.Release_Object(first);  // the second detach frees the font
  EXPECT_FALSE(platform::ui::is_live_object(handle));
  EXPECT_EQ(m.Object_Type(first), OT_Unused);

  // A free entry is taken before the table grows, whatever the type.
  EXPECT_EQ(m.Add_Object(OT_Foreground, 0x0000FF), first);
  // The colour went into the font's old place, so the table still has one entry. The page after it
  // finds no free place and gets the next index, 22.
  EXPECT_EQ(m.Entry_Count(), 1);
  EXPECT_EQ(m.Add_Object(OT_Page, 7), first + 1);
  EXPECT_EQ(m.Object_Value(first + 1), 7);
  // Indices that name no entry in use are ignored.
  m.Release_Object(500);
  EXPECT_EQ(m.Object_Type(500), OT_Unused);
}

TEST(ObjectManager, TagsAreFoundByValueOrOffsetAndInTurn) {
  TObject_Manager m;
  // Tags a and b share type and value and differ in offset, while a and c share the offset and
  // differ in type. This lets each query show which field decides.
  TTag a{TAG_TARGET, 5, 100, 0}, b{TAG_TARGET, 5, 200, 0}, c{TAG_VERSES, 9, 100, 0};
  const int32_t ia = m.Add_Object(OT_Tag, reinterpret_cast<TObject_Data>(&a));
  const int32_t ib = m.Add_Object(OT_Tag, reinterpret_cast<TObject_Data>(&b));
  const int32_t ic = m.Add_Object(OT_Tag, reinterpret_cast<TObject_Data>(&c));
  struct Case {
    TTag query;
    int32_t n, expected;
    const char* what;
  } cases[] = {
      {{TAG_TARGET, 5, 999, 0}, 0, ia, "a target is found by its value, the offset aside"},
      {{TAG_TARGET, 5, 999, 0}, 1, ib, "n = 1 skips the first match"},
      {{TAG_TARGET, 5, 999, 0}, 2, -1, "no third"},
      {{TAG_VERSES, 0, 100, 0}, 0, ic, "other types by their offset"},
      {{TAG_VERSES, 9, 101, 0}, 0, -1, "another offset"},
  };
  for (const Case& k : cases) EXPECT_EQ(m.Find_Tag(k.query, k.n), k.expected) << k.what;
  // TAG_ANY leaves the type open. Both a and c lie at offset 100, and the one added first is
  // found.
  EXPECT_EQ(m.Find_Tag_At_Offset(TTag{TAG_ANY, 0, 100, 0}), ia);
  EXPECT_EQ(m.Find_Tag_At_Offset(TTag{TAG_VERSES, 0, 100, 0}), ic);
  TTag copied{};
  EXPECT_TRUE(m.Tag_Of(ib, copied));
  EXPECT_EQ(copied.offset, 200u);
}

// The keys are 2, 5 and 9. Shift(5, 3) moves those from 5 on, giving 2, 8 and 12.
// Delete_Position(8) removes that key and closes the gap, so 12 becomes 11 and still holds 40.
TEST(WordSparseArray, KeysInOrderShiftAndMissingKeysAreReported) {
  platform::TempRoot root;
  std::filesystem::create_directories(root.native("c"));
  TWord_Sparse_Array a;
  a.Set(5, 30);
  a.Set(2, 21);
  a.Set(9, 40);
  a.Set(5, 31);  // replaces
  EXPECT_EQ(a.Count(), 3);
  EXPECT_EQ(a.Key_At(0), 2);
  EXPECT_EQ(a.Get(5), 31);
  a.Shift(5, 3);
  EXPECT_EQ(a.Next_Key(3), 8);
  a.Delete_Position(8);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(a.Get(11), 40);  // the key above went down by one
  EXPECT_EQ(a.Next_Key(12), -1);

  // The name has to be set before the failing Get, since the report is written as part of raising
  // the exception.
  Set_Exception_File_Name("C:\\report.txt");
  EXPECT_THROW(a.Get(3), EWord_Sparse_Array);
  std::ifstream report(platform::resolve_path("C:\\report.txt"));
  std::string first, second, third;
  std::getline(report, first);
  std::getline(report, second);
  std::getline(report, third);
  // The report holds the message, the number of elements and then the elements by key. getline
  // leaves the CR of each line end in the string.
  EXPECT_EQ(first, "TWord_Sparse_Array Exception report: Word Sparse Array undefined element accessed: 3\r");
  EXPECT_EQ(second, "List size = 2\r");
  EXPECT_EQ(third, "[ 2 ] = 21\r");
  Set_Exception_File_Name("");
}

TEST(Buffer, CodesMoveWithTheTextAroundThem) {
  TObject_Manager m;
  TBuffer b(0, &m);
  const uint8_t text[] = "abcdefgh";
  b.Insert(0, 8, text);
  // The code takes a position of its own between e and f, so the buffer grows from 8 to 9. Three
  // bytes put in front move it to 8, and deleting them brings it back to 5.
  b.Insert_Object(5, OT_Tab, 0);
  EXPECT_EQ(b.Object_Type_At(5), OT_Tab);
  EXPECT_EQ(b.Object_Type_Count(OT_Tab), 1);
  b.Insert(0, 3, text);
  EXPECT_EQ(b.Object_Type_At(8), OT_Tab);
  EXPECT_EQ(b.Find_Code(OT_Tab), 8);
  b.Delete(0, 3);
  EXPECT_EQ(b.Object_Type_At(5), OT_Tab);
  b.Set_Code(5, OT_Hyphen);  // replaces the code; the counts stay
  EXPECT_EQ(b.Object_Type_At(5), OT_Hyphen);
  EXPECT_EQ(b.Object_Type_Count(OT_Tab), 1);
  EXPECT_EQ(b.Find_Code(OT_EOL), b.Size());  // an index not held answers the length
  // Preset to true so that the check below proves Direction_At has written false.
  bool rtl = true;
  EXPECT_FALSE(b.Direction_At(3, rtl));  // no direction codes: no scan
  EXPECT_FALSE(rtl);
  // Valid positions end at Size() - 1. An empty buffer has none, so even position 0 throws there.
  EXPECT_THROW(b.Object_Type_At(b.Size()), EBuffer);
  EXPECT_THROW(b.Set_Size(-1), EBuffer);
  TBuffer empty(0, &m);
  EXPECT_THROW(empty.Get_Code(0), EBuffer);
}

// The first insertion fills the 1024 bytes exactly and needs no more room. One byte further the
// buffer moves to 2048, and On_Pointer_Change gets both addresses so that holders of pointers into
// the data can adjust them.
TEST(Buffer, GrowthMovesTheDataInSteps) {
  TObject_Manager m;
  TBuffer b(1024, &m);
  EXPECT_EQ(b.Allocated(), 1024);
  std::vector<uint8_t> text(1024, 'a');
  b.Insert(0, 1024, text.data());
  const uint8_t* told_old = nullptr;
  const uint8_t* told_new = nullptr;
  const uint8_t* before = b.Data();
  b.On_Pointer_Change = [&](TBuffer&, const uint8_t* o, const uint8_t* n) {
    told_old = o;
    told_new = n;
  };
  b.Insert(1024, 1, text.data());
  EXPECT_EQ(b.Allocated(), 2048);
  EXPECT_EQ(told_old, before);
  EXPECT_EQ(told_new, b.Data());
}

TEST(Buffer, ExtractMovesObjectsWithoutReleasingThem) {
  TObject_Manager m;
  // Both buffers use the same manager, which is why the object index stays valid when the code
  // moves across.
  TBuffer source(0, &m), target(0, &m);
  auto* font = new foundation::TXFont;
  font->Attach();  // the test's own hold
  const uint8_t text[] = "xyz";
  source.Insert(0, 3, text);
  source.Insert_Object(1, OT_Font, reinterpret_cast<TObject_Data>(font));
  const int32_t index = source.Get_Code(1);
  EXPECT_EQ(m.Reference_Count(index), 1);
  // The source holds x, font code, y, z. Two positions from 1 on move over, leaving x, z in the
  // source and code, y in the target. The reference moves with the code, so the count stays 1
  // throughout.
  source.Extract(1, 2, target);
  EXPECT_EQ(m.Reference_Count(index), 1);
  EXPECT_EQ(source.Object_Type_Count(OT_Font), 0);
  EXPECT_EQ(target.Object_Type_Count(OT_Font), 1);
  EXPECT_EQ(target.Object_Type_At(0), OT_Font);
  EXPECT_EQ(source.Size(), 2);
  EXPECT_EQ(target.Size(), 2);
  font->Detach();
}

// Percentages count from the inter-margin width with TAB_MARGIN and from the full width with
// TAB_WINDOW, and the margin origin adds Left_Margin. Five tenths of an inch at 96 per inch are
// 48, plus 20 gives 68.
TEST(TabManager, StopsInPixels) {
  display_test::App();
  struct Case {
    uint32_t units, origin;
    int32_t position, expected;
    const char* what;
  } cases[] = {
      {TAB_PERCENTAGES, TAB_MARGIN, 50, 220, "50% of 400 from margin 20"},
      {TAB_POINTS, TAB_WINDOW, 72, 96, "72 points from the window at 96 pixels per inch"},
      {TAB_TENTHS, TAB_MARGIN, 5, 68, "half an inch from margin 20"},
      {TAB_PIXELS, TAB_WINDOW, 33, 33, "pixels as they are"},
      {TAB_PERCENTAGES, TAB_WINDOW, 25, 110, "25% of the width 440"},
  };
  for (const Case& c : cases) {
    Ttab_set_api tabs;
    tabs.set_units(c.units);
    tabs.set_origin(c.origin);
    tabs.insert(0, Ttab{TAB_LEFT, c.position});
    TTab_Manager manager;
    manager.Set_Tab_Set(&tabs);
    manager.Inter_Margin_Width = 400;
    manager.Left_Margin = 20;
    manager.Width = 440;
    manager.PPI = 96;
    EXPECT_EQ(manager.Tab_Position(0), c.expected) << c.what;
    // With no stop left to the right, the answer is the position passed in, so the caller does not
    // move.
    EXPECT_EQ(manager.Next_Tab_Stop(c.expected + 1), c.expected + 1) << "beyond the last stop: " << c.what;
    EXPECT_EQ(manager.Next_Tab_Stop(0), c.expected) << c.what;
    EXPECT_EQ(manager.Tab_Position(1), 0) << "outside the set";
  }
  TTab_Manager empty;
  EXPECT_EQ(empty.Next_Tab_Stop(17), 17);
  EXPECT_EQ(empty.Tab_Position(0), 0);
  Ttab_set_api odd;
  odd.set_units(7);
  odd.insert(0, Ttab{TAB_LEFT, 1});
  TTab_Manager manager;
  manager.Set_Tab_Set(&odd);
  // The unknown unit is accepted when the set is handed over and fails once a position has to be
  // computed.
  EXPECT_THROW(manager.Tab_Position(0), ETabMan);
}

// The result is the second argument divided by the first, in units of 1/32768: 10 / 4 = 2.5 gives
// 81920 and 1 / 64 gives 512. A first argument of 0 answers 0 instead of dividing.
TEST(Justifier, SpacingIsKeptInFractionsOfAPixel) {
  TJustifier j;
  j.Set_Spacing(0, 10);
  EXPECT_EQ(j.Spacing(), 0);
  j.Set_Spacing(4, 10);
  EXPECT_EQ(j.Spacing(), 81920);
  j.Set_Spacing(64, 1);
  EXPECT_EQ(j.Spacing(), 512);
}

TEST(Justifier, ASoftHyphenTakesRoomOnlyAtTheEndOfARun) {
  display_test::App();
  TObject_Manager m;
  TBuffer b(0, &m);
  const uint8_t text[] = "abcd";
  b.Insert(0, 4, text);
  b.Insert_Object(2, OT_Hyphen, 0);  // ab-cd
  platform::ui::DeviceContext dc;
  TJustifier j;
  const int32_t* widths = dc.byte_widths();
  ASSERT_NE(widths, nullptr);
  // The run covers all five positions, and the hyphen code at 2 has text after it, so it adds no
  // width.
  const int32_t whole = j.Measure(&m, dc, 0, nullptr, b, 0, 5, 0);
  EXPECT_EQ(whole, widths['a'] + widths['b'] + widths['c'] + widths['d']);
  // This run stops right after the code, which makes the hyphen its last item and adds the width
  // of '-'.
  const int32_t to_hyphen = j.Measure(&m, dc, 0, nullptr, b, 0, 3, 0);
  EXPECT_EQ(to_hyphen, widths['a'] + widths['b'] + widths['-']);
}

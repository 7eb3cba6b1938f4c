// Tab sets and their stored form; the range-name table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine_api/exceptions.h"
#include "engine_render/range.h"
#include "engine_render/tab_sets.h"
#include "platform/test_support.h"

namespace {

std::string hex(const Tblob_base* blob) { return platform::hex_bytes(blob->get_buffer(), blob->size()); }

// Both inserts go to index 0, so the centre tab at 720 ends up first and the left tab at -5
// second. The negative position lets the tests cover signed storage.
Ttab_set two_tabs() {
  Ttab_set t;
  t.set_origin(TAB_WINDOW);
  t.set_units(TAB_TENTHS);
  const Ttab a{TAB_CENTER, 720}, b{TAB_LEFT, -5};
  t.insert(0, &b);
  t.insert(0, &a);  // inserted before: no sorting
  return t;
}

TEST(TabSet, StoredForm) {
  Tblob_base* blob = _create_blob(0, 64);
  Ttab_set empty;
  EXPECT_EQ(empty.store(blob, false), (TUEC{FACILITY_BLOB, 0}));
  EXPECT_EQ(hex(blob), "00 00 00 00 00 00 00 00 00 00 00 00");
  // The stored form is a header of three 32-bit little-endian words, the count being the third,
  // then a type and a position for each tab. Two tabs take 12 + 2 * 8 = 28 bytes; 720 is 0x2D0,
  // stored as D0 02 00 00. Storing with false replaces the 12 bytes of the empty set.
  const Ttab_set two = two_tabs();
  two.store(blob, false);
  EXPECT_EQ(hex(blob),
            "01 00 00 00 02 00 00 00 02 00 00 00 02 00 00 00 D0 02 00 00 00 00 00 00 FB FF FF FF");
  Ttab_set loaded;
  EXPECT_EQ(loaded.load(blob, 0), 28u);
  EXPECT_EQ(loaded, two);
  // Appended after earlier contents, and read from there.
  blob->reset();
  blob->append("xy", 2);
  two.store(blob, true);
  EXPECT_EQ(blob->size(), 30u);
  Ttab_set again;
  // load returns the offset where the set ends, not the bytes it read: 2 + 28 = 30. A caller can
  // go on reading from there.
  EXPECT_EQ(again.load(blob, 2), 30u);
  EXPECT_EQ(again, two);
  blob->DestroySelf();
}

// A stored set is outside input: nothing past the blob is read.
TEST(TabSet, ShortSetsLoadWhatIsThere) {
  Tblob_base* blob = _create_blob(0, 64);
  two_tabs().store(blob, false);
  // 24 bytes hold the header, one whole tab and 4 bytes of the next. The stored count still says
  // 2, but only the complete tab is loaded.
  blob->resize(24);  // the second tab cut in half
  Ttab_set t;
  EXPECT_EQ(t.load(blob, 0), 24u);
  EXPECT_EQ(t.count(), 1u);
  EXPECT_EQ(t.tab(0).position, 720);
  blob->resize(8);  // the header cut
  // The tab from the load before must go too, so a failed header leaves the set empty. A start
  // beyond the end, such as 100, returns the blob's size.
  EXPECT_EQ(t.load(blob, 0), 8u);
  EXPECT_EQ(t.count(), 0u);
  EXPECT_EQ(t.load(blob, 100), 8u);
  blob->DestroySelf();
}

TEST(TabSet, EditingTheList) {
  platform::TempRoot root;  // the engine's exception log goes there
  Ttab_set t = two_tabs();
  t.set_count(3);
  EXPECT_EQ(t.tab(2).type, TAB_LEFT);
  EXPECT_EQ(t.tab(2).position, 0);
  t.remove(0);
  EXPECT_EQ(t.count(), 2u);
  EXPECT_EQ(t.tab(0).position, -5);
  Ttab_set copy;
  copy = t;
  EXPECT_EQ(copy, t);
  // Code 0 comes back as a plain result; a code other than 0, here 5, throws, and the message is
  // then read through a static call.
  EXPECT_EQ(t.set_error(0), (TUEC{38, 0}));
  try {
    t.set_error(5);
    ADD_FAILURE() << "no exception";
  } catch (const Xlarkmoor&) {
    EXPECT_NE(std::string(Tdll_exception::error_message()).find("Ttab_set error: 5"), std::string::npos);
  }
  Ttab_set_base* made = _create_tabset();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->count(), 0u);
  EXPECT_EQ(made->origin(), TAB_MARGIN);
  EXPECT_EQ(made->units(), TAB_PERCENTAGES);
  made->DestroySelf();
}

TEST(RangeNames, TheTableOfKinds) {
  Iunsorted_string_table* names = Trange::range_names();
  ASSERT_NE(names, nullptr);
  Trange::initialize();
  // The count is 51 only if nothing in this process has called initialize before, since a further
  // call adds entries rather than starting over.
  ASSERT_EQ(names->count(), 51u);
  EXPECT_STREQ((*names)[0], "COMMON");
  EXPECT_STREQ((*names)[28], "REFERENCE_WORK");
  EXPECT_STREQ((*names)[36], "LOCAL_WORDS_EX");
  EXPECT_STREQ((*names)[37], "PAGE");
  for (uint32_t id : {38u, 39u, 40u, 41u, 42u, 43u, 44u, 45u, 48u, 49u}) EXPECT_STREQ((*names)[id], "*") << id;
  EXPECT_STREQ((*names)[46], "INTERNAL_TEXT_TYPE");
  EXPECT_STREQ((*names)[47], "KEY");
  EXPECT_STREQ((*names)[50], "INVALID");
  Trange::initialize();  // a second call appends another 51 placeholders
  EXPECT_EQ(names->count(), 102u);
  // Index 101 is 51 + 50, the second batch's place for INVALID. It keeps its placeholder because
  // the names are written only into the first 51 entries.
  EXPECT_STREQ((*names)[101], "*");
  EXPECT_STREQ((*names)[50], "INVALID");
}

}  // namespace

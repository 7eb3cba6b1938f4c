/*
 * Drives the reference-list objects through their creation functions and checks them by count and
 * printed text. The fixture sets up a temporary root and the canon before each test. The first
 * test carries a few lists through copying, subtracting, inserting, sorting and a round trip
 * through a blob, so later steps depend on the state left by earlier ones. The second covers text
 * that yields no list entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine_api/bible_reference_list.h"
#include "engine_api/exceptions.h"
#include "fixture_canon.h"
#include "test_root.h"

namespace {

class ReferenceListApiTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    fixture::ensure_canon();
  }
};

TEST_F(ReferenceListApiTest, FactoriesAndForwarding) {
  Tbible_reference_list_base* list = _create_bblrefli_pchar("Gen 1:1-5; 3:2, 7; Exo 4");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 4);
  EXPECT_STREQ(list->as_string(STYLE_DEFAULT), "Gen 1:1-5; 3:2,7; Exod 4");
  // Five verses from 1:1-5, one each for 3:2 and 3:7, then all of Exodus 4; book numbers start at
  // zero, so Exodus is 1.
  EXPECT_EQ(list->verses(), 5 + 1 + 1 + int(BibleInfo.verses_of_chapter(BibleInfo.chapter(4, 1))));

  Tbible_reference_list_base* empty = _create_bblrefli_default();
  EXPECT_TRUE(empty->is_empty());
  Tbible_reference_list_base* one = _create_bblrefli_uint(42, 3, 16);
  EXPECT_STREQ(one->as_string(0), "John 3:16");
  Tbible_verse_base* verse = _create_bblverse_pchar("Jude 5");
  Tbible_reference_list_base* from_verse = _create_bblrefli_verse(verse);
  EXPECT_STREQ(from_verse->as_string(0), "Jude 5");
  Tverse_range_base* range = _create_vrsrange_pchar("Ruth 2");
  Tbible_reference_list_base* holding = _create_bblrefli_vrsrange(range);
  // The list holds that very range.
  EXPECT_EQ((*holding)[0], range);

  // Two texts from two lists share one string.
  const char* first = one->as_string(0);
  from_verse->as_string(0);
  EXPECT_STREQ(first, "Jude 5");

  // The sum is a separate list that must be destroyed on its own; both operands keep their single
  // entry.
  Tbible_reference_list_base* sum = one->operator+(from_verse);
  EXPECT_EQ(sum->count(), 2);
  sum->DestroySelf();
  EXPECT_EQ(one->count(), 1);
  EXPECT_EQ(from_verse->count(), 1);

  empty->operator=(list);
  EXPECT_TRUE(empty->operator==(list));
  empty->operator-=(range);  // not in the list: nothing changes
  EXPECT_TRUE(empty->operator==(list));
  empty->remove(verse);
  empty->collapse();
  EXPECT_STREQ(empty->as_string(STYLE_DEFAULT), "Gen 1:1-5; 3:2,7; Exod 4");
  empty->set("Gen 1:1-10");
  Tverse_range_base* cut = _create_vrsrange_pchar("Gen 1:3-4");
  // Cutting 3-4 out of 1-10 splits that range into 1-2 and 5-10.
  empty->operator-=(cut);
  EXPECT_STREQ(empty->as_string(STYLE_DEFAULT), "Gen 1:1-2,5-10");
  int index = -1;
  bool whole = true;
  EXPECT_TRUE(empty->find_range(cut, index, whole) == false);
  empty->insert(cut, 0);  // the list owns cut from now on
  EXPECT_EQ(empty->count(), 3);
  // Sorting moves 3-4 from the front to its place but does not merge adjoining ranges, so three
  // entries remain.
  empty->sort();
  EXPECT_STREQ(empty->as_string(STYLE_DEFAULT), "Gen 1:1-2,3-4,5-10");
  EXPECT_EQ(empty->index(STYLE_DEFAULT, 0), 0u);

  Tblob_base* blob = _create_blob(0, 64);
  empty->store(blob);
  EXPECT_EQ(blob->size(), empty->stored_size());
  Tbible_reference_list_base* loaded = _create_bblrefli_default();
  const Tblob_base* in = blob;
  EXPECT_EQ(loaded->load(in), (TUEC{34, 0}));
  EXPECT_TRUE(loaded->operator==(empty));
  blob->DestroySelf();

  // The ranges are absent here because holding and empty own them.
  for (Tbible_reference_list_base* l : {list, empty, one, from_verse, holding, loaded})
    l->DestroySelf();
  verse->DestroySelf();
}

TEST_F(ReferenceListApiTest, UnreadableTextGivesAnEmptyList) {
  // One unreadable part discards the whole text, including the valid Gen 1:1.
  Tbible_reference_list_base* list = _create_bblrefli_pchar("Gen 1:1; xyz");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->is_empty());
  list->set(nullptr);
  EXPECT_TRUE(list->is_empty());
  list->DestroySelf();
  Tbible_reference_list_base* null_text = _create_bblrefli_pchar(nullptr);
  ASSERT_NE(null_text, nullptr);
  EXPECT_TRUE(null_text->is_empty());
  null_text->DestroySelf();
}

}  // namespace

/*
 * Checks generic reference lists against small cases worked out by hand: state flags, sorting,
 * collapsing, searching, cutting, set operations, the stored form, the api interface and
 * conversion from search hits. Lists are built with ref and list_of_refs, changed by one operation
 * and mostly compared as the text describe makes of them. Each test runs with a Fake_works
 * registered and with sorting by work first. Failure tests also read the message held by
 * Tdll_exception, which outlasts a single call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/generic_reference_list.h"
#include "engine_refs/reference_list.h"
#include "fake_works.h"
#include "ref_helpers.h"

namespace {

using refs_test::Blob;
using refs_test::Fake_works;

constexpr uint32_t END = Tkey_offset::END_OFFSET;
constexpr uint32_t UNQ = UNQUALIFIED_REFERENCE_WORK;
constexpr uint32_t S = SECTION_GENERAL_TEXT;

// Arguments run key, offset, key, offset, with work and section last, unlike the constructor.
// Without them the reference belongs to work 0 and section S.
Tgeneric_reference ref(uint32_t k1, uint32_t o1, uint32_t k2, uint32_t o2, uint32_t work = 0,
                       uint32_t section = S) {
  return Tgeneric_reference(work, section, Tkey_offset(k1, o1), Tkey_offset(k2, o2));
}

// "k1,o1-k2,o2" per item, offsets -2 written "e".
std::string describe(const Tgeneric_reference_list& list) {
  // Work, section and tag are left out of the text, so lists that differ in these alone look equal
  // here. Tests that depend on them check them separately or through the number and order of
  // items.
  std::string text;
  for (uint32_t i = 0; i < list.count(); ++i) {
    const Tgeneric_reference& r = list[i];
    const auto off = [](uint32_t o) { return o == END ? std::string("e") : std::to_string(o); };
    if (i) text += " ";
    text += std::to_string(r.first_value().key) + "," + off(r.first_value().offset) + "-" +
            std::to_string(r.last_value().key) + "," + off(r.last_value().offset);
  }
  return text;
}

// Keeps the given order and merges nothing, so a test can start from an unsorted list or one with
// duplicates.
Tgeneric_reference_list list_of_refs(std::initializer_list<Tgeneric_reference> refs) {
  Tgeneric_reference_list list;
  for (const Tgeneric_reference& r : refs) list.append(r);
  return list;
}

class GenericReferenceListTest : public ::testing::Test {
 protected:
  // The sort order is a static setting shared by all references, so it is set again before each
  // test in case another one changed it.
  void SetUp() override { Tgeneric_reference::set_sort_ref_work_first(true); }
  // Registers works 0 and 1 and the unqualified work while the test runs; gtest makes a new
  // fixture object for every test.
  Fake_works works;
};

TEST_F(GenericReferenceListTest, FlagsFollowChanges) {
  Tgeneric_reference_list list;
  EXPECT_TRUE(list.is_sorted() && list.is_collapsed());
  list.append(ref(1, 0, 2, 0));
  EXPECT_TRUE(list.is_sorted() && list.is_collapsed());
  // Starts before the item already there and touches it at (1, 0), so neither flag can stay true.
  // Sorting restores the first, but the two items still touch until collapse joins them.
  list.append(ref(0, 0, 1, 0));
  EXPECT_FALSE(list.is_sorted() || list.is_collapsed());
  list.sort();
  EXPECT_TRUE(list.is_sorted());
  EXPECT_FALSE(list.is_collapsed());
  list.collapse();
  EXPECT_TRUE(list.is_sorted() && list.is_collapsed());
  EXPECT_EQ(describe(list), "0,0-2,0");
}

TEST_F(GenericReferenceListTest, SortIsStable) {
  Tgeneric_reference_list list;
  for (uint32_t tag : {1u, 2u, 3u}) {
    Tgeneric_reference r = ref(5, 0, 6, 0);
    r.set_tag(tag);
    list.append(r);
  }
  // Puts the smaller reference between the equal ones, so the sort has to move items: tags 1, 2, 3
  // must still come out in that order.
  list.insert(ref(1, 0, 2, 0), 1);
  list.sort();
  EXPECT_EQ(describe(list), "1,0-2,0 5,0-6,0 5,0-6,0 5,0-6,0");
  EXPECT_EQ(list[1].tag(), 1u);
  EXPECT_EQ(list[2].tag(), 2u);
  EXPECT_EQ(list[3].tag(), 3u);
  // Tags do not count when duplicates are compared: the three references have different tags, yet
  // only the first remains. The collapsed flag is then expected to be true without a call to
  // collapse.
  list.remove_duplicates();
  EXPECT_EQ(describe(list), "1,0-2,0 5,0-6,0");
  EXPECT_EQ(list[1].tag(), 1u);
  EXPECT_TRUE(list.is_sorted() && list.is_collapsed());
}

TEST_F(GenericReferenceListTest, Collapse) {
  struct Case {
    std::vector<Tgeneric_reference> items;
    const char* collapsed;
  };
  // Items merge when one contains the other, when one ends where the next starts, or when the next
  // starts one offset later in the same key. After 7,20 a start at 7,21 merges, while 7,22 leaves
  // position 21 uncovered and stays apart. A plain overlap such as 1,0-5,0 with 3,0-9,0 is kept as
  // two items.
  const Case cases[] = {
      // Overlapping without containing: two items.
      {{ref(1, 0, 5, 0), ref(3, 0, 9, 0)}, "1,0-5,0 3,0-9,0"},
      // Touching.
      {{ref(5, 0, 9, 0), ref(1, 0, 5, 0)}, "1,0-9,0"},
      // Containing, either way round.
      {{ref(1, 0, 9, 0), ref(3, 0, 4, 0)}, "1,0-9,0"},
      {{ref(3, 0, 4, 0), ref(1, 0, 9, 0)}, "1,0-9,0"},
      // Adjacent offsets in one key.
      {{ref(7, 10, 7, 20), ref(7, 21, 8, 0)}, "7,10-8,0"},
      {{ref(7, 10, 7, 20), ref(7, 22, 8, 0)}, "7,10-7,20 7,22-8,0"},
      // Equal items, and chains.
      {{ref(2, 0, 3, 0), ref(2, 0, 3, 0), ref(2, 0, 3, 0)}, "2,0-3,0"},
      {{ref(1, 0, 2, 0), ref(2, 0, 3, 0), ref(3, 0, 4, 0), ref(6, 0, 7, 0)}, "1,0-4,0 6,0-7,0"},
      // Other works and sections stay apart.
      {{ref(1, 0, 5, 0), ref(5, 0, 9, 0, 1)}, "1,0-5,0 5,0-9,0"},
      {{ref(1, 0, 5, 0, 0, SECTION_HELP_TEXT), ref(1, 0, 9, 0)}, "1,0-9,0 1,0-5,0"},
  };
  for (const Case& c : cases) {
    Tgeneric_reference_list list;
    for (const Tgeneric_reference& r : c.items) list.append(r);
    list.collapse();
    // For the cases with other works and sections, the text proves separation by its two items; in
    // the last case it also shows section S sorting before SECTION_HELP_TEXT.
    EXPECT_EQ(describe(list), c.collapsed);
    EXPECT_TRUE(list.is_sorted() && list.is_collapsed());
  }
  // A merged reference is made anew: validated, tag -1.
  Tgeneric_reference a = ref(1, 0, 5, 0);
  a.set_tag(4);
  Tgeneric_reference_list list = list_of_refs({a, ref(5, 0, 9, 0)});
  list.collapse();
  EXPECT_EQ(list[0].tag(), Tgeneric_reference::NO_TAG);
  EXPECT_TRUE(list[0].is_valid());
}

TEST_F(GenericReferenceListTest, Find) {
  Tgeneric_reference_list list = list_of_refs({
      ref(1, 0, 2, 0, 0, S),
      ref(1, 0, 2, 0, 1, S),
      ref(1, 0, 2, 0, 0, SECTION_HELP_TEXT),
      ref(1, 0, 2, 0, UNQ, SECTION_TOPIC_LIST),
      ref(3, 0, 4, 0, 0, S),
  });
  EXPECT_EQ(list.find(0, S, false), (std::vector<uint32_t>{0, 4}));
  // The last argument adds references of the unqualified work whatever their section: item 3 is
  // found although it is in SECTION_TOPIC_LIST.
  EXPECT_EQ(list.find(0, S, true), (std::vector<uint32_t>{0, 3, 4}));
  // Work and section must match in the same item; work 1 and SECTION_HELP_TEXT both occur in the
  // list, but not together.
  EXPECT_EQ(list.find(1, SECTION_HELP_TEXT, false), (std::vector<uint32_t>{}));
  EXPECT_EQ(list.find_section(S), (std::vector<uint32_t>{0, 1, 4}));
  EXPECT_EQ(list.index(ref(3, 0, 4, 0)), 4u);
  // An exact match is needed, offsets included: 4,1 is not 4,0.
  EXPECT_EQ(list.index(ref(3, 0, 4, 1)), Tgeneric_reference_list::NOT_FOUND);
  // The third argument is the position where the search starts, so item 0 is passed over. A start
  // at 5, the size of the list, finds nothing.
  EXPECT_EQ(list.index(0, S, 1), 4u);
  EXPECT_EQ(list.index(0, S, 5), Tgeneric_reference_list::NOT_FOUND);

  uint32_t index = 0;
  bool whole = true;
  // The range looked for must lie inside one item: 3,0-3,5 is inside item 4 but is not all of it,
  // so whole becomes false.
  EXPECT_TRUE(list.find_range(ref(3, 0, 3, 5), index, whole));
  EXPECT_EQ(index, 4u);
  EXPECT_FALSE(whole);
  EXPECT_TRUE(list.find_range(ref(1, 0, 2, 0, 1), index, whole));
  EXPECT_EQ(index, 1u);
  EXPECT_TRUE(whole);
  // Item 0 ends at 2,0 and item 4 starts at 3,0, so each holds just one end of this range. A
  // failed search also overwrites index with NOT_FOUND.
  EXPECT_FALSE(list.find_range(ref(2, 0, 3, 0), index, whole));
  EXPECT_EQ(index, Tgeneric_reference_list::NOT_FOUND);

  // Each api call gives a new array with only that call's positions.
  Tuint_array_api_base* first = list.api_find(0, S, false);
  Tuint_array_api_base* second = list.api_find(1, S, false);
  EXPECT_EQ(first->get_count(), 2u);
  ASSERT_EQ(second->get_count(), 1u);
  EXPECT_EQ(second->get_element(0), 1u);
  // The caller releases each array, and through api_destroy rather than delete.
  first->api_destroy();
  second->api_destroy();
}

TEST_F(GenericReferenceListTest, RemoveCutsTheReferenceOut) {
  struct Case {
    std::vector<Tgeneric_reference> items;
    Tgeneric_reference removed;
    const char* left;
  };
  // A containing item is replaced by what lies before and after the cut. Taking 4,3-6,5 out of
  // 1,0-9,0 leaves 1,0-4,2 and 6,6-9,0, the neighbouring offsets. A side where both share the same
  // end leaves no piece, and an equal item disappears.
  const Case cases[] = {
      {{ref(1, 0, 9, 0)}, ref(4, 0, 6, 5), "1,0-3,0 6,6-9,0"},
      {{ref(1, 0, 9, 0)}, ref(4, 3, 6, 5), "1,0-4,2 6,6-9,0"},
      {{ref(1, 0, 9, 0)}, ref(1, 0, 6, 5), "6,6-9,0"},
      {{ref(1, 0, 9, 0)}, ref(4, 3, 9, 0), "1,0-4,2"},
      {{ref(1, 0, 9, 0)}, ref(1, 0, 9, 0), ""},
      // The position before (2, 0) is taken as (1, 0).
      {{ref(1, 0, 9, 0), ref(2, 0, 3, 0)}, ref(2, 0, 3, 0), "1,0-1,0 3,1-9,0"},
      // Only items that contain the whole reference are cut.
      {{ref(1, 0, 5, 0)}, ref(4, 0, 6, 5), "1,0-5,0"},
      {{ref(1, 0, 9, 0, 1)}, ref(4, 0, 6, 5), "1,0-9,0"},
  };
  for (const Case& c : cases) {
    Tgeneric_reference_list list;
    for (const Tgeneric_reference& r : c.items) list.append(r);
    list.remove(c.removed);
    EXPECT_EQ(describe(list), c.left) << describe(list_of_refs({c.removed}));
  }
  // In a collapsed list two overlapping items may both contain the reference: both are cut.
  Tgeneric_reference_list collapsed = list_of_refs({ref(1, 0, 5, 0), ref(3, 0, 9, 0)});
  collapsed.collapse();
  // The first item ends with the cut, so it leaves only 1,0-3,0; the second leaves 3,0-3,0 and
  // 5,1-9,0. The pieces are not collapsed again, although the first two now touch.
  collapsed.remove(ref(3, 1, 5, 0));
  EXPECT_EQ(describe(collapsed), "1,0-3,0 3,0-3,0 5,1-9,0");

  Tgeneric_reference_list five;
  for (uint32_t k = 0; k < 5; ++k) five.append(ref(k, 0, k, 1));
  // An index equal to the count is already out of range. The failed call removes nothing, so
  // taking out index 4, the last valid one, leaves four items.
  EXPECT_THROW(five.remove(5u), Xout_of_bounds);
  EXPECT_NE(std::string(Tdll_exception::error_message())
                .find("The given index is outside the valid range of elements in "
                      "Tgeneric_reference_list::remove(const uint)."),
            std::string::npos);
  five.remove(4u);
  EXPECT_EQ(five.count(), 4u);
}

TEST_F(GenericReferenceListTest, UnionAndIntersection) {
  const Tgeneric_reference_list a = list_of_refs({ref(2, 0, 3, 0)});
  const Tgeneric_reference_list b = list_of_refs({ref(1, 0, 1, 0), ref(2, 0, 3, 0)});
  EXPECT_EQ(describe(Tgeneric_reference_list::intersection_of_lists(a, b)), "2,0-3,0");
  // A union merges the sorted lists without dropping anything: 2,0-3,0 is in both and appears
  // twice.
  EXPECT_EQ(describe(Tgeneric_reference_list::union_of_lists(a, b)), "1,0-1,0 2,0-3,0 2,0-3,0");
  EXPECT_EQ(describe(Tgeneric_reference_list::union_of_lists(Tgeneric_reference_list(), b)),
            "1,0-1,0 2,0-3,0");
  EXPECT_EQ(Tgeneric_reference_list::intersection_of_lists(a, Tgeneric_reference_list()).count(),
            0u);

  // A long reference meets every reference of the other list that lies under it.
  const Tgeneric_reference_list longer = list_of_refs({ref(1, 0, 10, 0)});
  const Tgeneric_reference_list pieces = list_of_refs({ref(2, 0, 3, 0), ref(5, 0, 6, 0)});
  EXPECT_EQ(describe(Tgeneric_reference_list::intersection_of_lists(longer, pieces)),
            "2,0-3,0 5,0-6,0");
  // The same result is expected with the lists swapped, so the long reference must not be used up
  // after its first match on either side.
  EXPECT_EQ(describe(Tgeneric_reference_list::intersection_of_lists(pieces, longer)),
            "2,0-3,0 5,0-6,0");
  // References of different works meet only their own work's.
  const Tgeneric_reference_list mixed = list_of_refs({ref(5, 0, 6, 0), ref(1, 0, 2, 0, 1)});
  const Tgeneric_reference_list other = list_of_refs({ref(1, 0, 2, 0, 1)});
  // Only the work 1 reference can match. The work 0 item ahead of it must be skipped without
  // ending the search.
  EXPECT_EQ(describe(Tgeneric_reference_list::intersection_of_lists(mixed, other)), "1,0-2,0");
  // By keys: offsets do not count and the result's offsets are the ends of its keys.
  const Tgeneric_reference_list x = list_of_refs({ref(7, 10, 7, 20)});
  const Tgeneric_reference_list y = list_of_refs({ref(7, 21, 8, 0)});
  // 7,20 and 7,21 are neighbours but share no position, so nothing is common. By keys both lists
  // cover key 7, and that one key is the result.
  EXPECT_EQ(Tgeneric_reference_list::intersection_of_lists(x, y).count(), 0u);
  EXPECT_EQ(describe(Tgeneric_reference_list::intersection_of_lists_no_offsets(x, y)), "7,e-7,e");
}

TEST_F(GenericReferenceListTest, StoredFormByteForByte) {
  Tgeneric_reference_list list = list_of_refs({ref(3, 5, 4, 0, 1), ref(1, 0, 2, 9, UNQ)});
  Blob blob;
  // 4 bytes for the count word and 20 for each of the two references.
  EXPECT_EQ(list.stored_size(), 44u);
  list.store(blob.get());
  // A record is five little-endian 32-bit words: work and section, first key, 0, last key, 0. The
  // offsets 5 and 9 are not stored. In the first word the section is the low byte and the work the
  // next one; the unqualified work is written as bit 27, hence the 8 in the top byte.
  const std::vector<uint8_t> plain = {
      2, 0, 0, 0,                                                        // count, no flag
      11, 1, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,       // work 1
      11, 0, 0, 8, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};      // unqualified
  EXPECT_EQ(blob.bytes(), plain);

  // A sorted and collapsed list of three loads back sorted and collapsed, with the same works,
  // sections and keys and without offsets.
  Tgeneric_reference_list three =
      list_of_refs({ref(5, 0, 6, 0), ref(1, 0, 2, 0, 0, SECTION_HELP_TEXT), ref(1, 0, 2, 0, 1)});
  three.collapse();
  Blob stored;
  three.store(stored.get());
  // The top byte of the count word holds the flags: 0x08 for sorted and 0x04 for collapsed.
  EXPECT_EQ(stored.bytes()[3], 0x0C);
  // Starts with an item of its own to show that load replaces the contents: the count afterwards
  // is 3, not 4.
  Tgeneric_reference_list loaded = list_of_refs({ref(9, 0, 9, 0)});
  loaded.load(stored.get());
  EXPECT_TRUE(loaded.is_sorted() && loaded.is_collapsed());
  ASSERT_EQ(loaded.count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded[i].reference_work(), three[i].reference_work());
    EXPECT_EQ(loaded[i].section(), three[i].section());
    EXPECT_EQ(loaded[i].first_value(), Tkey_offset(three[i].first_value().key));
    EXPECT_EQ(loaded[i].last_value(), Tkey_offset(three[i].last_value().key));
    EXPECT_TRUE(loaded[i].is_valid());
  }
}

TEST_F(GenericReferenceListTest, StoredFormErrors) {
  // An empty list writes nothing and succeeds.
  Blob blob;
  // Success is reported as the list's facility with code 0.
  EXPECT_EQ(Tgeneric_reference_list().store(blob.get()),
            (TUEC{FACILITY_GENERIC_REFERENCE_LIST, 0}));
  EXPECT_EQ(blob->size(), 0u);
  // A list with a reference that is not valid is refused.
  Tgeneric_reference_list invalid = list_of_refs({ref(1, 0, 2, 0), Tgeneric_reference()});
  EXPECT_THROW(invalid.store(blob.get()), Xinvalid_operation);
  EXPECT_NE(std::string(Tdll_exception::error_message()).find("since the list is invalid"),
            std::string::npos);
  // One reference needs 4 + 20 = 24 bytes, more than the 16 available.
  Tblob_base* fixed = _create_blob(16, 0);  // cannot grow
  EXPECT_THROW(list_of_refs({ref(1, 0, 2, 0)}).store(fixed), Xinvalid_operation);
  fixed->DestroySelf();

  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // A count word followed by `more` bytes.
  const auto count_then = [](uint8_t count, size_t more) {
    std::vector<uint8_t> bytes(4 + more, 0);
    bytes[0] = count;
    return bytes;
  };
  // The flag bits are not part of the count, so 0x0C in the top byte with nothing below is still a
  // count of zero. Two records need 40 bytes after the count word, so 39 is one too few.
  const Case cases[] = {
      {{}, "in Tgeneric_reference_list::load(const Tblob&)"},
      {{1, 0, 0, 0}, "in Tgeneric_reference_list::load(const Tblob&)"},
      {{0, 0, 0, 0, 9}, "equal to zero was found"},
      {{0, 0, 0, 0x0C, 9}, "equal to zero was found"},
      {{1, 0, 0, 0, 1, 2, 3}, "in Tgeneric_reference_list::load(const Tblob_base*)"},
      // A count near the top of its field asks for far more records than the blob holds.
      {{0xFF, 0xFF, 0xFF, 0xFF, 0}, "in Tgeneric_reference_list::load(const Tblob_base*)"},
      {count_then(2, 39), "in Tgeneric_reference_list::load(const Tblob_base*)"},
  };
  for (const Case& c : cases) {
    Blob in;
    if (!c.bytes.empty()) in->append(c.bytes.data(), uint32_t(c.bytes.size()));
    Tgeneric_reference_list list = list_of_refs({ref(1, 0, 2, 0), ref(3, 0, 4, 0)});
    // Without this, a message left by the previous case could satisfy the check below.
    Tdll_exception::clear();
    EXPECT_THROW(list.load(in.get()), Xinvalid_data) << c.message;
    EXPECT_NE(std::string(Tdll_exception::error_message()).find(c.message), std::string::npos)
        << Tdll_exception::error_message();
  }
}

TEST_F(GenericReferenceListTest, ApiFace) {
  // Released by api_destroy at the end of the test, so neither list nor api may be used after that
  // call.
  Tgeneric_reference_list* list = new Tgeneric_reference_list();
  Tgeneric_reference_list_api* api = list;
  Tgeneric_reference r = ref(1, 0, 2, 0);
  api->api_append(&r);
  api->api_insert(&r, 99);  // beyond the list: appended
  EXPECT_EQ(api->api_count(), 2u);
  EXPECT_EQ(api->api_stored_size(), 44u);
  api->api_remove_duplicates();
  EXPECT_EQ(api->api_count(), 1u);
  Tgeneric_reference copy;
  EXPECT_TRUE(api->api_item_at_index(0, &copy));
  EXPECT_EQ(copy, r);
  EXPECT_FALSE(api->api_item_at_index(1, &copy));

  Tgeneric_reference_list other;
  other.append(ref(2, 0, 5, 0));
  // Both results are new lists that the caller must destroy. The operands touch at 2,0: the union
  // keeps them as two items, and the intersection is that single position.
  Tgeneric_reference_list_api* both = api->api_union_of_lists(&other);
  Tgeneric_reference_list_api* common = api->api_intersection_of_lists(&other);
  EXPECT_EQ(describe(*list_of(both)), "1,0-2,0 2,0-5,0");
  EXPECT_EQ(describe(*list_of(common)), "2,0-2,0");
  both->api_destroy();
  common->api_destroy();
  EXPECT_THROW(api->api_remove_element(3), Xout_of_bounds);
  api->api_destroy();

  // No conversion between generic and Bible reference lists.
  EXPECT_EQ(Tgeneric_reference_list::convert(other).count(), 0);
  EXPECT_EQ(Tgeneric_reference_list::convert(0, S, Tbible_reference_list()).count(), 0u);
}

TEST_F(GenericReferenceListTest, ConvertsSearchHits) {
  Tsearch_hit_list hits;
  hits.append(Tsearch_hit(4, 10, 12, 7));
  hits.append(Tsearch_hit(5, 0, 0, 8));
  hits.append(Tsearch_hit(6, 3, 3, 7));
  // A hit gives its key and first offset, and the last offset is the first plus the final
  // argument: 3 + 2 = 5 for key 6. The 7 selects hits by their fourth value, which leaves out the
  // hit in key 5.
  EXPECT_EQ(describe(Tgeneric_reference_list::convert(0, S, hits, 7, 2)), "4,10-4,12 6,3-6,5");
  EXPECT_EQ(describe(Tgeneric_reference_list::convert(0, S, hits, std::vector<uint32_t>{8}, 4)),
            "5,0-5,4");
  // Without a selection all hits are converted, with a width of 1. The first ends at 11, not at
  // the 12 given as its third value, so that value does not set the end.
  EXPECT_EQ(describe(Tgeneric_reference_list::convert(0, S, hits)), "4,10-4,11 5,0-5,1 6,3-6,4");
}

}  // namespace

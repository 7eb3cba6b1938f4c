/*
 * Checks a string array by building it, loading and storing it, editing, searching, sorting and
 * copying it. Small helpers turn arrays and blobs into plain vectors and strings, so a test can
 * compare the whole content after a step. The expected bytes follow one stored image: a leading
 * NUL, then the strings in order with a NUL after each, beside a table of start offsets. Editing
 * calls report failure through a nonzero Code, while a failed index search returns 0xFFFFFFFF.
 * Objects not wrapped by own are released with DestroySelf.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvutil/strarray.h"
#include "string_objects.h"

namespace {

// Strings go in through c_str, so a text with a NUL inside would be cut there. An allocation of 0
// makes an array that cannot grow.
Owned<Tstrarray_base> array_of(std::vector<std::string> strings, uint32_t allocation = 1024) {
  auto a = own(_create_strarray(allocation));
  for (const std::string& s : strings) *a += s.c_str();
  return a;
}

std::vector<std::string> strings_of(const Tstrarray_base& a) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < a.count(); ++i) out.emplace_back(a[i]);
  return out;
}

// The size is passed along because the image starts with a NUL and would otherwise read as empty
// text.
std::string bytes_of(const Tblob_base& b) {
  return std::string(reinterpret_cast<const char*>(b.get_buffer()), b.size());
}

Owned<Tblob_base> blob_of(const std::string& bytes) {
  auto b = own(_create_blob(0, 16));
  b->append(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return b;
}

using Strings = std::vector<std::string>;

TEST(StringArray, EmptyArray) {
  auto a = own(_create_strarray(1024));
  EXPECT_EQ(a->count(), 0u);
  // The last index is count minus one in unsigned arithmetic, so an empty array wraps to the same
  // value that index returns for "not found".
  EXPECT_EQ(a->last_index(), 0xFFFFFFFFu);
  EXPECT_TRUE(a->is_empty());
  EXPECT_FALSE(a->has_data());
  EXPECT_EQ(bytes_of(*a->get_strings()), std::string(1, '\0'));
  // The offset table has one entry more than there are strings, so even an empty array holds the 1
  // where the next string would start.
  EXPECT_EQ(a->get_offset()->count(), 1u);
  EXPECT_EQ((*a->get_offset())[0], 1u);
  Tblob_base* out = nullptr;
  a->store(out);
  EXPECT_EQ(out, nullptr);  // nothing is written for an empty array
  EXPECT_STREQ(a->as_string('|'), "");
  EXPECT_EQ(a->index("", true), 0xFFFFFFFFu);
  EXPECT_STREQ((*a)[0], "");  // an index beyond the count gives an empty text
  EXPECT_EQ(a->size(0), 0u);
}

TEST(StringArray, StoredImageAndOffsets) {
  auto a = array_of({"ab", "c"});
  EXPECT_EQ(bytes_of(*a->get_strings()), std::string("\0ab\0c\0", 6));
  Tnumeric_array_base* off = a->get_offset();
  ASSERT_EQ(off->count(), 3u);
  // Byte 0 is the leading NUL, "ab" fills bytes 1 to 3 with its terminator and "c" bytes 4 and 5.
  // The final 6 is the end of the image. The size of string 0 is 4 - 1 = 3, and its length leaves
  // out the terminator.
  EXPECT_EQ((*off)[0], 1u);
  EXPECT_EQ((*off)[1], 4u);
  EXPECT_EQ((*off)[2], 6u);
  EXPECT_EQ(a->length(0), 2u);
  EXPECT_EQ(a->size(0), 3u);
  Tblob_base* out = nullptr;
  a->store(out);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(bytes_of(*out), std::string("\0ab\0c\0", 6));
  // The blob that store creates belongs to the caller.
  out->DestroySelf();
}

// The first byte of the input names the separator, NUL included. In ",a,,b" the comma comes first,
// so the two adjacent commas enclose an empty string.
TEST(StringArray, SeparatedTextAndLoading) {
  struct Case {
    std::string bytes;
    Strings strings;
  } cases[] = {
      {std::string(",a,,b\0", 6), {"a", "", "b"}},
      {std::string("\0a\0b\0", 5), {"a", "b"}},
      {std::string(";a;b\0", 5), {"a", "b"}},
      {std::string(";a;b", 4), {"a", "b"}},            // separated text without its terminator
      {std::string("\0a\0bc", 5), {"a", "bc"}},        // an image cut before its last terminator
      {std::string("\0", 1), {}},
      {std::string("", 0), {}},
      {std::string("|x", 2), {"x"}},
  };
  for (const Case& c : cases) {
    // The array starts with a string in it, so a load that appended instead of replacing would
    // show up.
    auto a = array_of({"old"});
    a->load(blob_of(c.bytes).get());
    EXPECT_EQ(strings_of(*a), c.strings) << c.bytes;
    // Whatever came in, the stored image is well formed.
    const Tblob_base* b = a->get_strings();
    EXPECT_EQ(b->get_buffer()[0], 0);
    EXPECT_EQ(b->get_buffer()[b->size() - 1], 0);
  }
  auto a = own(_create_strarray(1024));
  *a = ",a,,b";
  EXPECT_EQ(strings_of(*a), (Strings{"a", "", "b"}));
  // The separator goes before each string and not after the last, which is the same form that
  // assignment from text accepts.
  EXPECT_STREQ(a->as_string('|'), "|a||b");
  *a = "";
  EXPECT_EQ(a->count(), 0u);
}

TEST(StringArray, InsertRemoveReplace) {
  auto a = array_of({"a", "b"});
  // An insert position beyond the count is not an error: with two strings, position 5 means the
  // end. Removing beyond the count does fail, as index 9 shows below.
  EXPECT_EQ(a->insert(5, "z").Code, 0u);
  EXPECT_EQ(strings_of(*a), (Strings{"a", "b", "z"}));
  EXPECT_EQ(a->insert(1, "mid").Code, 0u);
  EXPECT_EQ(strings_of(*a), (Strings{"a", "mid", "b", "z"}));
  EXPECT_EQ(a->insert(0, "").Code, 0u);
  EXPECT_EQ(strings_of(*a), (Strings{"", "a", "mid", "b", "z"}));
  EXPECT_EQ(a->remove(2u).Code, 0u);
  EXPECT_EQ(strings_of(*a), (Strings{"", "a", "b", "z"}));
  EXPECT_EQ(a->replace(3, "last").Code, 0u);
  EXPECT_EQ(strings_of(*a), (Strings{"", "a", "b", "last"}));
  EXPECT_EQ(a->remove(9u).Code, 2u);  // an index beyond the count is refused
  EXPECT_EQ(a->remove_all().Code, 0u);
  EXPECT_EQ(a->count(), 0u);
  EXPECT_EQ(bytes_of(*a->get_strings()), std::string(1, '\0'));

  auto x = array_of({"x", "y", "x"});
  // Removing by text takes out all equal strings, here positions 0 and 2.
  EXPECT_EQ(x->remove("x").Code, 0u);
  EXPECT_EQ(strings_of(*x), (Strings{"y"}));
}

TEST(StringArray, TextFromInsideTheArray) {
  // A text that lies in the array's own storage is taken before the storage moves.
  auto a = array_of({"alpha", "beta", "gamma"});
  EXPECT_EQ(a->insert(0, (*a)[2]).Code, 0u);
  EXPECT_EQ(strings_of(*a), (Strings{"gamma", "alpha", "beta", "gamma"}));
  EXPECT_EQ(a->replace(1, (*a)[2]).Code, 0u);
  EXPECT_EQ(strings_of(*a), (Strings{"gamma", "beta", "beta", "gamma"}));
  *a += (*a)[1];
  EXPECT_EQ(strings_of(*a), (Strings{"gamma", "beta", "beta", "gamma", "beta"}));
  // The text to remove is itself one of the matches, at positions 1, 2 and 4, so it must stay
  // readable until the last of them has been compared.
  EXPECT_EQ(a->remove((*a)[1]).Code, 0u);
  EXPECT_EQ(strings_of(*a), (Strings{"gamma", "gamma"}));
  *a += *a;
  EXPECT_EQ(strings_of(*a), (Strings{"gamma", "gamma", "gamma", "gamma"}));
}

TEST(StringArray, ArrayThatCannotGrow) {
  auto a = own(_create_strarray(0));
  TUEC r = a->insert(0, "abc");
  EXPECT_EQ(r.Facility, 18u);
  EXPECT_EQ(r.Code, 3u);  // the blob cannot grow
  // A failed insert leaves no half-added string behind.
  EXPECT_EQ(a->count(), 0u);
}

TEST(StringArray, FindBinary) {
  struct Case {
    Strings strings;
    const char* text;
    bool case_sensitive;
    bool found;
    // The position of the first match, or where the text would have to be inserted to keep the
    // order: "b" in {"a", "c"} gives 1, and "z" gives 2, the count.
    uint32_t pos;
  } cases[] = {
      {{"a", "b", "b", "c"}, "b", true, true, 1},
      {{"a", "c"}, "b", true, false, 1},
      {{"a", "c"}, "z", true, false, 2},
      {{}, "a", true, false, 0},
      {{"m"}, "a", true, false, 0},
      {{"m"}, "m", true, true, 0},
      {{"apple", "Banana", "cherry"}, "BANANA", false, true, 1},
      {{"apple", "Banana", "cherry"}, "BANANA", true, false, 0},
      {{"A", "a", "a", "b"}, "a", false, true, 0},
  };
  for (const Case& c : cases) {
    auto a = array_of(c.strings);
    // No case expects 77, so a search that leaves pos unwritten fails the comparison.
    uint32_t pos = 77;
    EXPECT_EQ(a->find_binary(c.text, pos, c.case_sensitive), c.found) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
  }
}

TEST(StringArray, IndexIsALinearSearch) {
  auto a = array_of({"a", "b", "", "ab", "B"});
  // Ignoring case, "b" at position 1 matches before the exact "B" at 4.
  EXPECT_EQ(a->index("B", false), 1u);
  EXPECT_EQ(a->index("B", true), 4u);
  EXPECT_EQ(a->index("", true), 2u);
  EXPECT_EQ(a->index("ab", true), 3u);
  EXPECT_EQ(a->index("x", true), 0xFFFFFFFFu);
  auto b = array_of({"a", "b"});
  EXPECT_EQ(b->index("B", false), 1u);
  EXPECT_EQ(b->index("B", true), 0xFFFFFFFFu);
  // The literal ends at its inner NUL, so this looks for "a".
  EXPECT_EQ(b->index("a\0b", true), 0u);
  EXPECT_EQ(b->index("longer than everything", true), 0xFFFFFFFFu);
}

TEST(StringArray, SortReorderAndAppend) {
  auto a = array_of({"pear", "Apple", "fig", "apple"});
  // The result lists positions in sorted order, and the caller destroys it.
  Tnumeric_array_base* order = a->sort_order(false);
  ASSERT_EQ(order->count(), 4u);
  EXPECT_EQ((*order)[0], 1u);  // Apple and apple compare equal and keep their order
  EXPECT_EQ((*order)[1], 3u);
  EXPECT_EQ((*order)[2], 2u);
  EXPECT_EQ((*order)[3], 0u);
  order->DestroySelf();
  a->sort(true);
  // Either way of comparing gives this list: "A" precedes "a" in byte order, and ignoring case the
  // tie leaves Apple first.
  EXPECT_EQ(strings_of(*a), (Strings{"Apple", "apple", "fig", "pear"}));

  auto c = array_of({"a", "b", "c"});
  Tnumeric_array_base* o = _create_uintarray(0, 16);
  o->append(2);
  o->append(0);
  const Tnumeric_array_base* co = o;
  // Each entry names the old position of the string to put there. The order {2, 0} gives "c", "a",
  // and "b" is dropped because no entry names it.
  c->reorder(co);
  EXPECT_EQ(strings_of(*c), (Strings{"c", "a"}));
  o->append(7);  // no such string: an empty one stands in its place
  // The order {2, 0, 7} now applies to {"c", "a"}, so 2 is out of range as well as 7 and both
  // become empty strings.
  c->reorder(co);
  EXPECT_EQ(strings_of(*c), (Strings{"", "c", ""}));
  o->DestroySelf();

  auto x = array_of({"a"});
  auto y = array_of({"b", "c"});
  *x += *y;
  EXPECT_EQ(strings_of(*x), (Strings{"a", "b", "c"}));
  *x += *own(_create_strarray(16));
  // An empty array's image still holds its leading NUL, which must not turn into an extra empty
  // string here.
  EXPECT_EQ(strings_of(*x), (Strings{"a", "b", "c"}));
}

TEST(StringArray, CopiesAreIndependent) {
  auto a = array_of({"one", "two"});
  auto b = own(_copy_strarray(a.get()));
  *b += "three";
  // The u suffix selects removal by index; a plain 0 could also convert to a text pointer.
  EXPECT_EQ(a->remove(0u).Code, 0u);
  EXPECT_EQ(strings_of(*a), (Strings{"two"}));
  EXPECT_EQ(strings_of(*b), (Strings{"one", "two", "three"}));
  auto c = own(_create_strarray(8));
  *c = *b;
  *b += "four";
  // Neither a copy nor an assignment may share storage: the later "four" in b must not reach c.
  EXPECT_EQ(strings_of(*c), (Strings{"one", "two", "three"}));
}

}  // namespace

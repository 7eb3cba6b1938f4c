/*
 * Checks blobs through Tblob_base: growth by allocation units, borrowed against owned buffers,
 * range checks, reference counts and the debug view. Operations return a TUEC whose second number
 * tells the outcome: 0 for success, 1 for a source inside the blob itself, 2 for a bad range and 3
 * for a size that cannot be reached. Since the physical size is read from the debug view, the
 * growth tests depend on the order of its children.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kvutil/blob.h"

namespace {

// DestroySelf returns the references left, so the loop runs until the blob is really gone. A test
// may therefore add a reference and leave the cleanup to BlobPtr.
struct BlobReleaser {
  void operator()(Tblob_base* b) const {
    while (b != nullptr && b->DestroySelf() != 0) {
    }
  }
};
using BlobPtr = std::unique_ptr<Tblob_base, BlobReleaser>;

BlobPtr make_blob(uint32_t size, uint32_t allocation) {
  return BlobPtr(_create_blob(size, allocation));
}

BlobPtr blob_of(const std::string& text, uint32_t allocation = 16) {
  BlobPtr b = make_blob(0, allocation);
  b->append(text.data(), static_cast<uint32_t>(text.size()));
  return b;
}

// Takes the length from size() rather than from a terminator, so zero bytes inside the blob are
// kept.
std::string text_of(Tblob_base& b) {
  return std::string(reinterpret_cast<const char*>(b.get_buffer()), b.size());
}

// The physical size, read through the debug view.
std::string debug_line(Tblob_base& b, uint32_t i) {
  // The view and its child are separate objects that the caller deletes; the title is copied into
  // the returned string before both go.
  std::unique_ptr<TDebug_Interface> d(b.debug_interface());
  std::unique_ptr<TDebug_Interface> c(d->Child(i));
  return c->Title();
}

TEST(Blob, FreshBlobsAndPhysicalSize) {
  BlobPtr a = make_blob(0, 1024);
  EXPECT_EQ(a->size(), 0u);
  EXPECT_TRUE(a->can_grow());
  EXPECT_FALSE(a->has_data());
  // The last index is size - 1 in unsigned arithmetic, so an empty blob gives 0xFFFFFFFF.
  EXPECT_EQ(a->last_index(), 0xFFFFFFFFu);
  EXPECT_EQ(debug_line(*a, 4), "physical_size = 1024");

  BlobPtr b = make_blob(1500, 1024);
  // The starting size is taken exactly, not rounded. Growing by one byte to 1501 then rounds up to
  // two units of 1024.
  EXPECT_EQ(debug_line(*b, 4), "physical_size = 1500");
  EXPECT_EQ(b->resize(1501).Code, 0u);
  EXPECT_EQ(debug_line(*b, 4), "physical_size = 2048");
  EXPECT_EQ(b->size(), 1501u);
}

TEST(Blob, BorrowedBufferWithoutGrowth) {
  uint8_t buffer[100];
  for (int i = 0; i < 100; ++i) buffer[i] = static_cast<uint8_t>(i);
  BlobPtr b = make_blob(0, 1024);
  // Unit 0 forbids growth, so the blob works in the caller's 100 bytes and never replaces them.
  ASSERT_EQ(b->set(buffer, 100, 0).Code, 0u);
  EXPECT_FALSE(b->get_owns_buffer());
  EXPECT_EQ(b->resize(100).Code, 0u);
  EXPECT_EQ(b->resize(101), (TUEC{18, 3}));
  EXPECT_EQ(b->size(), 100u);
  // Asking for less than the present size succeeds and does not shorten the blob.
  EXPECT_EQ(b->grow(50).Code, 0u);
  EXPECT_EQ(b->size(), 100u);
  EXPECT_EQ(b->get_buffer(), buffer);
}

TEST(Blob, BorrowedBufferTakenOverOnResize) {
  uint8_t buffer[100];
  for (int i = 0; i < 100; ++i) buffer[i] = static_cast<uint8_t>(i);
  BlobPtr b = make_blob(0, 1024);
  // The same buffer with unit 16: now the blob may allocate, and the first resize swaps the
  // borrowed bytes for a copy of its own, even though it shrinks.
  b->set(buffer, 100, 16);
  ASSERT_EQ(b->resize(10).Code, 0u);
  EXPECT_TRUE(b->get_owns_buffer());
  EXPECT_NE(b->get_buffer(), buffer);
  EXPECT_EQ(b->size(), 10u);
  EXPECT_EQ(debug_line(*b, 4), "physical_size = 16");
  // Reads all 16 physical bytes, not just the 10 logical ones: the copy fills the new buffer as
  // far as the old data reaches.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b->get_buffer()[i], i);
}

TEST(Blob, RangeOperations) {
  struct Case {
    const char* name;
    TUEC (*op)(Tblob_base&);
    TUEC expect;
    const char* after;
  };
  // Each blob starts with 7 bytes. An insert may start at 7, the end, but a put of 2 bytes at 6
  // would end at 8 and is refused. In the wrapping fill 3 + 0xFFFFFFFE gives 1 in 32 bits, so
  // checking the sum alone would let it through. Refused operations must leave the text as it was.
  const Case cases[] = {
      {"remove middle", [](Tblob_base& b) { return b.remove(2, 3); }, {18, 0}, "abfg"},
      {"remove past end", [](Tblob_base& b) { return b.remove(5, 3); }, {18, 2}, "abcdefg"},
      {"remove huge length", [](Tblob_base& b) { return b.remove(1, 0xFFFFFFFFu); }, {18, 2},
       "abcdefg"},
      {"insert at end", [](Tblob_base& b) { return b.insert("xy", 2, 7); }, {18, 0}, "abcdefgxy"},
      {"insert past end", [](Tblob_base& b) { return b.insert("xy", 2, 8); }, {18, 2}, "abcdefg"},
      {"insert at front", [](Tblob_base& b) { return b.insert("xy", 2, 0); }, {18, 0}, "xyabcdefg"},
      {"put inside", [](Tblob_base& b) { return b.put("XY", 2, 5); }, {18, 0}, "abcdeXY"},
      {"put over the end", [](Tblob_base& b) { return b.put("XY", 2, 6); }, {18, 2}, "abcdefg"},
      {"fill range", [](Tblob_base& b) { return b.fill(1, 2, '-'); }, {18, 0}, "a--defg"},
      {"fill wrapping range", [](Tblob_base& b) { return b.fill(3, 0xFFFFFFFEu, '-'); }, {18, 2},
       "abcdefg"},
      {"append own bytes", [](Tblob_base& b) { return b.append(b.pointer(2), 2); }, {18, 1},
       "abcdefg"},
      {"insert own bytes", [](Tblob_base& b) { return b.insert(b.pointer(0), 1, 3); }, {18, 1},
       "abcdefg"},
      {"append nothing", [](Tblob_base& b) { return b.append(nullptr, 5); }, {18, 0}, "abcdefg"},
      {"shrink", [](Tblob_base& b) { return b.shrink(3); }, {18, 0}, "abc"},
      {"shrink to a larger size", [](Tblob_base& b) { return b.shrink(9); }, {18, 0}, "abcdefg"},
  };
  // A new blob for each case keeps one operation from affecting the next.
  for (const Case& c : cases) {
    BlobPtr b = blob_of("abcdefg");
    EXPECT_EQ(c.op(*b), c.expect) << c.name;
    EXPECT_EQ(text_of(*b), c.after) << c.name;
  }
}

TEST(Blob, CopyRanges) {
  BlobPtr empty = make_blob(0, 1024);
  char dest[8] = "unused";
  EXPECT_EQ(empty->copy(0, 0, dest).Code, 0u);
  EXPECT_STREQ(dest, "unused");
  BlobPtr five = blob_of("12345");
  // Index 5 is the end of the five bytes, so even one byte from there is out of range.
  EXPECT_EQ(five->copy(5, 1, dest), (TUEC{18, 2}));
  EXPECT_EQ(five->copy(1, 3, dest).Code, 0u);
  EXPECT_EQ(std::string(dest, 3), "234");
  // Overlapping copy within the blob's own bytes.
  EXPECT_EQ(five->copy(0, 4, five->pointer(1)).Code, 0u);
  // The first four bytes move up by one. A plain forward byte loop would read what it had just
  // written and give "11111".
  EXPECT_EQ(text_of(*five), "11234");
}

TEST(Blob, LastErrorIsReportedOnce) {
  BlobPtr b = blob_of("abc");
  EXPECT_EQ(b->remove(3, 1).Code, 2u);
  // Reading the error also resets it, which the second call shows.
  EXPECT_EQ(b->get_last_error(), (TUEC{18, 2}));
  EXPECT_EQ(b->get_last_error(), (TUEC{18, 0}));
}

TEST(Blob, ReferencesAndCopies) {
  Tblob_base* b = _create_blob(3, 1024);
  // A new blob starts with one reference, held by its creator.
  EXPECT_EQ(b->AddReference(), 2u);
  EXPECT_EQ(b->DestroySelf(), 1u);
  EXPECT_EQ(b->DestroySelf(), 0u);

  BlobPtr source = blob_of("hello", 8);
  source->AddReference();  // a second holder; the copy must not inherit it
  Tblob_base* copy = _copy_blob(source.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->get_buffer(), source->get_buffer());
  EXPECT_EQ(text_of(*copy), "hello");
  EXPECT_EQ(copy->get_allocation(), 8u);
  // Zero on the first release proves that the copy began with a count of its own.
  EXPECT_EQ(copy->DestroySelf(), 0u);
}

TEST(Blob, AssignmentAndAppendOfBlobs) {
  BlobPtr a = blob_of("one", 4);
  BlobPtr b = blob_of("two", 1024);
  *a = *b;
  EXPECT_EQ(text_of(*a), "two");
  // Assignment carries the allocation unit over as well, replacing the 4 given at creation.
  EXPECT_EQ(a->get_allocation(), 1024u);
  *a += *b;
  EXPECT_EQ(text_of(*a), "twotwo");
  *a = *a;  // self-assignment changes nothing
  EXPECT_EQ(text_of(*a), "twotwo");

  // A source that cannot be sized (unit 0, not empty) leaves the target empty.
  uint8_t fixed[4] = {1, 2, 3, 4};
  BlobPtr borrowed = make_blob(0, 16);
  borrowed->set(fixed, 4, 0);
  *a = *borrowed;
  EXPECT_EQ(a->size(), 0u);
  EXPECT_EQ(a->get_last_error(), (TUEC{18, 3}));
}

TEST(Blob, DebugView) {
  // The explicit length 5 keeps the zero byte and what follows it. The view shows the buffer only
  // up to that zero, though the logical size is 5.
  BlobPtr b = blob_of(std::string("ab\0cd", 5), 16);
  std::unique_ptr<TDebug_Interface> d(b->debug_interface());
  EXPECT_STREQ(d->Title(), "Tblob");
  ASSERT_EQ(d->Child_Count(), 6u);
  const char* expected[] = {"allocation_unit = 16", "buffer = ab",   "logical_size = 5",
                            "owns_buffer = True",   "physical_size = 16", "last_error = (18,0)"};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(debug_line(*b, i), expected[i]) << i;
  // An index past the last child still yields an object, with an empty title; debug_line uses the
  // child without a null check.
  EXPECT_EQ(debug_line(*b, 6), "");
  EXPECT_EQ(b->version(), nullptr);
  EXPECT_EQ(b->test(), 0);
}

TEST(Blob, HasAddressAndIndex) {
  BlobPtr b = blob_of("abcd");
  EXPECT_TRUE(b->has_address(b->pointer(3)));
  EXPECT_FALSE(b->has_address(b->pointer(4)));
  EXPECT_TRUE(b->has_index(3));
  EXPECT_FALSE(b->has_index(4));
  // With a length the whole range must fit: 1 + 3 reaches the end at 4, 2 + 3 goes beyond it, and
  // 1 + 0xFFFFFFFF would wrap to 0.
  EXPECT_TRUE(b->has_index(1, 3));
  EXPECT_FALSE(b->has_index(2, 3));
  EXPECT_FALSE(b->has_index(1, 0xFFFFFFFFu));
  EXPECT_EQ(b->index(b->pointer(2)), 2u);
  // Makes room for 2 bytes from index 6 on, so the size grows from 4 to 8.
  EXPECT_EQ(b->make_index(6, 2).Code, 0u);
  EXPECT_EQ(b->size(), 8u);
  b->reset();
  EXPECT_EQ(b->size(), 0u);
  EXPECT_EQ(b->take_ownership().Code, 0u);
}

}  // namespace

/*
 * Tests range tables and the blob arrays laid out on the same kind of ascending offsets, both in
 * memory and inside a file. A table of n ranges stores n - 1 boundaries; range 0 starts at 0 and
 * the last range is open upwards. A blob array image carries such a table before its data, with
 * one range per blob plus the open tail. image_of() builds the images, some tests then damage
 * them, and errors are checked through return codes, null results and the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kvutil/blob.h"
#include "kvutil/blobarray.h"
#include "kvutil/filepointer.h"
#include "platform/files.h"
#include "platform/test_support.h"

namespace {

// One overload per interface lets a single Ptr template serve all four. DestroySelf is called
// once, which frees a blob only if it holds a single reference.
struct Releaser {
  void operator()(Trangetbl_base* t) const { t->DestroySelf(); }
  void operator()(Tblobarray_base* a) const { a->DestroySelf(); }
  void operator()(Tblob_base* b) const { b->DestroySelf(); }
  void operator()(Ifile_pointer* f) const { f->DestroySelf(); }
};
template <class T>
using Ptr = std::unique_ptr<T, Releaser>;

std::string read_log() {
  std::string text;
  platform::read_whole_file("c:\\vldrinit.log", text);
  return text;
}

// A blob-array image: n, then the end offsets, then the data.
std::vector<uint8_t> image_of(const std::vector<std::string>& blobs) {
  // The leading number is the count of blobs plus one, for the open tail. {"abcd", "efghij"} gives
  // 3, then the ends 4 and 10, then ten data bytes: 4 + 8 + 10 = 22 bytes. put32 writes the low
  // byte first.
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  put32(static_cast<uint32_t>(blobs.size() + 1));
  uint32_t end = 0;
  // The ends are running sums, so an empty blob repeats the end before it.
  for (const std::string& b : blobs) put32(end += static_cast<uint32_t>(b.size()));
  for (const std::string& b : blobs) out.insert(out.end(), b.begin(), b.end());
  return out;
}

std::string text_of(Tblob_base& b) {
  return std::string(reinterpret_cast<const char*>(b.get_buffer()), b.size());
}

TEST(RangeTable, TwoRanges) {
  uint32_t values[] = {100};
  Ptr<Trangetbl_base> t(_create_rangetbl(2, values));
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->is_valid());
  // The lookups share one signature and must agree, so the same checks run through member
  // pointers. The one boundary, 100, splits the numbers into 0 to 99 and 100 upwards.
  for (auto lookup : {&Trangetbl_base::range, &Trangetbl_base::range_binary,
                      &Trangetbl_base::range_guess}) {
    EXPECT_EQ(((*t).*lookup)(99), 0u);
    EXPECT_EQ(((*t).*lookup)(100), 1u);
    EXPECT_EQ(((*t).*lookup)(0xFFFFFFFF), 1u);
  }
  EXPECT_EQ(t->length(0), 100u);
  // The open range includes 0xFFFFFFFF itself, hence 99 and not 100 is subtracted.
  EXPECT_EQ(t->length(1), 0xFFFFFFFFu - 99);
  EXPECT_EQ(t->last(0), 99u);
  EXPECT_EQ(t->last(1), 0xFFFFFFFFu);
  // Asking for the start of a range just past the last one gives the highest value instead of an
  // error.
  EXPECT_EQ(t->first(2), 0xFFFFFFFFu);
  EXPECT_TRUE(t->is_valid(1));
  EXPECT_FALSE(t->is_valid(2));
}

TEST(RangeTable, EmptyRangesAreSkipped) {
  uint32_t values[] = {10, 10, 20};
  Ptr<Trangetbl_base> t(_create_rangetbl(4, values));
  // Range 1 is empty, from 10 up to but not including 10. Its last value is reported as its start,
  // not as 9, so the length is what tells an empty range.
  EXPECT_EQ(t->last(1), 10u);
  EXPECT_EQ(t->length(1), 0u);
  // The start is merely a hint: the search has to find range 2 from before it, from it and from
  // behind it.
  for (uint32_t start = 0; start < 4; ++start) EXPECT_EQ(t->range_linear(10, start), 2u);
  EXPECT_EQ(t->range_binary(10), 2u);
  EXPECT_EQ(t->range_guess(10), 2u);
  EXPECT_EQ(t->range_binary(9), 0u);
  EXPECT_EQ(t->range_binary(20), 3u);
}

TEST(RangeTable, BuiltByLengthsAndErrorsLogged) {
  platform::TempRoot root;
  // Without values the 50 boundaries are not set, so the table is invalid and lookups answer
  // 0xFFFFFFFF until they are filled in.
  Ptr<Trangetbl_base> t(_create_rangetbl(51, nullptr));
  EXPECT_FALSE(t->is_valid());
  EXPECT_EQ(t->range(5), 0xFFFFFFFFu);
  EXPECT_NE(read_log().find("Trange_table error: 2 in File: "), std::string::npos);

  uint32_t sum = 0;
  for (uint32_t r = 0; r < 50; ++r) {
    // Setting a length places the start of the next range relative to this one, so the ranges must
    // be filled in ascending order: starts 1, 3, 6 and so on up to 1275.
    EXPECT_EQ(t->set_length(r, r + 1).Code, 0u);
    sum += r + 1;
    EXPECT_EQ(t->first(r + 1), sum);
  }
  EXPECT_TRUE(t->is_valid());
  // The last range is open and takes neither a length nor an end, and range 0 always starts at 0.
  // Lengths fail with code 2, starts and ends with code 1.
  EXPECT_EQ(t->set_length(50, 1), (TUEC{23, 2}));
  EXPECT_EQ(t->set_first(0, 5), (TUEC{23, 1}));
  EXPECT_EQ(t->set_first(51, 5), (TUEC{23, 1}));
  EXPECT_EQ(t->set_last(50, 5), (TUEC{23, 1}));
  // Ranges adjoin, so ending range 0 at 4 is stored as range 1 starting at 5.
  EXPECT_EQ(t->set_last(0, 4).Code, 0u);
  EXPECT_EQ(t->first(1), 5u);
  const std::string log = read_log();
  EXPECT_NE(log.find("Trange_table error: 1 in File: "), std::string::npos);

  Ptr<Trangetbl_base> copy(_copy_rangetbl(t.get()));
  EXPECT_TRUE(copy->is_valid());
  EXPECT_EQ(copy->first(50), t->first(50));
  copy->set_first(1, 7);
  EXPECT_EQ(t->first(1), 5u);  // the copy has values of its own

  // At least two ranges are needed, that is one boundary.
  EXPECT_EQ(_create_rangetbl(1, nullptr), nullptr);
  EXPECT_EQ(_create_rangetbl(0, nullptr), nullptr);
}

// Lookups over tables out of order still end, inside the table.
TEST(RangeTable, OutOfOrderValuesStayInside) {
  // Seven values make eight ranges, so 7 is the highest index allowed. The start s also goes to 8,
  // one past the last range.
  uint32_t values[] = {500, 20, 900, 3, 3, 0xFFFFFFF0u, 7};
  Ptr<Trangetbl_base> t(_create_rangetbl(8, values));
  for (uint32_t x : {0u, 3u, 19u, 20u, 499u, 500u, 901u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
    EXPECT_LE(t->range_binary(x), 7u);
    EXPECT_LE(t->range_guess(x), 7u);
    for (uint32_t s = 0; s < 9; ++s) EXPECT_LE(t->range_linear(x, s), 7u);
  }
}

TEST(BlobArray, MemoryImage) {
  const std::vector<uint8_t> image = image_of({"abcd", "efghij"});
  ASSERT_EQ(image.size(), 22u);
  Ptr<Tblobarray_base> a(_create_blobarray(image.data()));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->blob_count(), 2u);
  EXPECT_EQ(a->blob_last_index(), 1u);
  EXPECT_TRUE(a->blob_has_index(1));
  EXPECT_FALSE(a->blob_has_index(2));
  EXPECT_EQ(a->size(0), 4u);
  EXPECT_EQ(a->size(1), 6u);
  // In memory, pointer() gives an address. The data begins after the count and two offsets, 4 + 2
  // * 4 = 12, and blob 1 lies 4 bytes further.
  EXPECT_EQ(a->pointer(0), reinterpret_cast<uintptr_t>(image.data() + 12));
  EXPECT_EQ(a->pointer(1), reinterpret_cast<uintptr_t>(image.data() + 16));

  Ptr<Tblob_base> out(_create_blob(0, 1024));
  EXPECT_EQ(a->get(1, *out).Code, 0u);
  EXPECT_EQ(text_of(*out), "efghij");
  EXPECT_FALSE(out->get_owns_buffer());  // borrows the image
  EXPECT_EQ(a->get(*out).Code, 0u);
  EXPECT_EQ(text_of(*out), "abcdefghij");

  // Both start at 9, a value no check expects, so the test notices if get() fails to write them.
  uint32_t index = 9, offset = 9;
  EXPECT_EQ(a->get(a->pointer(1) + 2, index, offset), (TUEC{35, 0}));
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(offset, 2u);

  Ptr<Tblobarray_base> copy(_copy_blobarray(a.get()));
  ASSERT_NE(copy, nullptr);
  copy->get(0, *out);
  EXPECT_EQ(text_of(*out), "abcd");
}

TEST(BlobArray, EmptyBlobsAndSpans) {
  const std::vector<uint8_t> image = image_of({"", "xyz", "", "pq"});
  Ptr<Tblobarray_base> a(_create_blobarray_sized(image.data(), static_cast<uint32_t>(image.size())));
  ASSERT_NE(a, nullptr);
  Ptr<Tblob_base> out(_create_blob(0, 16));
  EXPECT_EQ(a->get(0, *out).Code, 0u);
  EXPECT_EQ(out->size(), 0u);
  // An empty blob has nothing to borrow, so the target becomes an empty growable one with unit
  // 1024, not the 16 it was made with.
  EXPECT_TRUE(out->can_grow());
  EXPECT_EQ(out->get_allocation(), 1024u);
  // The two numbers are the first and the last blob, both included.
  EXPECT_EQ(a->get(0, 2, *out), (TUEC{35, 0}));
  EXPECT_EQ(text_of(*out), "xyz");
  EXPECT_EQ(a->get(1, 3, *out).Code, 0u);
  EXPECT_EQ(text_of(*out), "xyzpq");
  EXPECT_EQ(a->get(3, 9, *out).Code, 0u);  // past the last blob: empty
  EXPECT_EQ(out->size(), 0u);
  EXPECT_EQ(a->get(7, *out).Code, 0u);
  EXPECT_EQ(out->size(), 0u);
  EXPECT_EQ(a->size(4), 0u);  // the open tail is no blob
}

TEST(BlobArray, RefusedAndDamagedImages) {
  // A count of 1 leaves only the open tail and so no blobs.
  const std::vector<uint8_t> one = {1, 0, 0, 0};
  EXPECT_EQ(_create_blobarray(one.data()), nullptr);
  EXPECT_EQ(_create_blobarray_sized(one.data(), 4), nullptr);

  std::vector<uint8_t> image = image_of({"abcd", "efghij"});
  // Cut short: the data area claims more than the image holds.
  EXPECT_EQ(_create_blobarray_sized(image.data(), static_cast<uint32_t>(image.size() - 1)), nullptr);
  // Eight bytes hold the count and one of the two offsets; three do not even hold the count.
  EXPECT_EQ(_create_blobarray_sized(image.data(), 8), nullptr);
  EXPECT_EQ(_create_blobarray_sized(image.data(), 3), nullptr);
  // A count far beyond the image.
  std::vector<uint8_t> huge = image;
  // Sets the top byte of the count, making it 0x40000003. Four times that wraps to 12 in 32 bits,
  // exactly the header size of the intact image, so a size check in 32 bits would pass.
  huge[3] = 0x40;
  EXPECT_EQ(_create_blobarray_sized(huge.data(), static_cast<uint32_t>(huge.size())), nullptr);

  // Offsets out of order: the blobs that do not lie inside the data come out empty.
  image[4] = 12;  // blob 0 would end beyond blob 1's end
  // The image is accepted because its final end, 10, still fits the data. Blob 0 claims 12 of the
  // 10 bytes and blob 1 would run from 12 back to 10.
  Ptr<Tblobarray_base> a(_create_blobarray_sized(image.data(), static_cast<uint32_t>(image.size())));
  ASSERT_NE(a, nullptr);
  Ptr<Tblob_base> out(_create_blob(0, 16));
  a->get(0, *out);
  EXPECT_EQ(out->size(), 0u);
  a->get(1, *out);
  EXPECT_EQ(out->size(), 0u);
  EXPECT_EQ(a->size(0), 0u);
  EXPECT_EQ(a->size(1), 0u);
}

TEST(BlobArray, FileImage) {
  platform::TempRoot root;
  ASSERT_TRUE(platform::create_directories("C:\\"));
  // The image sits after 6 bytes of something else.
  const std::vector<uint8_t> image = image_of({"abcd", "", "efghij"});
  std::string file = "HEADER" + std::string(image.begin(), image.end());
  ASSERT_TRUE(platform::write_whole_file("C:\\arr.dat", file));
  // Declared before the arrays and tables made from it, so it is released after them.
  Ptr<Ifile_pointer> fp(_create_file_pointer("C:\\arr.dat"));
  ASSERT_EQ(fp->get_last_error().Code, 0u);

  Ptr<Tblobarray_base> a(_create_file_blobarray(fp.get(), 6));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->blob_count(), 3u);
  // Here pointer() is a position in the file: 6 bytes of lead, a header of 4 + 3 * 4 = 16, and the
  // 4 bytes of "abcd".
  EXPECT_EQ(a->pointer(2), 6u + 16 + 4);
  Ptr<Tblob_base> out(_create_blob(0, 16));
  EXPECT_EQ(a->get(2, *out).Code, 0u);
  EXPECT_EQ(text_of(*out), "efghij");
  // File data has to be read into a buffer that the target owns, whereas a memory image is
  // borrowed.
  EXPECT_TRUE(out->get_owns_buffer());
  EXPECT_EQ(a->get(*out).Code, 0u);
  EXPECT_EQ(text_of(*out), "abcdefghij");
  EXPECT_EQ(a->get(0, 2, *out).Code, 0u);
  EXPECT_EQ(text_of(*out), "abcdefghij");
  a->get(1, *out);
  EXPECT_EQ(out->size(), 0u);
  uint32_t index = 0, offset = 0;
  // For a file the position counts from the start of the data. Byte 5 lies past the end 4 shared
  // by blobs 0 and 1, so it is byte 1 of blob 2.
  a->get(5, index, offset);
  EXPECT_EQ(index, 2u);
  EXPECT_EQ(offset, 1u);

  Ptr<Tblobarray_base> copy(_copy_file_blobarray(a.get()));
  ASSERT_NE(copy, nullptr);
  copy->get(0, *out);
  EXPECT_EQ(text_of(*out), "abcd");

  // Reads the array's own offsets as a table: four ranges, with the boundaries 4, 4 and 10 found
  // at 6 + 4 = 10 in the file, right after the count.
  Ptr<Trangetbl_base> t(_create_file_rangetbl(fp.get(), 4, 10));
  EXPECT_EQ(t->first(3), 10u);
  EXPECT_EQ(t->range(4), 2u);
  // A table in a file cannot be changed; the setters fail with the same codes as in memory, but
  // log under another name.
  EXPECT_EQ(t->set_first(1, 3), (TUEC{23, 1}));
  EXPECT_EQ(t->set_length(1, 3), (TUEC{23, 2}));
  EXPECT_NE(read_log().find("Tfile_range_table error: 1"), std::string::npos);

  // Images that the file cannot hold.
  EXPECT_EQ(_create_file_blobarray(fp.get(), 7), nullptr);
  // At the very end of the file there is no count left to read. The next position, 0xFFFFFFF0,
  // would wrap to 0 once 16 is added.
  EXPECT_EQ(_create_file_blobarray(fp.get(), static_cast<uint32_t>(file.size())), nullptr);
  EXPECT_EQ(_create_file_blobarray(fp.get(), 0xFFFFFFF0u), nullptr);
}

}  // namespace

// Blob arrays: stored images of many blobs behind a table of their offsets, read in memory or
// through a file. An image is outside input: every blob handed out is checked to lie inside the
// image's data area, and a blob that does not is handed out empty.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/blob_impl.h"
#include "core/rangetable_impl.h"

namespace kvutil {

namespace {

TUEC success() { return TUEC{FACILITY_BLOB_ARRAY, 0}; }

// Tables are ended through DestroySelf rather than a direct delete. Holding them in TablePtr also
// releases the table if building the array throws.
struct TableDeleter {
  void operator()(Trange_table_core* t) const { t->DestroySelf(); }
};
using TablePtr = std::unique_ptr<Trange_table_core, TableDeleter>;

// What both forms share: the table of offsets and the checks of a blob's place in the data.
class Tblob_array_core : public Tblobarray_base {
 public:
  uint32_t blob_count() override { return table_->last(); }
  bool blob_has_index(uint32_t i) override { return i <= blob_last_index(); }
  uint32_t blob_last_index() override { return table_->last() - 1; }
  // 0 stands both for an empty blob and for one whose bounds fail the checks in span.
  uint32_t size(uint32_t i) override {
    uint32_t start, length;
    return span(i, i, start, length) ? length : 0;
  }

  TUEC get(uint32_t i, Tblob_base& out) override {
    uint32_t start, length;
    // An empty result is a fresh blob of size 0 with unit 1024, which can grow, rather than a view
    // of the data.
    if (!span(i, i, start, length) || length == 0) return out.set(0, 1024);
    return give(start, length, out);
  }

  TUEC get(uint32_t first, uint32_t last, Tblob_base& out) override {
    if (first > last || last > blob_last_index()) return out.set(0, 1024);
    while (first < last && size(first) == 0) ++first;
    while (first < last && size(last) == 0) --last;
    // Empty blobs at both ends have been skipped by now. With offsets 0, 10, 10, 30, asking for
    // blobs 1 to 2 leaves just blob 2, bytes 10 to 29.
    if (first == last) {
      get(first, out);
      return success();
    }
    // The remaining range is handed over as one piece, since blobs lie back to back: with the same
    // offsets, blobs 0 to 2 give start 0 and length 30.
    uint32_t start, length;
    if (!span(first, last, start, length)) return out.set(0, 1024);
    return give(start, length, out);
  }

 protected:
  explicit Tblob_array_core(TablePtr table, uint32_t data_size)
      : table_(std::move(table)), data_size_(data_size) {}

  // The data offset and length of blobs first..last; false when they do not lie, in order,
  // inside the data area.
  bool span(uint32_t first, uint32_t last, uint32_t& start, uint32_t& length) {
    if (first > last || last > blob_last_index()) return false;
    start = table_->first(first);
    // A blob ends where the next one starts, so the table needs an entry after the last blob.
    // Testing start against end first keeps the subtraction from wrapping.
    const uint32_t end = table_->first(last + 1);
    if (start > end || end > data_size_) return false;
    length = end - start;
    return true;
  }

  // range picks the index and first gives that blob's start, so a blob starting at 10 yields
  // offset 2 for position 12. Only the low 32 bits of position are used.
  uint32_t blob_at(uint64_t position, uint32_t& offset) {
    const uint32_t p = static_cast<uint32_t>(position);
    const uint32_t index = table_->range(p);
    offset = p - table_->first(index);
    return index;
  }

  // Hands the data bytes start..start+length-1 to out.
  virtual TUEC give(uint32_t start, uint32_t length, Tblob_base& out) = 0;

  TablePtr table_;
  uint32_t data_size_;
  TUEC last_error_ = success();
};

// Blobs are views into the caller's image, which is not copied here; it must outlive the array and
// the blobs filled from it.
class Tblob_array final : public Tblob_array_core {
 public:
  static Tblob_array* make(const void* image, uint64_t image_size) {
    if (image == nullptr || image_size < 4) return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(image);
    const uint32_t n = load32(bytes);
    if (n < 2) return nullptr;  // "Trange_table::Trange_table(Trange_count,Trange_value)"
    // The first word counts the 32-bit words of the header, itself included, and the last header
    // word is the data size. For n = 4 the size is at byte 12 and the data begins at byte 16. The
    // sums are 64-bit so that large values cannot wrap past the checks.
    const uint64_t header = static_cast<uint64_t>(n) * 4;
    if (header > image_size) return nullptr;
    const uint32_t data_size = load32(bytes + header - 4);
    if (header + data_size > image_size) return nullptr;
    try {
      TablePtr table(new Trange_table(n, bytes + 4));
      return new Tblob_array(bytes, std::move(table), data_size);
    } catch (...) {
      return nullptr;
    }
  }

  Tblob_array* clone() {
    try {
      // The cast holds because make and clone, the two places that build this class, both supply a
      // Trange_table.
      auto& memory = static_cast<Trange_table&>(*table_);
      TablePtr table(new Trange_table(memory));
      return new Tblob_array(image_, std::move(table), data_size_);
    } catch (...) {
      return nullptr;
    }
  }

  TUEC get(Tblob_base& out) override {
    // Borrowed with unit 0, so a Tblob cannot grow it. The const_cast means that writes through
    // out change the image itself.
    return out.set(const_cast<uint8_t*>(data_), data_size_, 0);
  }
  using Tblob_array_core::get;
  TUEC get(Tblob_location position, uint32_t& index, uint32_t& offset) override {
    // Here a position is a memory address, so the start of the data is subtracted to get an
    // offset.
    index = blob_at(position - reinterpret_cast<uintptr_t>(data_), offset);
    last_error_ = success();
    return last_error_;
  }
  Tblob_location pointer(uint32_t i) override {
    uint32_t start, length;
    // A blob that fails the checks yields the start of the data, which is also the address of a
    // blob at offset 0.
    if (!span(i, i, start, length)) start = 0;
    return reinterpret_cast<uintptr_t>(data_ + start);
  }
  void DestroySelf() override { delete this; }

 private:
  // The base is initialised first and takes over the table, so the initialiser of data_ must read
  // the member table_; the parameter is already empty by then.
  Tblob_array(const uint8_t* image, TablePtr table, uint32_t data_size)
      : Tblob_array_core(std::move(table), data_size),
        image_(image),
        data_(image + static_cast<uint64_t>(table_->count()) * 4) {}

  TUEC give(uint32_t start, uint32_t length, Tblob_base& out) override {
    return out.set(const_cast<uint8_t*>(data_) + start, length, 0);
  }

  const uint8_t* image_;
  const uint8_t* data_;
};

// Keeps the file pointer without owning it, so the file object must outlive the array. Each get
// reads the bytes again from the file.
class Tfile_blob_array final : public Tblob_array_core {
 public:
  static Tfile_blob_array* make(Ifile_pointer* file, uint32_t offset) {
    if (file == nullptr || file->get_handle() == nullptr) return nullptr;
    const uint64_t file_size = file->get_handle()->size();
    if (file_size == UINT64_MAX) return nullptr;
    uint32_t n = 0;
    if (!read32(file, offset, n) || n < 2)
      return nullptr;  // "Tfile_range_table::Tfile_range_table(Trange_count,Trange_value)"
    // For offset 100 and n = 4 the table starts at 104, the data size is read at 112 and the data
    // begins at 116.
    const uint64_t data_start = static_cast<uint64_t>(offset) + static_cast<uint64_t>(n) * 4;
    uint32_t data_size = 0;
    // The header must fit in the file before its last word is read.
    if (data_start > file_size || !read32(file, data_start - 4, data_size)) return nullptr;
    if (data_start + data_size > file_size) return nullptr;
    try {
      TablePtr table(
          new Tfile_range_table(file, n, static_cast<uint64_t>(offset) + 4));
      return new Tfile_blob_array(file, offset, data_start, std::move(table), data_size);
    } catch (...) {
      return nullptr;
    }
  }

  // Builds the copy by reading and checking the header again, so it can give null if the file no
  // longer passes.
  Tfile_blob_array* clone() { return make(file_, offset_); }

  TUEC get(Tblob_base& out) override {
    if (data_size_ == 0) return out.set(0, 1024);
    return give(0, data_size_, out);
  }
  using Tblob_array_core::get;
  TUEC get(Tblob_location position, uint32_t& index, uint32_t& offset) override {
    index = blob_at(position, offset);
    last_error_ = success();
    return last_error_;
  }
  Tblob_location pointer(uint32_t i) override {
    uint32_t start, length;
    if (!span(i, i, start, length)) start = 0;
    return static_cast<Tblob_location>(data_start_ + start);
  }
  void DestroySelf() override { delete this; }

 private:
  Tfile_blob_array(Ifile_pointer* file, uint32_t offset, uint64_t data_start,
                   TablePtr table, uint32_t data_size)
      : Tblob_array_core(std::move(table), data_size),
        file_(file),
        offset_(offset),
        data_start_(data_start) {}

  // Reads the bytes into a buffer that out then owns; a read that comes back short gives an
  // empty blob rather than bytes the file does not hold.
  TUEC give(uint32_t start, uint32_t length, Tblob_base& out) override {
    // malloc is required because the receiving blob will release the buffer with free.
    auto* buffer = static_cast<uint8_t*>(std::malloc(length));
    if (buffer == nullptr) return out.set(0, 1024);
    size_t done = 0;
    Tfile_handle handle = file_->get_handle();
    if (handle == nullptr || !handle->read_at(data_start_ + start, buffer, length, &done) ||
        done != length) {
      std::free(buffer);
      return out.set(0, 1024);
    }
    const TUEC result = out.set(buffer, length, 0);
    // set marks the buffer as borrowed, so ownership has to be passed afterwards; without this
    // step nothing would free it.
    out.set_owns_buffer(true);
    return result;
  }

  Ifile_pointer* file_;
  uint32_t offset_;
  uint64_t data_start_;
};

}  // namespace

}  // namespace kvutil

using kvutil::Tblob_array;
using kvutil::Tfile_blob_array;

VELDARO_EXPORT Tblobarray_base* _create_blobarray(const void* image) {
  // The caller vouches for the image's extent.
  return Tblob_array::make(image, UINT64_MAX);
}

// Here the header and data must fit within size bytes; otherwise the result is null.
VELDARO_EXPORT Tblobarray_base* _create_blobarray_sized(const void* image, uint32_t size) {
  return Tblob_array::make(image, size);
}

// Gives null for a null pointer and for an array of the file form, which _copy_file_blobarray
// handles. The copy shares the original's image.
VELDARO_EXPORT Tblobarray_base* _copy_blobarray(Tblobarray_base* array) {
  auto* memory = dynamic_cast<Tblob_array*>(array);
  return memory != nullptr ? memory->clone() : nullptr;
}

VELDARO_EXPORT Tblobarray_base* _create_file_blobarray(Ifile_pointer* file, uint32_t offset) {
  return Tfile_blob_array::make(file, offset);
}

VELDARO_EXPORT Tblobarray_base* _copy_file_blobarray(Tblobarray_base* array) {
  auto* on_file = dynamic_cast<Tfile_blob_array*>(array);
  return on_file != nullptr ? on_file->clone() : nullptr;
}

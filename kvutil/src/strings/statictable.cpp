// Static string tables over stored blob-array images, and the shared-words table.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "kvutil/blobarray.h"
#include "kvutil/shared.h"
#include "kvutil/statictable.h"
#include "strings/string_index.h"
#include "strings/tables_impl.h"
#include "strings/text_rules.h"

namespace kvutil {
namespace {

TUEC static_pair(uint32_t code) { return TUEC{FACILITY_STRING_TABLE, code}; }

// Where the image lies and what bounds it.
struct ImagePlace {
  Ifile_pointer* file = nullptr;   // set when strings are read from the file
  uint64_t offset = 0;             // the image's offset in that file
  const uint8_t* begin = nullptr;  // otherwise the image in memory
  uint64_t size = UINT64_MAX;      // bytes that may be read from begin on (unknown: all)
};

// A read-only table over a blob-array image: string i is blob i. The blob array checks that
// every blob lies inside the image; a blob that does not comes back empty.
class Tstatic_string_table : public Tstring_table {
 public:
  Tstatic_string_table(const ImagePlace& place, bool case_sensitive, bool allows_duplicates)
      : Tstring_table(case_sensitive, allows_duplicates), file_(place.file) {
    if (file_) {
      if (place.offset <= 0xFFFFFFFFu)
        array_ = _create_file_blobarray(file_, static_cast<uint32_t>(place.offset));
    } else if (place.begin) {
      array_ = place.size == UINT64_MAX
                   ? _create_blobarray(place.begin)
                   : _create_blobarray_sized(place.begin,
                                             static_cast<uint32_t>(std::min<uint64_t>(place.size, 0xFFFFFFFFu)));
    }
    count_ = array_ ? array_->blob_count() : 0;
  }
  ~Tstatic_string_table() override {
    if (array_) array_->DestroySelf();
  }

  // An image that is refused gives an empty table, which is still a table.
  bool is_usable() const { return true; }
  uint32_t count() const override { return count_; }
  const char* address(uint32_t i) const override { return text(i); }
  const char* operator[](uint32_t i) const override { return text(i); }
  void get_string(uint32_t i, std::string& out) const override { out.assign(text(i)); }

  void get_into(uint32_t i, char*& buf, uint32_t size) const override {
    if (!buf || size == 0) return;
    buf[0] = 0;
    if (i >= count_) return;
    if (file_ && !(i < cache_.size() && cache_[i])) {
      // Not cached: read straight into the caller's buffer.
      size_t want = std::min<size_t>(array_->size(i), size - 1);
      size_t done = read_blob(i, buf, want);
      buf[done] = 0;
      return;
    }
    const char* s = text(i);
    copy_cut(buf, size, s, std::strlen(s));
  }

  TUEC wildcard_find(const char* pattern, bool as_typed, Tnumeric_array_base*& hits,
                     uint32_t max) override {
    prepare_hits(hits);
    block_wildcard_find(count_, case_sensitive_, pattern, as_typed, hits, max,
                        [this](uint32_t i) { return text(i); });
    return keep(static_pair(0));
  }

  // Every change is refused; the flags stay those of the factory.
  void set(const Tstrtable_base*) override {}

  // A case-free table in memory that has answered a number of lookups gets a hashed index of
  // its strings (a compile looks up every word of a work), used when it answers as the search
  // does; file-backed tables and case-sensitive ones always search.
  uint32_t _index(const char* text) const override {
    if (const Tstring_index* hashed = string_index()) return hashed->find(text);
    return Tstring_table::_index(text);
  }

  // Under the case-free rule a word's other case forms, which differ from it only in the case of
  // a-z, are the same lookup as the word itself.
  using Tstring_table::index;
  uint32_t index(const Tword_base* word, bool& exact) const override {
    if (case_sensitive_ || !word) return Tstring_table::index(word, exact);
    exact = false;
    return _index(word->wb_to_charptr());
  }

 private:
  const Tstring_index* string_index() const {
    if (case_sensitive_ || file_ || count_ < 2) return nullptr;
    if (lookups_.load(std::memory_order_relaxed) < Tstring_index::kLookupsBeforeIndex) {
      lookups_.fetch_add(1, std::memory_order_relaxed);
      return nullptr;
    }
    std::call_once(index_once_, [this] {
      auto index = std::make_unique<Tstring_index>();
      if (index->build(false, count_, [this](uint32_t i) { return text(i); },
                       [](uint32_t i) { return i; }))
        index_ = std::move(index);
    });
    return index_.get();
  }

  // Reads up to n bytes of blob i from the file; the count read.
  size_t read_blob(uint32_t i, char* buf, size_t n) const {
    size_t done = 0;
    Tfile_handle handle = file_->get_handle();
    if (n && handle && !handle->read_at(array_->pointer(i), buf, n, &done)) done = 0;
    return std::min(done, n);
  }

  // The text of string i: in place when its stored bytes end with the terminator, otherwise a
  // terminated copy in the library's buffer.
  const char* text(uint32_t i) const {
    if (i >= count_) return "";
    if (file_) return cached(i);
    auto p = reinterpret_cast<const char*>(array_->pointer(i));
    uint32_t n = array_->size(i);
    if (n == 0) return "";
    if (p[n - 1] == 0) return p;
    std::string& out = library_buffer(BUFFER_STATIC_TEXT);
    out.assign(p, n);
    return out.c_str();
  }

  // File-backed tables read a string once and keep it for the table's life.
  const char* cached(uint32_t i) const {
    if (cache_.size() != count_) cache_.resize(count_);
    if (!cache_[i]) {
      uint32_t n = array_->size(i);
      std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(n) + 1]);
      buffer[read_blob(i, buffer.get(), n)] = 0;
      cache_[i] = std::move(buffer);
    }
    return cache_[i].get();
  }

  Ifile_pointer* file_;
  Tblobarray_base* array_ = nullptr;
  uint32_t count_ = 0;
  mutable std::vector<std::unique_ptr<char[]>> cache_;
  mutable std::atomic<uint32_t> lookups_{0};
  mutable std::once_flag index_once_;
  mutable std::unique_ptr<Tstring_index> index_;
};

class Tshared_words final : public Tstatic_string_table {
 public:
  explicit Tshared_words(const ImagePlace& place) : Tstatic_string_table(place, false, false) {}
};

class Cststrtbl final : public Ctable_forward<Istatic_string_table, Tstatic_string_table> {
 public:
  using Ctable_forward::Ctable_forward;
  Tstrtable_base& operator=(const Tstrtable_base&) override { return *this; }
  bool operator==(const Tstrtable_base*) const override { return false; }
  bool operator!=(const Tstrtable_base*) const override { return true; }
  void get(char*&, char, uint32_t) const override {}
  void get(uint32_t, char*&, uint32_t) const override {}
};

// The shared-words interface: the table answers a few operations, the others have fixed answers.
class Cshared final : public Ctable_forward<Ishared, Tshared_words> {
 public:
  using Ctable_forward::Ctable_forward;

  const char* operator[](const uint32_t& i) const override { return table_->address(i); }

  void allocate_index(uint32_t) override {}
  void sort() override {}
  Tstrtable_base& operator=(const Tstrtable_base&) override { return *this; }
  void get(char*&, char, uint32_t) const override {}
  void get(uint32_t, char*&, uint32_t) const override {}
  void set(const Tstrtable_base*) override {}
  void set_sorted(bool) override {}
  TUEC remove_all() override { return last_error_; }
  TUEC add(const Tstrtable_base*) override { return last_error_; }
  TUEC remove(uint32_t) override { return with_code(2); }
  TUEC remove_duplicates() override { return with_code(2); }
  TUEC remove(const char*) override { return with_code(2); }
  TUEC add(const char*) override { return with_code(4); }
  TUEC insert(uint32_t, const char*) override { return with_code(4); }
  TUEC replace(uint32_t, const char*) override { return with_code(1); }
  const char* address(uint32_t) const override { return nullptr; }
  const char* as_string(char) const override { return nullptr; }
  const char* operator[](uint32_t) const override { return nullptr; }
  bool operator==(const Tstrtable_base*) const override { return false; }
  bool find_wildcard(const char*, Tnumeric_array_base*&) override { return false; }
  bool allows_duplicates() const override { return false; }
  bool is_sorted() const override { return false; }
  bool operator!=(const Tstrtable_base*) const override { return true; }
  bool is_case_sensitive() const override { return true; }
  bool is_empty() const override { return true; }
  uint32_t _index(const char*) const override { return 0; }
  uint32_t best_fit(uint32_t) const override { return 0; }
  uint32_t longest(uint32_t) const override { return 0; }
  uint32_t search_binary(const char*) const override { return 0; }
  uint32_t search_linear(const char*) const override { return 0; }
  uint32_t shortest(uint32_t) const override { return 0; }
  uint32_t index(const char*) const override { return 0; }

 private:
  TUEC with_code(uint32_t code) const { return TUEC{last_error_.Facility, code}; }
  TUEC last_error_{FACILITY_STRING_TABLE, 0};
};

// Works out where an image lies. size: the bytes the caller vouches for (UINT64_MAX: unknown).
ImagePlace place_image(Ifile_pointer* file, const void* image, uint64_t size) {
  ImagePlace place;
  if (file && !static_cast<void*>(*file)) {
    // Strings are read from the file; image carries the offset.
    place.file = file;
    place.offset = reinterpret_cast<uintptr_t>(image);
    return place;
  }
  auto bytes = static_cast<const uint8_t*>(image);
  place.size = size;
  if (file) {
    // The image lies inside the file's bytes, which bound it.
    auto data = static_cast<const uint8_t*>(static_cast<void*>(*file));
    uint64_t file_size = file->size();
    uintptr_t at = reinterpret_cast<uintptr_t>(bytes), start = reinterpret_cast<uintptr_t>(data);
    if (at < start || at - start > file_size) return place;
    place.size = std::min<uint64_t>(size, file_size - (at - start));
  }
  place.begin = bytes;
  return place;
}

}  // namespace
}  // namespace kvutil

VELDARO_EXPORT Istatic_string_table* _create_ststrtbl(Ifile_pointer* file, const void* image,
                                                      int case_sensitive, int allows_duplicates) {
  return kvutil::wrap_new<kvutil::Cststrtbl, kvutil::Tstatic_string_table>(
      kvutil::place_image(file, image, UINT64_MAX), case_sensitive != 0, allows_duplicates != 0);
}

VELDARO_EXPORT Istatic_string_table* _create_ststrtbl_sized(Ifile_pointer* file, const void* image,
                                                            uint32_t size, int case_sensitive,
                                                            int allows_duplicates) {
  return kvutil::wrap_new<kvutil::Cststrtbl, kvutil::Tstatic_string_table>(
      kvutil::place_image(file, image, size), case_sensitive != 0, allows_duplicates != 0);
}

VELDARO_EXPORT Ishared* _create_shared(const void* image) {
  return kvutil::wrap_new<kvutil::Cshared, kvutil::Tshared_words>(
      kvutil::place_image(nullptr, image, UINT64_MAX));
}

VELDARO_EXPORT Ishared* _create_shared_sized(const void* image, uint32_t size) {
  return kvutil::wrap_new<kvutil::Cshared, kvutil::Tshared_words>(
      kvutil::place_image(nullptr, image, size));
}

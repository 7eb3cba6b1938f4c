// The blob: growable byte buffer, its debug view and its error interface.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/blob_impl.h"
#include "core/debug_text.h"
#include "core/error_interface.h"

namespace kvutil {

namespace {

uint32_t next_blob_serial() {
  static uint32_t counter = 0;
  return counter++;
}

// Rounds n up to a whole multiple of unit (unit != 0); false when the result exceeds 32 bits.
bool round_up(uint32_t n, uint32_t unit, uint32_t* out) {
  // The 64-bit sum keeps a large n from wrapping. With unit 1024, 1025 becomes 2048, 1024 stays
  // and 0 stays 0.
  const uint64_t rounded = (static_cast<uint64_t>(n) + unit - 1) / unit * unit;
  if (rounded > UINT32_MAX) return false;
  *out = static_cast<uint32_t>(rounded);
  return true;
}

// Keeps a plain pointer to the blob and reads it anew for each child, so the blob must outlive
// this view.
class Tblob_debug_interface final : public TDebug_Interface {
 public:
  Tblob_debug_interface(Tblob* blob, const char* title) : blob_(blob), title_(title) {}
  uint32_t Child_Count() override { return 6; }
  const char* Title() override { return title_.c_str(); }
  void Activate() override {}
  TDebug_Interface* Child(uint32_t index) override {
    std::string line;
    switch (index) {
      case 0:
        line = "allocation_unit = " + std::to_string(blob_->get_allocation());
        break;
      case 1: {
        line = "buffer = ";
        const uint8_t* p = blob_->get_buffer();
        const uint32_t n = blob_->size();
        // The bytes are shown as text up to the first zero byte, so binary data may appear cut
        // short.
        for (uint32_t i = 0; p && i < n && p[i] != 0; ++i) line += static_cast<char>(p[i]);
        break;
      }
      case 2:
        line = "logical_size = " + std::to_string(blob_->size());
        break;
      case 3:
        line = blob_->get_owns_buffer() ? "owns_buffer = True" : "owns_buffer = False";
        break;
      case 4:
        line = "physical_size = " + std::to_string(blob_->physical_size());
        break;
      case 5: {
        // Peeks, because get_last_error would reset the very value being displayed.
        const TUEC e = blob_->peek_last_error();
        line = "last_error = (" + std::to_string(e.Facility) + "," + std::to_string(e.Code) + ")";
        break;
      }
      default:
        break;
    }
    return new (std::nothrow) Ttext_debug_interface(std::move(line));
  }

 private:
  Tblob* blob_;
  std::string title_;
};

}  // namespace

Tblob::Tblob(uint32_t size, uint32_t allocation)
    : allocation_unit_(allocation), serial_(next_blob_serial()) {
  // The larger of the two is taken without rounding: size 1500 with unit 1024 reserves 1500 bytes,
  // size 10 reserves 1024. The bytes are not initialised.
  const uint32_t physical = size > allocation ? size : allocation;
  if (physical != 0) {
    buffer_ = static_cast<uint8_t*>(std::malloc(physical));
    if (buffer_ == nullptr) return;  // no memory: empty, may grow later
  }
  physical_size_ = physical;
  logical_size_ = size;
}

// The copy owns its own memory even when the source merely borrows its buffer. Capacity is rounded
// from the logical size, so 1500 bytes with unit 1024 get 2048. The reference count is not copied
// and starts at 0.
Tblob::Tblob(const Tblob& source)
    : Tblob_base(),
      allocation_unit_(source.allocation_unit_),
      last_error_(source.last_error_),
      serial_(source.serial_) {
  uint32_t physical = source.logical_size_;
  if (allocation_unit_ != 0 && !round_up(physical, allocation_unit_, &physical)) return;
  if (physical != 0) {
    buffer_ = static_cast<uint8_t*>(std::malloc(physical));
    if (buffer_ == nullptr) {
      last_error_ = {FACILITY_BLOB, BLOB_MEMORY_FAILURE};
      return;
    }
    std::memcpy(buffer_, source.buffer_, source.logical_size_);
  }
  physical_size_ = physical;
  logical_size_ = source.logical_size_;
}

Tblob::~Tblob() { free_owned(); }

// A borrowed buffer is just forgotten. The sizes are left unchanged, so a caller that keeps using
// the object must set them itself.
void Tblob::free_owned() {
  if (owns_buffer_ && buffer_ != nullptr) std::free(buffer_);
  buffer_ = nullptr;
}

// Stores each status, success included, so a later successful call replaces an earlier error.
// last_error_ is mutable to let const methods report through here too.
TUEC Tblob::result(uint32_t code) const {
  last_error_ = {FACILITY_BLOB, code};
  return last_error_;
}

bool Tblob::range_inside(uint32_t index, uint32_t length) const {
  // Added in 64 bits: index 0xFFFFFFFF with length 1 would wrap to 0 in 32 bits and pass the test.
  return static_cast<uint64_t>(index) + length <= logical_size_;
}

uint8_t& Tblob::operator[](uint32_t index) { return buffer_[index]; }

Tblob_base& Tblob::operator=(const Tblob_base& other) {
  if (&other == this) return *this;
  free_owned();
  // Start empty and owning so a failed sizing leaves a consistent, empty blob.
  owns_buffer_ = true;
  physical_size_ = 0;
  logical_size_ = 0;
  const TUEC sized = set(other.size(), other.get_allocation());
  // Copies only after sizing succeeded; otherwise buffer_ would not have room for the source's
  // bytes.
  if (sized.Code == 0) other.copy(buffer_);
  serial_ = next_blob_serial();
  return *this;
}

// Needed because the implicit assignment would copy the buffer pointer and leave two blobs owning
// one block. The cast selects the overload for the base type; without it this operator would call
// itself.
Tblob& Tblob::operator=(const Tblob& other) {
  *this = static_cast<const Tblob_base&>(other);
  return *this;
}

// The status is not returned; it can be read through get_last_error. Adding a non-empty blob to
// itself is refused by append.
Tblob_base& Tblob::operator+=(const Tblob_base& other) {
  append(other.get_buffer(), other.size());
  return *this;
}

Tblob::operator void*() { return buffer_; }

uint32_t Tblob::AddReference() { return ++references_; }

TUEC Tblob::append(const void* data, uint32_t length) {
  if (length == 0 || data == nullptr) return result(BLOB_SUCCESS);
  // Growing may move the buffer and leave data pointing at released memory, so a source that
  // starts inside this blob is refused.
  if (has_address(data)) return result(BLOB_OVERWRITING_ITSELF);
  const uint32_t old_size = logical_size_;
  if (static_cast<uint64_t>(old_size) + length > UINT32_MAX) return result(BLOB_CANNOT_GROW);
  // The old size was saved first because grow already raises logical_size_.
  const TUEC grown = grow(old_size + length);
  if (grown.Code != 0) return grown;
  std::memcpy(buffer_ + old_size, data, length);
  return result(BLOB_SUCCESS);
}

bool Tblob::can_grow() const { return allocation_unit_ != 0; }

TUEC Tblob::clear() { return fill(0); }

TUEC Tblob::clear(uint32_t index, uint32_t length) { return fill(index, length, 0); }

TUEC Tblob::copy(void* destination) const {
  if (logical_size_ != 0) std::memcpy(destination, buffer_, logical_size_);
  return result(BLOB_SUCCESS);
}

TUEC Tblob::copy(uint32_t index, uint32_t length, void* destination) const {
  if (length == 0) return result(BLOB_SUCCESS);
  if (!range_inside(index, length)) return result(BLOB_INVALID_INDEX);
  // memmove allows the destination to overlap the source range. A zero length has already
  // succeeded above, whatever the index.
  std::memmove(destination, buffer_ + index, length);
  return result(BLOB_SUCCESS);
}

TUEC Tblob::fill(uint8_t value) {
  if (logical_size_ != 0) std::memset(buffer_, value, logical_size_);
  return result(BLOB_SUCCESS);
}

TUEC Tblob::fill(uint32_t index, uint32_t length, uint8_t value) {
  if (length == 0) return result(BLOB_SUCCESS);
  if (!range_inside(index, length)) return result(BLOB_INVALID_INDEX);
  std::memset(buffer_ + index, value, length);
  return result(BLOB_SUCCESS);
}

uint32_t Tblob::get_allocation() const { return allocation_unit_; }

uint8_t* Tblob::get_buffer() const { return buffer_; }

bool Tblob::get_owns_buffer() const { return owns_buffer_; }

// Never reduces the size. With 1024 bytes reserved and 100 used, grow(600) only raises the logical
// size, while grow(1500) goes to resize. Newly included bytes are not cleared.
TUEC Tblob::grow(uint32_t new_size) {
  if (new_size > logical_size_) {
    if (new_size > physical_size_) return resize(new_size);
    logical_size_ = new_size;
  }
  return result(BLOB_SUCCESS);
}

// Tests a single address against the logical data. Reserved bytes past the logical size do not
// count as inside.
bool Tblob::has_address(const void* pointer) const {
  if (!has_data()) return false;
  const auto p = reinterpret_cast<uintptr_t>(pointer);
  const auto b = reinterpret_cast<uintptr_t>(buffer_);
  return b <= p && p <= b + last_index();
}

bool Tblob::has_data() const { return logical_size_ != 0; }

// has_data must come first: for an empty blob last_index wraps to the largest 32-bit value and
// would accept any index.
bool Tblob::has_index(uint32_t index) const { return has_data() && index <= last_index(); }

bool Tblob::has_index(uint32_t index, uint32_t length) const {
  // The last byte of the range, without 32-bit wrap-around.
  const int64_t last = static_cast<int64_t>(index) + length - 1;
  return has_data() && last >= 0 && last <= static_cast<int64_t>(last_index());
}

// No check is made; the pointer must lie in this blob's buffer, which has_address can establish
// beforehand.
uint32_t Tblob::index(const void* pointer) const {
  return static_cast<uint32_t>(static_cast<const uint8_t*>(pointer) - buffer_);
}

TUEC Tblob::insert(const void* data, uint32_t length, uint32_t index) {
  if (length == 0 || data == nullptr) return result(BLOB_SUCCESS);
  if (has_address(data)) return result(BLOB_OVERWRITING_ITSELF);
  // An index equal to the size is allowed and appends.
  if (index > logical_size_) return result(BLOB_INVALID_INDEX);
  const uint32_t old_size = logical_size_;
  if (static_cast<uint64_t>(old_size) + length > UINT32_MAX) return result(BLOB_CANNOT_GROW);
  const uint32_t tail = old_size - index;
  const TUEC grown = grow(old_size + length);
  if (grown.Code != 0) return grown;
  // Opens the gap before the new bytes go in, with memmove because the two ranges can overlap.
  // Inserting 3 bytes at index 4 of 10 moves the 6 tail bytes from 4 to 7.
  if (tail != 0) std::memmove(buffer_ + index + length, buffer_ + index, tail);
  std::memcpy(buffer_ + index, data, length);
  return result(BLOB_SUCCESS);
}

TUEC Tblob::insert(const Tblob_base& other, uint32_t index) {
  return insert(other.get_buffer(), other.size(), index);
}

uint32_t Tblob::last_index() const { return logical_size_ - 1; }

// Makes the range index to index + length - 1 addressable by growing if needed; a blob that is
// already large enough keeps its size.
TUEC Tblob::make_index(uint32_t index, uint32_t length) {
  if (static_cast<uint64_t>(index) + length > UINT32_MAX) return result(BLOB_CANNOT_GROW);
  return grow(index + length);
}

uint8_t* Tblob::pointer(uint32_t index) const { return buffer_ + index; }

// Overwrites existing bytes only; unlike insert and append it never changes the size.
TUEC Tblob::put(const void* data, uint32_t length, uint32_t index) {
  if (length == 0 || data == nullptr) return result(BLOB_SUCCESS);
  if (has_address(data)) return result(BLOB_OVERWRITING_ITSELF);
  if (!range_inside(index, length)) return result(BLOB_INVALID_INDEX);
  std::memcpy(buffer_ + index, data, length);
  return result(BLOB_SUCCESS);
}

TUEC Tblob::remove(uint32_t index, uint32_t length) {
  if (length == 0) return result(BLOB_SUCCESS);
  if (!range_inside(index, length)) return result(BLOB_INVALID_INDEX);
  const uint32_t following = logical_size_ - index - length;
  // Closes the gap before resize may cut the block. Removing 3 bytes at index 4 of 10 moves bytes
  // 7 to 9 down to 4.
  if (following != 0) std::memmove(buffer_ + index, buffer_ + index + length, following);
  return resize(logical_size_ - length);
}

// Keeps the buffer and its physical size, so refilling up to that size needs no allocation.
void Tblob::reset() { logical_size_ = 0; }

TUEC Tblob::resize(uint32_t new_size) {
  const uint32_t unit = allocation_unit_;
  // Unit 0 means fixed capacity: the size may change within the physical size, and the buffer and
  // its ownership stay as they are.
  if (unit == 0) {
    if (new_size > physical_size_) return result(BLOB_CANNOT_GROW);
    logical_size_ = new_size;
    return result(BLOB_SUCCESS);
  }
  const uint32_t old_physical = physical_size_;
  uint32_t physical = 0;
  if (!round_up(new_size, unit, &physical)) return result(BLOB_MEMORY_FAILURE);
  if (owns_buffer_) {
    // Reallocates only when the rounded capacity differs: with unit 1024, going from 1500 to 1800
    // bytes stays at 2048.
    if (physical != old_physical) {
      // Freed explicitly because the result of realloc with size 0 depends on the implementation.
      if (physical == 0) {
        std::free(buffer_);
        buffer_ = nullptr;
      } else {
        void* moved = std::realloc(buffer_, physical);
        // When realloc fails the old block stays valid, and the sizes have not been changed yet,
        // so the blob keeps its contents.
        if (moved == nullptr) return result(BLOB_MEMORY_FAILURE);
        buffer_ = static_cast<uint8_t*>(moved);
      }
    }
  } else {
    // A borrowed buffer is never reallocated or freed. Its bytes are copied to a new block that
    // this blob owns, even if the capacity is unchanged.
    uint8_t* fresh = nullptr;
    if (physical != 0) {
      fresh = static_cast<uint8_t*>(std::malloc(physical));
      if (fresh == nullptr) return result(BLOB_MEMORY_FAILURE);
      const uint32_t keep = old_physical < physical ? old_physical : physical;
      if (keep != 0) std::memcpy(fresh, buffer_, keep);
    }
    buffer_ = fresh;
    owns_buffer_ = true;
  }
  physical_size_ = physical;
  logical_size_ = new_size;
  return result(BLOB_SUCCESS);
}

// Discards the old contents. With unit 0 only size 0 succeeds, because resize cannot go past the
// physical size of 0.
TUEC Tblob::set(uint32_t size, uint32_t allocation) {
  free_owned();
  allocation_unit_ = allocation;
  owns_buffer_ = true;
  logical_size_ = 0;
  physical_size_ = 0;
  return resize(size);
}

// Borrows the caller's buffer, which must stay valid while this blob uses it. It must not be the
// memory this blob owns, as that is released first.
TUEC Tblob::set(void* buffer, uint32_t size, uint32_t allocation) {
  free_owned();
  buffer_ = static_cast<uint8_t*>(buffer);
  logical_size_ = size;
  physical_size_ = size;
  allocation_unit_ = allocation;
  owns_buffer_ = false;
  return result(BLOB_SUCCESS);
}

// Takes effect at the next resize; the present buffer is not touched.
uint32_t Tblob::set_allocation(uint32_t unit) { return allocation_unit_ = unit; }

// After true the buffer is released with free or passed to realloc, so it must come from malloc.
// After false, releasing it is up to others.
bool Tblob::set_owns_buffer(bool flag) { return owns_buffer_ = flag; }

TUEC Tblob::shrink(uint32_t new_size) {
  if (new_size < logical_size_) return resize(new_size);
  return result(BLOB_SUCCESS);
}

uint32_t Tblob::size() const { return logical_size_; }

// With a nonzero unit, resizing to the present size replaces a borrowed buffer with an owned copy.
TUEC Tblob::take_ownership() { return resize(logical_size_); }

const char* Tblob::version() const { return nullptr; }

// Reading resets the code to 0, so an error is reported once.
TUEC Tblob::get_last_error() {
  const TUEC e = last_error_;
  last_error_ = {FACILITY_BLOB, 0};
  return e;
}

uint32_t Tblob::DestroySelf() {
  // A count of 0 or 1 deletes the object, so one that never had AddReference called can be ended
  // too. Otherwise the remaining count is returned.
  if (references_ > 1) return --references_;
  delete this;
  return 0;
}

TDebug_Interface* Tblob::debug_interface() {
  return new (std::nothrow) Tblob_debug_interface(this, "Tblob");
}

int32_t Tblob::test() {
  Tblob* probe = new (std::nothrow) Tblob(0, 1024);
  if (probe != nullptr) {
    probe->AddReference();
    probe->DestroySelf();
  }
  return 0;
}

// Error interface of facility 18.

const char* tError_Interface::text_with_length(int32_t code, uint32_t* length) {
  const char* t = text(code);
  if (length != nullptr) *length = t ? static_cast<uint32_t>(std::strlen(t)) : 0;
  return t;
}

namespace {

tError_Interface* g_blob_ei = nullptr;

// name and text share one string, so a returned pointer holds only until the next call of either.
class tBlob_EI final : public tError_Interface {
 public:
  int32_t id() override { return FACILITY_BLOB; }
  const char* name() override {
    text_ = "TBlob";
    return text_.c_str();
  }
  const char* text(int32_t code) override {
    switch (code) {
      case 0: text_ = "Success"; break;
      case 1: text_ = "Blob overwriting itself"; break;
      case 2: text_ = "Invalid index"; break;
      case 3: text_ = "Cannot grow"; break;
      case 4: text_ = "Memory allocation failure"; break;
      default: text_ = "unknown error"; break;
    }
    return text_.c_str();
  }
  void release() override {
    // Clears the global pointer first so that the holder does not release the same object again at
    // unload.
    if (g_blob_ei == this) g_blob_ei = nullptr;
    delete this;
  }
  int32_t rank_major() override { return 0; }
  int32_t rank_minor() override { return 0; }

 private:
  std::string text_;
};

// Made when the library is loaded, ended when it is unloaded.
struct BlobErrorInterfaceHolder {
  BlobErrorInterfaceHolder() { g_blob_ei = new (std::nothrow) tBlob_EI(); }
  ~BlobErrorInterfaceHolder() {
    if (g_blob_ei != nullptr) g_blob_ei->release();
  }
} g_blob_ei_holder;

}  // namespace

tError_Interface* blob_error_interface() { return g_blob_ei; }

}  // namespace kvutil

using kvutil::Tblob;

VELDARO_EXPORT Tblob_base* _create_blob(uint32_t size, uint32_t allocation) {
  Tblob* blob = new (std::nothrow) Tblob(size, allocation);
  // The constructor leaves the count at 0; this first reference belongs to the caller, whose
  // DestroySelf then deletes the blob.
  if (blob != nullptr) blob->AddReference();
  return blob;
}

VELDARO_EXPORT Tblob_base* _copy_blob(const Tblob_base* source) {
  if (source == nullptr) return nullptr;
  // A Tblob is copied by its constructor, which also takes over the last error and serial number.
  // Another implementation is read through the public interface.
  const auto* from = dynamic_cast<const Tblob*>(source);
  Tblob* blob = nullptr;
  if (from != nullptr) {
    blob = new (std::nothrow) Tblob(*from);
  } else {
    blob = new (std::nothrow) Tblob(0, source->get_allocation());
    if (blob != nullptr) *blob = *source;
  }
  // The copy is a new object that its caller owns alone: one reference.
  if (blob != nullptr) blob->AddReference();
  return blob;
}

#pragma once
// Verse ranges: a first and a last verse, both inclusive. A range reads itself from the text a
// user types, writes itself in the name styles of the Bible information, answers what it covers
// and stores itself in four bytes (last key in bytes 0-1, first key in bytes 2-3).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine_refs/bible_keys.h"
#include "kvutil/blob.h"
#include "kvutil/intset.h"
#include "kvutil/numarray.h"
#include "kvutil/uec.h"
#include "platform/export.h"

class ENGINE_INTERFACE Tverse_range_base {
 public:
  virtual Tverse_range_base* operator=(const char* text) = 0;
  virtual Tverse_range_base* operator=(const Tverse_range_base* other) = 0;
  virtual bool operator==(const Tverse_range_base* other) = 0;
  virtual bool operator!=(const Tverse_range_base* other) = 0;
  virtual bool operator<(const Tverse_range_base* other) = 0;
  virtual bool operator>(const Tverse_range_base* other) = 0;
  virtual Tbible_verse_base* operator[](uint32_t i) = 0;
  virtual const char* as_string(uint32_t style) = 0;
  virtual uint32_t count() = 0;
  virtual Tbible_verse_base* first() = 0;
  virtual bool has_index(uint32_t i) = 0;
  virtual bool includes(const Tbible_verse_base* verse) = 0;
  virtual uint32_t index(const Tbible_verse_base* verse) = 0;
  virtual bool is_book() = 0;
  virtual bool is_books() = 0;
  virtual bool is_chapter() = 0;
  virtual bool is_chapters() = 0;
  virtual bool is_valid() = 0;
  virtual bool is_verse() = 0;
  virtual Tbible_verse_base* last() = 0;
  virtual void load(const Tblob_base* blob) = 0;
  virtual void reset() = 0;
  virtual void set(const Tbible_verse_base* first, const Tbible_verse_base* last) = 0;
  virtual bool set(const char* text) = 0;
  virtual bool set(const char* text, const Tverse_range_base* context, char delimiter) = 0;
  virtual bool spans_books() = 0;
  virtual bool spans_chapters() = 0;
  virtual bool spans_verses() = 0;
  virtual TUEC store(Tblob_base* blob) = 0;
  virtual char* trim(const char* text) = 0;
  virtual bool validate() = 0;
  virtual void DestroySelf() = 0;
  virtual uint32_t stored_size() = 0;

 protected:
  ~Tverse_range_base() = default;
};

class Tverse_range : public Tverse_range_base {
 public:
  Tverse_range();
  // Copies of the two verses, validated.
  Tverse_range(const Tbible_verse& first, const Tbible_verse& last);
  // Two keys, each checked against the canon, then validated.
  Tverse_range(uint32_t first_key, uint32_t last_key);
  explicit Tverse_range(std::string_view text);
  // Copies the other's verses without validation.
  Tverse_range(const Tverse_range& other);
  Tverse_range& operator=(const Tverse_range& other);
  virtual ~Tverse_range();

  Tverse_range_base* operator=(const char* text) override;
  Tverse_range_base* operator=(const Tverse_range_base* other) override;
  bool operator==(const Tverse_range_base* other) override;
  bool operator!=(const Tverse_range_base* other) override;
  bool operator<(const Tverse_range_base* other) override;
  bool operator>(const Tverse_range_base* other) override;
  Tbible_verse_base* operator[](uint32_t i) override;
  // The text in one buffer shared by all ranges, valid until the next call of any range.
  const char* as_string(uint32_t style) override;
  uint32_t count() override;
  Tbible_verse_base* first() override { return _first; }
  bool has_index(uint32_t i) override { return i < count(); }
  bool includes(const Tbible_verse_base* verse) override;
  uint32_t index(const Tbible_verse_base* verse) override;
  bool is_book() override;
  bool is_books() override;
  bool is_chapter() override;
  bool is_chapters() override;
  bool is_valid() override { return first_key() != INVALID_KEY; }
  bool is_verse() override;
  Tbible_verse_base* last() override { return _last; }
  void load(const Tblob_base* blob) override;
  void reset() override;
  void set(const Tbible_verse_base* first, const Tbible_verse_base* last) override;
  bool set(const char* text) override;
  bool set(const char* text, const Tverse_range_base* context, char delimiter) override;
  bool spans_books() override;
  bool spans_chapters() override;
  bool spans_verses() override;
  TUEC store(Tblob_base* blob) override;
  char* trim(const char* text) override;
  bool validate() override;
  void DestroySelf() override { delete this; }
  uint32_t stored_size() override { return 4; }

  // The engine's own forms.
  uint32_t first_key() const;
  uint32_t last_key() const;
  // Sets both keys (each checked against the canon), then validates.
  bool set_keys(uint32_t first, uint32_t last);
  bool set_text(std::string_view text);
  bool set_text(std::string_view text, const Tverse_range* context, char delimiter);
  std::string as_text(uint32_t style);
  bool equals(const Tverse_range& o) const {
    return first_key() == o.first_key() && last_key() == o.last_key();
  }
  bool less(const Tverse_range& o) const {
    return first_key() < o.first_key() ||
           (first_key() == o.first_key() && last_key() < o.last_key());
  }
  // The four stored bytes of the range: (first key << 16) + last key, little-endian.
  uint32_t stored_value() const { return (first_key() << 16) + (last_key() & 0xFFFFu); }
  // Reads a range from its stored value; keys that are no verse give an invalid range.
  void load_value(uint32_t value);

  uint32_t Serial_Number;

 private:
  Tbible_verse& first_verse();
  Tbible_verse& last_verse();
  const Tbible_verse& first_verse() const;
  const Tbible_verse& last_verse() const;

  Tbible_verse_base* _first;
  Tbible_verse_base* _last;
  static uint32_t Next_Serial_Number;
};

// The text of a verse as a range or a list item writes it. In a book of one chapter the text of
// verse 1 in a name style ("Jude 1") would read back as the whole chapter, so it is written with
// its chapter number ("Jude 1:1"); every other verse is written as the Bible information writes it.
std::string verse_item_text(uint32_t style, uint32_t verse);

// The range behind an exported range made by this engine.
inline Tverse_range& range_of(Tverse_range_base* range) {
  return *static_cast<Tverse_range*>(range);
}
inline const Tverse_range& range_of(const Tverse_range_base* range) {
  return *static_cast<const Tverse_range*>(range);
}

// Factories; each returns a new range owned by the caller, ended with DestroySelf, or null when
// the engine raised an error (recorded in the engine error state).
VELDARO_EXPORT Tverse_range_base* _create_vrsrange_default();
VELDARO_EXPORT Tverse_range_base* _create_vrsrange_verse(const Tbible_verse_base* first,
                                                         const Tbible_verse_base* last);
VELDARO_EXPORT Tverse_range_base* _create_vrsrange_pchar(const char* text);
VELDARO_EXPORT Tverse_range_base* _copy_vrsrange(const Tverse_range_base* other);

// The record in which a work keeps its verse range array (general data, key 30).
class Tverse_range_array_record {
 public:
  virtual ~Tverse_range_array_record() = default;
  // Size of the stored record in bytes, 0 when there is none.
  virtual uint32_t data_size() = 0;
  // Copies the record into a buffer of `size` bytes.
  virtual bool read(void* buffer, uint32_t size) = 0;
  // Replaces the record.
  virtual bool write(const void* buffer, uint32_t size) = 0;
  virtual bool remove() = 0;
};

class ENGINE_INTERFACE Tverse_range_array_base {
 public:
  virtual ~Tverse_range_array_base() = default;
  virtual uint32_t add(const Tverse_range_base* range) = 0;
  virtual void clear() = 0;
  virtual void flush() = 0;
  virtual uint32_t index(const Tverse_range_base* range) = 0;
  virtual void load() = 0;
  // A new range owned by the caller.
  virtual Tverse_range_base* verse_range(uint32_t index) = 0;
  // Empty `out`, then append the indices of the ranges that include the verse, or that overlap
  // the range, in index order. A null `out` receives a new array owned by the caller.
  virtual void index_list(uint32_t verse_key, Tnumeric_array_base*& out) = 0;
  virtual void index_list(const Tverse_range_base* range, Tnumeric_array_base*& out) = 0;
};

// The table of the distinct verse ranges that a work's keys refer to, in the order in which they
// were first added: entry i is (first key << 16) + last key. Stored as consecutive unsigned
// 32-bit little-endian numbers.
class Tverse_range_array : public Tverse_range_array_base {
 public:
  // The record is not owned.
  explicit Tverse_range_array(Tverse_range_array_record* record);
  ~Tverse_range_array() override;
  Tverse_range_array(const Tverse_range_array&) = delete;
  Tverse_range_array& operator=(const Tverse_range_array&) = delete;

  uint32_t add(const Tverse_range_base* range) override;
  // Empties the array, deletes the stored record and marks the array changed.
  void clear() override;
  // Writes the whole table when it changed.
  void flush() override;
  uint32_t index(const Tverse_range_base* range) override;
  // Reads the stored table once. A record whose size is no multiple of 4 or that cannot be read
  // raises Xinvalid_data and leaves the array empty.
  void load() override;
  // An invalid range for an index beyond the table.
  Tverse_range_base* verse_range(uint32_t index) override;
  void index_list(uint32_t verse_key, Tnumeric_array_base*& out) override;
  void index_list(const Tverse_range_base* range, Tnumeric_array_base*& out) override;

  bool is_dirty() const { return dirty; }
  bool is_loaded() const { return loaded; }
  // The entries, owned by the array.
  Tnumeric_array_base* entries() const { return pUint_array; }

 private:
  bool dirty = false;
  bool loaded = false;
  Tverse_range_array_record* rw;
  // Splits an entry into its first key (high half) and last key (low half).
  Tuintpair_base* uintpair;
  Tnumeric_array_base* pUint_array;
};

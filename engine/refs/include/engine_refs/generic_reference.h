#pragma once
// Generic references: the engine's general link value. A generic reference names a stretch of
// one section of one reference work, from a first to a last position, each a key offset (a key
// of the section and a character offset into that key's text). Commentary notes, cross
// references, search results and clients' own links are generic references.
//
// Work ids: the index of an installed work; NO_REFERENCE_WORK (0xFFFFFFFF) no work;
// UNQUALIFIED_REFERENCE_WORK (0xFFFFFFFE) a reference that names no work. Offsets: 0xFFFFFFFF
// not set, 0xFFFFFFFE the end of the key's text.
//
// Stored record, 20 bytes, five little-endian unsigned 32-bit words:
//
//   word 0   bits 0-7 the section id. An unqualified reference has bit 27 set and bits 8-26 and
//            28-31 clear; any other reference has its work id in bits 8-31 (work id << 8).
//   word 1   first key
//   word 2   reserved, written 0, ignored when read
//   word 3   last key
//   word 4   reserved, written 0, ignored when read
//
// Offsets and the tag are not stored. A reader takes the work id from bits 8-31 when bit 27 is
// clear, and gives a loaded reference offsets 0xFFFFFFFF, tag 0xFFFFFFFF and marks it valid.
//
// Example: work 3, SECTION_BIBLE_TEXT (1), keys 10 to 12 is
//   01 03 00 00  0a 00 00 00  00 00 00 00  0c 00 00 00  00 00 00 00
// and the same reference without a work begins 01 00 00 08.
#include <cstdint>
#include <string>

#include "engine_api/tapi.h"
#include "engine_refs/installed_works.h"
#include "engine_refs/key_offset.h"
#include "section_ids/section_ids.h"
#include "kvutil/blob.h"
#include "kvutil/uec.h"

class Tsection_api_base;

class ENGINE_INTERFACE Tgeneric_reference_api : public Tapi {
 public:
  // The text form (the given style, without work and offsets), cut to the caller's buffer of
  // `size` bytes and terminated.
  virtual void api_as_string(uint32_t style, char* buffer, uint32_t size) = 0;
  // A new key offset, a copy of the first position, owned by the caller.
  virtual Tkey_offset_api* api_first_value() = 0;
  virtual uint32_t api_first_key() = 0;
  // The work id and the section; each key offset the caller passes in *first or *last is
  // destroyed and replaced by a new copy of the reference's; a null pointer stays null.
  virtual void api_get_data(uint32_t& work, Tsection_api_base* section, Tkey_offset_api** first,
                            Tkey_offset_api** last) = 0;
  virtual bool api_get_sort_ref_work_first() = 0;
  virtual bool api_includes(Tgeneric_reference_api* other, bool& whole) = 0;
  virtual bool api_is_qualified() = 0;
  virtual bool api_is_valid() = 0;
  virtual Tkey_offset_api* api_last_value() = 0;
  virtual uint32_t api_last_key() = 0;
  virtual bool api_overlap(Tgeneric_reference_api* other, Tgeneric_reference_api* result) = 0;
  virtual bool api_overlap_keys_only(Tgeneric_reference_api* other,
                                     Tgeneric_reference_api* result) = 0;
  virtual uint32_t api_reference_work() = 0;
  virtual void api_reset() = 0;
  virtual uint32_t api_section() = 0;
  // Sets everything without validation; an unqualified work id becomes NO_REFERENCE_WORK.
  virtual void api_set_all(uint32_t work, uint32_t section, Tkey_offset_api* first,
                           Tkey_offset_api* last) = 0;
  virtual void api_set_first_value(Tkey_offset_api* value) = 0;
  virtual void api_set_last_value(Tkey_offset_api* value) = 0;
  virtual void api_set_reference_work(uint32_t work) = 0;
  virtual void api_set_section(Tsection_api_base* section) = 0;
  virtual void api_set_sort_ref_work_first(bool flag) = 0;
  virtual void api_set_tag(uint32_t tag) = 0;
  virtual uint32_t api_stored_size() = 0;
  virtual uint32_t api_tag() = 0;
};

class ENGINE_INTERFACE Tgeneric_reference : public Tgeneric_reference_api {
 public:
  static constexpr uint32_t STORED_SIZE = 20;
  // The section of a reference that has none.
  static constexpr uint32_t NO_SECTION = SECTION_COUNT;
  // In the arguments of set: leave this offset as it is.
  static constexpr uint32_t KEEP_OFFSET = 0xFFFFFFFDu;
  static constexpr uint32_t NO_TAG = 0xFFFFFFFFu;

  // No work, no section, positions (0xFFFFFFFF, 0xFFFFFFFF); not valid.
  Tgeneric_reference();
  Tgeneric_reference(const Tgeneric_reference& other);
  // The last position is the first when the key of `last` is 0xFFFFFFFF. Validated.
  Tgeneric_reference(uint32_t work, uint32_t section, const Tkey_offset& first,
                     const Tkey_offset& last);
  // An unqualified reference of one position. Validated.
  Tgeneric_reference(uint32_t section, const Tkey_offset& first);
  // An unqualified reference from the key of `first` to the key of `last` (or of `first` when
  // the key of `last` is 0xFFFFFFFF), both offsets the end of the key's text. Validated.
  Tgeneric_reference(uint32_t section, const Tkey_offset& first, const Tkey_offset& last);
  ~Tgeneric_reference() override = default;

  // Copies everything but the holders' count, without validation.
  Tgeneric_reference& operator=(const Tgeneric_reference& other);

  // Same work, section and positions; the valid flag and the tag take no part.
  bool operator==(const Tgeneric_reference& other) const;
  bool operator!=(const Tgeneric_reference& other) const { return !(*this == other); }
  // Lexicographic over (work, section, first, last), or (section, work, first, last) when
  // sort_ref_work_first is off; positions compare key first, then offset, unsigned.
  bool operator<(const Tgeneric_reference& other) const;
  bool operator>(const Tgeneric_reference& other) const { return other < *this; }
  bool operator<=(const Tgeneric_reference& other) const {
    return *this == other || *this < other;
  }
  bool operator>=(const Tgeneric_reference& other) const {
    return *this == other || *this > other;
  }

  // The text form: the work's short name and "#" when asked for, the place in the section's
  // own terms, and the offsets in brackets when asked for. The style is passed to the Bible key,
  // verse range and Strong's number texts. Raises Xout_of_bounds "Invalid id." when the work is
  // asked for and the manager does not know the id, and Xinvalid_operation for a Strong's
  // number range.
  std::string as_string(uint32_t style, bool show_work, bool show_offsets) const;
  // "NAME:(first key,first offset), (last key,last offset)", the numbers in signed decimal,
  // after the work's short name and "#" when asked for and the reference has a work.
  std::string format_output(const char* section_name, bool show_work) const;

  // Containment of `other` in this reference; `whole` tells whether the two are equal.
  bool includes(const Tgeneric_reference& other, bool& whole) const;
  // The common stretch of two valid references of the same work and section into `result`
  // (reset first); false when they have none.
  bool overlap(const Tgeneric_reference& other, Tgeneric_reference& result) const;
  // The same on the keys alone: the result's offsets are the ends of the keys' texts.
  bool overlap_keys_only(const Tgeneric_reference& other, Tgeneric_reference& result) const;

  // Appends the stored record. Xinvalid_operation when the blob cannot grow or the reference
  // is not valid; an error of the blob is returned as it came.
  TUEC store(Tblob_base* blob);
  // Reads the stored record at the start of the blob. Xinvalid_data for a blob without a whole
  // record.
  TUEC load(const Tblob_base* blob);
  uint32_t stored_size() const { return STORED_SIZE; }
  // The record's 20 bytes.
  void write_record(uint8_t* record) const;
  // Takes work, section and keys from a record of 20 bytes that the caller has checked.
  void read_record(const uint8_t* record);

  void reset();
  // Work, section and both positions, an offset KEEP_OFFSET leaving that offset unchanged;
  // validated.
  void set(uint32_t work, uint32_t section, const Tkey_offset& first, const Tkey_offset& last);
  bool validate();
  bool is_valid() const { return valid; }

  const Tkey_offset& first_value() const { return _first; }
  const Tkey_offset& last_value() const { return _last; }
  uint32_t reference_work() const { return ref_work; }
  uint32_t section() const { return _section; }
  uint32_t tag() const { return _tag; }
  // Setters validate, except set_tag.
  void set_first_value(const Tkey_offset& value);
  void set_last_value(const Tkey_offset& value);
  void set_reference_work(uint32_t work);
  void set_section(uint32_t section);
  void set_tag(uint32_t tag) { _tag = tag; }
  // True exactly when the reference names no work of its own (the unqualified work id).
  bool is_qualified() const { return ref_work == UNQUALIFIED_REFERENCE_WORK; }

  static bool get_sort_ref_work_first() { return sort_ref_work_first; }
  static void set_sort_ref_work_first(bool flag) { sort_ref_work_first = flag; }
  // Code 0 clears the last error and returns it; any other code raises Xlarkmoor
  // "Tgeneric_reference error: " followed by the code.
  TUEC set_error(uint32_t code);
  TUEC get_last_error() const { return last_error; }

  // Whether references to a work validate in this section.
  static bool section_can_be_referenced(uint32_t section);

  void api_as_string(uint32_t style, char* buffer, uint32_t size) override;
  Tkey_offset_api* api_first_value() override;
  uint32_t api_first_key() override { return _first.key; }
  void api_get_data(uint32_t& work, Tsection_api_base* section, Tkey_offset_api** first,
                    Tkey_offset_api** last) override;
  bool api_get_sort_ref_work_first() override { return sort_ref_work_first; }
  bool api_includes(Tgeneric_reference_api* other, bool& whole) override;
  bool api_is_qualified() override { return is_qualified(); }
  bool api_is_valid() override { return valid; }
  Tkey_offset_api* api_last_value() override;
  uint32_t api_last_key() override { return _last.key; }
  bool api_overlap(Tgeneric_reference_api* other, Tgeneric_reference_api* result) override;
  bool api_overlap_keys_only(Tgeneric_reference_api* other,
                             Tgeneric_reference_api* result) override;
  uint32_t api_reference_work() override { return ref_work; }
  void api_reset() override { reset(); }
  uint32_t api_section() override { return _section; }
  void api_set_all(uint32_t work, uint32_t section, Tkey_offset_api* first,
                   Tkey_offset_api* last) override;
  void api_set_first_value(Tkey_offset_api* value) override;
  void api_set_last_value(Tkey_offset_api* value) override;
  void api_set_reference_work(uint32_t work) override { set_reference_work(work); }
  void api_set_section(Tsection_api_base* section) override;
  void api_set_sort_ref_work_first(bool flag) override { sort_ref_work_first = flag; }
  void api_set_tag(uint32_t tag) override { _tag = tag; }
  uint32_t api_stored_size() override { return STORED_SIZE; }
  uint32_t api_tag() override { return _tag; }

 private:
  std::string place_text(uint32_t style, bool show_work) const;
  std::string name_record(uint32_t names_section) const;

  uint32_t ref_work = NO_REFERENCE_WORK;
  uint32_t _section = NO_SECTION;
  Tkey_offset _first;
  Tkey_offset _last;
  bool valid = false;
  uint32_t _tag = NO_TAG;
  TUEC last_error{FACILITY_GENERIC_REFERENCE, 0};

  static bool sort_ref_work_first;
  static bool do_validation;
};

// The reference behind an api object made by this engine; null stays null.
inline Tgeneric_reference* reference_of(Tgeneric_reference_api* api) {
  return static_cast<Tgeneric_reference*>(api);
}

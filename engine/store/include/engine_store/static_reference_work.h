#pragma once
// The static reference work: a built, read-only .KSR file.
//
// File layout (all numbers unsigned 32-bit little-endian; a blob-array image is a count word N,
// N - 1 end offsets measured from the image's data start at byte 4N, then the data):
//   0      4     90, the count word of the outer image (89 sections + 1)
//   4      356   89 end offsets, one per section id, measured from byte 360
//   360    ...   the 89 section elements back to back; a section without data is empty
//   after  32    file information record (outside the outer image): offsets of items 13, 14,
//                7, 22, 32, 0 and 5 (0 when absent), then the structure version 1
// A non-empty element is itself a blob-array image: for a text or binary section one element per
// key from 0 to the last key (empty for keys without a record); for a string-table section one
// element per string, with its terminating zero, in the table's order. Section 10 holds the
// general-data items. See doc/formats/ksr.md for a worked example.
//
// After the file information record comes the check record (static_work_checks.h): a CRC-32
// of the outer header, of every section's key table and of every block of 8 records.
//
// The reader checks the count word, that the end offsets ascend and stay inside the file, and the
// check record at open (a file without a sound one gives get_last_error {58, 1}). Before it uses
// a section it checks the section's image header and the CRC of its key table; before it hands
// out a record, the record's block, once per block: its end offsets (ascending, inside the
// section's data) and the CRC of its data. Where a record of a text section is read
// as codes (rendering, section iterators, searches: read_stored_codes), the record must hold
// whole codes in their shortest form (none cut by its end) that the work can hold (common values
// it has, codes below the invalid range, local words its tables hold); each record is checked
// once, as it is decoded. Damage found after the open raises Xinvalid_data
// naming the file, the section and the key: the work never answers with other text or other keys
// than it was built with. Several general-data items (8, 21, 25 to 28) are
// answered by the reference-work cache, which must accept the file before the work can be used.
#include <cstdint>
#include <memory>
#include <vector>

#include <string>

#include "engine_store/abstract_reference_work.h"
#include "engine_store/presearch_database.h"
#include "engine_store/static_work_checks.h"
#include "engine_store/stored_codes.h"
#include "kvutil/blobarray.h"
#include "kvutil/filepointer.h"
#include "kvutil/intset.h"

class Tstatic_reference_work : public Tabstract_reference_work {
 public:
  explicit Tstatic_reference_work(const char* file_name);
  // With the presearch index that lies beside the file; an index that is missing, unfinished or
  // damaged is not used, and the work answers as one without an index. The index is opened, and
  // checked whole, when it is first asked for (has_presearch_data, get_presearch), so that a start
  // over many works pays only for the indexes that are used.
  Tstatic_reference_work(const char* file_name, const char* presearch_file_name);
  ~Tstatic_reference_work() override;

  Tstrtable_base* string_table(uint32_t section) override;
  bool read(uint32_t section, uint32_t key, Tblob_base* blob) override;
  bool read(uint32_t section, uint32_t key, void* buffer, uint32_t size) override;
  uint32_t data_size(uint32_t section, uint32_t key) override;
  bool get_presearch(uint32_t section, uint32_t value, Tnumeric_array_base* list, uint32_t first,
                     uint32_t last) override;
  bool has_data(uint32_t section, uint32_t key) override;
  bool has_presearch_data() override;
  bool has_section(uint32_t section) override;
  bool has_value(uint32_t section, uint32_t value) override;
  bool is_optimized() override { return true; }
  uint32_t value_count(uint32_t section, uint32_t value) override;
  uint32_t next_key(uint32_t section, uint32_t key) override;
  uint32_t next_physical_key(uint32_t section, uint32_t key) override;
  uint32_t prior_key(uint32_t section, uint32_t key) override;
  uint32_t prior_physical_key(uint32_t section, uint32_t key) override;
  uint32_t index_to_key(uint32_t section, uint32_t index, uint32_t base_key) override;
  uint32_t key_count(uint32_t section, uint32_t first, uint32_t last) override;
  int32_t key_to_index(uint32_t section, uint32_t key, uint32_t base_key) override;
  uint32_t last_key(uint32_t section) override;
  uint32_t last_physical_key(uint32_t section) override;
  void get_histogram(uint32_t section, Thistogram* histogram) override;
  void logical(Tgeneric_reference_list*) override {}

  // The records of keys first to last back to back.
  virtual bool read(uint32_t section, uint32_t first, uint32_t last, Tblob_base* blob);
  virtual TUEC get_last_error() const { return last_error; }
  virtual void calculate_missing_keys(uint32_t section);
  // The section's blob array; raises Xlarkmoor "Invalid section." for a section the work lacks.
  // Null when the section's element is damaged.
  virtual Tblobarray_base* section(uint32_t section);

  uint32_t get_cache_id() const { return cache_id; }
  // The record of a text section as its stored codes (before common values are expanded),
  // decoded straight from the file's bytes; false, codes empty, when the key holds no record.
  // The first reading of each record also checks its codes: whole codes in their shortest form
  // that the work can hold (raises Xinvalid_data naming the key otherwise).
  bool read_codes(uint32_t section, uint32_t key, Tnumeric_array_base& codes);
  // What identifies the file: its size and the CRC of its check record (valid after a good open).
  Tstatic_work_identity identity() const { return checks.identity(); }
  // The presearch index, opened at the first call; null when the work was opened without one.
  Tpresearch_database* presearch_data();

 protected:
  virtual void set(const char* file_name);

 private:
  // Whether the outer image has a non-empty, sound element for the section.
  bool file_has_section(uint32_t section);
  bool cached_item(uint32_t section, uint32_t key) const;
  Tblobarray_base* outer();
  // The element's offset in the file and its size, from the checked outer table.
  bool element(uint32_t section, uint32_t& offset, uint32_t& size);
  // size bytes of the file at offset, from the mapped file or through its handle.
  bool file_bytes(uint64_t offset, uint32_t size, uint8_t* out);
  // The end offset of an element of a checked section.
  bool element_end(uint32_t section, uint32_t element, uint32_t& end);
  // Checks the section's image header and the CRC of its key table; raises Xinvalid_data when
  // they do not match. Called once, when the section's blob array is made.
  void check_section(uint32_t section, uint32_t offset, uint32_t size);
  // Checks the blocks that hold the section's elements first to last (each once): their end
  // offsets and the CRC of their data; raises Xinvalid_data naming the key table or the key.
  void check_elements(uint32_t section, uint32_t first, uint32_t last);
  void check_block(uint32_t section, uint32_t block, uint32_t key);
  // The bounds that a text record's codes are checked against as they are decoded, when the
  // record has not been checked yet (nullptr when it has, or is no text record of a checkable
  // work); the caller marks it checked once its codes held.
  const stored_codes::Tcode_bounds* unchecked_codes(uint32_t section, uint32_t key);
  [[noreturn]] void damaged(uint32_t section, uint32_t key);

  uint32_t cache_id = 0xFFFFFFFFu;
  Ifile_pointer* file_pointer = nullptr;
  std::vector<std::vector<uint32_t>> missing_keys;
  std::vector<bool> missing_made;
  Tblobarray_base* section_array[SECTION_COUNT] = {};
  Tuintset_base* section_mask = nullptr;
  Tblobarray_base* sections = nullptr;
  std::unique_ptr<Tpresearch_database> presearch_index;
  std::string presearch_file;  // the index not opened yet; empty once opened, or without one
  TUEC last_error{58, 0};
  // The checked outer table: end offsets of the 89 elements, valid when the header was sound.
  std::vector<uint32_t> end_offsets;
  bool header_sound = false;
  uint64_t file_length = 0;
  Tstatic_work_checks checks;
  // Per section: the file offset of its image's data, its element count, and which blocks have
  // been checked.
  struct Tchecked_section {
    uint64_t data = 0;
    uint32_t data_size = 0;  // bytes of the records, after the end offsets
    uint32_t image = 0;
    uint32_t elements = 0;
    std::vector<bool> blocks;
    std::vector<bool> codes;  // records checked as codes
  };
  Tchecked_section checked[SECTION_COUNT];
  // Whether the common values are loaded, so that text records can be checked against them.
  bool codes_checkable = false;
  // The codes the work cannot hold, made at the first check from the converter's bounds, the
  // common values and the counts of the local-word tables.
  stored_codes::Tcode_bounds code_bounds;
  bool code_bounds_made = false;
};

// The record of a text section as its stored codes, checked as read_codes checks them when the
// work is a static one; false, codes empty, when the key holds no record.
class Treference_work;
bool read_stored_codes(const Treference_work& work, uint32_t section, uint32_t key, Tnumeric_array_base& codes);

// The outer image's fixed parts.
constexpr uint32_t KSR_COUNT_WORD = 90;
constexpr uint32_t KSR_DATA_START = 360;
constexpr uint32_t KSR_FILE_INFO_SIZE = 32;
constexpr uint32_t STATIC_WORK_FACILITY = 58;

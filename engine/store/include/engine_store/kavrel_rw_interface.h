#pragma once
// The dynamic reference work: a writable work whose records live in a record database (the
// database object of a database library; kvdb for .KDR, .KAR and .KXR files).
//
// Records, addressed (section, key) in the database:
//   (10, n)    general-data item n
//   (s, 0)     for a string-table section s, the whole table: its strings, each preceded by a
//              zero byte, then a final zero (the string-array image: 00 "ab" 00 "c" 00)
//   (43, k)    verse-range commentary; k indexes the range table (item 31)
//   (44, v)    verse-range lookup of verse v: u32 range indexes whose range contains v
//   (36, s)    token histogram of section s: the key blob; (35, s) its frequency blob
//   (62, 0)    footnote-set names (a string table); (63, t) u32 footnote keys of set t
//   other      the record as the caller wrote it
// A new database (no item 3) receives, in this order, items 3 (creation time), 1 (common values),
// 7 and 22 (full and short name: the file name), 19 (read only 0), 16 (optimized 0), 11 (is
// hybrid 0), 32 (version 1.0.0), 34 (engine version), 14 and 13 (reserved 0).
// Opening an existing database writes nothing; the first change marks the work, and closing a
// changed work stamps item 4 with the time of the change's end.
//
// Out of batch mode each write stores the record, then the changed string tables: a record keyed
// by a name (a type under its name's index) is whole before the name that makes it count. A
// writer whose record uses strings (compiled text naming local words) flushes the tables first.
// Batch mode defers the writing of changed string tables to flush_string_tables (at the latest,
// the work's destruction): a writer that must survive a killed process flushes at its commit
// points. A table whose store fails stays changed and is tried again by the next flush.
#include <cstdint>
#include <vector>

#include "dbapi/kavrel_db.h"
#include "engine_store/abstract_reference_work.h"

class Thistogram;

class Tkavrel_rw_interface : public Tabstract_reference_work {
 public:
  // The database object becomes the work's (ended with its Terminate). Raises Xio "Kavrel
  // Reference Work not initialized!" for a null database.
  Tkavrel_rw_interface(TKavrel_DB* db, const char* file_name, bool batch);
  ~Tkavrel_rw_interface() override;

  uint32_t add_verse_range(Tverse_range_base* range) override;
  bool delete_key(uint32_t section, uint32_t key) override;
  bool flush_string_tables() override;
  Tstrtable_base* string_table(uint32_t section) override;
  bool read(uint32_t section, uint32_t key, Tblob_base* blob) override;
  bool read(uint32_t section, uint32_t key, void* buffer, uint32_t size) override;
  bool write(uint32_t section, uint32_t key, Tblob_base* blob) override;
  bool write(uint32_t section, uint32_t key, const void* data, uint32_t size) override;
  uint32_t data_size(uint32_t section, uint32_t key) override;
  bool has_value(uint32_t section, uint32_t value) override;
  bool read_only() override { return read_only_status; }
  bool set_read_only(bool flag) override;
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
  void rebuild_histogram(uint32_t section) override;
  uint32_t define_footnote_set(const char* name, uint32_t flags) override;
  void link_footnote_to_set(uint32_t footnote, uint32_t set) override;
  void logical(Tgeneric_reference_list*) override {}

  void initialize();
  bool check_error(const char* place);
  void set_max_record_size(int32_t size) { _max_size = size; }
  void batch_stop() { batch_mode = false; }
  bool close_reference_work();
  TUEC get_error_result() const { return error_result; }
  TUEC get_last_error() const { return last_error; }
  bool in_batch_mode() const { return batch_mode; }
  bool is_dirty() const { return dirty; }

 protected:
  bool _read(uint32_t section, uint32_t key, void* buffer, uint32_t size);
  // Update when the record exists, else Add; the pair goes to error_result.
  bool store(uint32_t section, uint32_t key, const void* data, uint32_t size);
  bool store_item_byte(uint32_t item, uint8_t value);
  // The words of a record (a missing record gives none).
  std::vector<uint32_t> record_words(uint32_t section, uint32_t key);
  int32_t record_size(uint32_t section, uint32_t key);
  // The keys of a section that have records, from max(first, First_Key) to min(last, Last_Key).
  uint32_t record_count_within_range(uint32_t section, uint32_t first, uint32_t last);

  TKavrel_DB* kavrel_rw;
  bool read_only_status = false;
  bool optimized = false;
  bool dirty = false;
  TUEC error_result{0, 0};
  bool batch_mode;
  TUEC last_error{0, 0};
  int32_t _max_size = 0;
};

// Counts the codes that an input stream over the blob passes before the physical position.
uint32_t convert_physical_to_logical(Tblob_base* blob, uint32_t position);

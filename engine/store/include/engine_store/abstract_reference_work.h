#pragma once
// The abstract reference work: the common base of the static, dynamic and hybrid works. It fixes
// the virtual interface through which the handle and the manager reach every work and does the
// parts that do not depend on storage: the verse-range order of section 43, the common-value
// conversion of compiled text, string-table lookup by text, the group name and optimized flag,
// and the refusal of every change (a base work is read-only; the dynamic work overrides the
// changing operations).
//
// Section 43 orders its keys by the verse range each stands for (general-data item 31, the
// packed pair (first verse << 16) + last verse per key, 0xFFFFFFFF for a deleted key); every
// other section orders its keys numerically. `srt` lists the section-43 keys in range order and
// `ssrt` gives each key's position in it; deleted keys sort last and are never returned.
#include <cstdint>
#include <string>

#include "engine_kvcomp/comnconv.h"
#include "section_ids/section_ids.h"
#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/strtable.h"
#include "rwapi/reference_work_api.h"

class Tverse_range_base;
class Tverse_range_array_base;
class Thistogram;
class Tgeneric_reference_list;

class Tabstract_reference_work_base {
 public:
  virtual uint32_t add_verse_range(Tverse_range_base* range) = 0;
  virtual int32_t compare_keys(uint32_t section, uint32_t k1, uint32_t k2) = 0;
  virtual bool delete_key(uint32_t section, uint32_t key) = 0;
  virtual bool flush_string_tables() = 0;
  virtual int32_t index(uint32_t section, const char* text) = 0;
  virtual void load_common_values() = 0;
  // The section's string table, kept by the work.
  virtual Tstrtable_base* string_table(uint32_t section) = 0;
  virtual bool read(uint32_t section, uint32_t key, Tblob_base* blob) = 0;
  // Copies at most size bytes of the record into the buffer.
  virtual bool read(uint32_t section, uint32_t key, void* buffer, uint32_t size) = 0;
  virtual void verse_range_index_list(uint32_t verse_key, Tnumeric_array_base* list) = 0;
  virtual bool write(uint32_t section, uint32_t key, Tblob_base* blob) = 0;
  virtual bool write(uint32_t section, uint32_t key, const void* data, uint32_t size) = 0;
  virtual uint32_t data_size(uint32_t section, uint32_t key) = 0;
  virtual bool get_presearch(uint32_t section, uint32_t value, Tnumeric_array_base* list,
                             uint32_t first, uint32_t last) = 0;
  virtual const char* group_name() = 0;
  virtual bool has_data(uint32_t section, uint32_t key) = 0;
  virtual bool has_presearch_data() = 0;
  virtual bool has_section(uint32_t section) = 0;
  virtual bool has_value(uint32_t section, uint32_t value) = 0;
  virtual bool is_optimized() = 0;
  virtual bool read_only() = 0;
  virtual bool set_read_only(bool flag) = 0;
  virtual uint32_t value_count(uint32_t section, uint32_t value) = 0;
  virtual uint32_t next_key(uint32_t section, uint32_t key) = 0;
  virtual uint32_t next_physical_key(uint32_t section, uint32_t key) = 0;
  virtual uint32_t prior_key(uint32_t section, uint32_t key) = 0;
  virtual uint32_t prior_physical_key(uint32_t section, uint32_t key) = 0;
  virtual uint32_t first_key(uint32_t section) = 0;
  virtual uint32_t first_physical_key(uint32_t section) = 0;
  virtual uint32_t index_to_key(uint32_t section, uint32_t index, uint32_t base_key) = 0;
  virtual uint32_t key_count(uint32_t section, uint32_t first, uint32_t last) = 0;
  virtual bool key_is_in_range(uint32_t section, uint32_t key, uint32_t first, uint32_t last) = 0;
  virtual int32_t key_to_index(uint32_t section, uint32_t key, uint32_t base_key) = 0;
  // A new verse range owned by the caller.
  virtual Tverse_range_base* key_to_verse_range(uint32_t key) = 0;
  virtual uint32_t last_key(uint32_t section) = 0;
  virtual uint32_t last_physical_key(uint32_t section) = 0;
  virtual uint32_t verse_range_to_index(Tverse_range_base* range) = 0;
  virtual void deoptimize(Tnumeric_array_base* codes) = 0;
  virtual uint32_t deoptimized(uint32_t value) = 0;
  virtual void optimize(Tnumeric_array_base* codes) = 0;
  virtual void get_histogram(uint32_t section, Thistogram* histogram) = 0;
  virtual void rebuild_histogram(uint32_t section) = 0;
  // The work's verse-range array, loaded; kept by the work.
  virtual Tverse_range_array_base* verse_range_array() = 0;
  virtual const char* file_name() = 0;
  virtual uint32_t verse_range_next_key(uint32_t key) = 0;
  virtual uint32_t verse_range_prior_key(uint32_t key) = 0;
  virtual void load_range_tables() = 0;
  virtual uint32_t define_footnote_set(const char* name, uint32_t flags) = 0;
  virtual void link_footnote_to_set(uint32_t footnote, uint32_t set) = 0;
  virtual ~Tabstract_reference_work_base() = default;
  virtual void logical(Tgeneric_reference_list* list) = 0;
};

class Tabstract_reference_work : public Tabstract_reference_work_base {
 public:
  Tabstract_reference_work();
  ~Tabstract_reference_work() override;
  Tabstract_reference_work(const Tabstract_reference_work&) = delete;
  Tabstract_reference_work& operator=(const Tabstract_reference_work&) = delete;

  // Raise Xio: a base work cannot change.
  uint32_t add_verse_range(Tverse_range_base* range) override;
  int32_t compare_keys(uint32_t section, uint32_t k1, uint32_t k2) override;
  bool delete_key(uint32_t section, uint32_t key) override;
  bool flush_string_tables() override;
  int32_t index(uint32_t section, const char* text) override;
  void load_common_values() override;
  void verse_range_index_list(uint32_t verse_key, Tnumeric_array_base* list) override;
  bool write(uint32_t section, uint32_t key, Tblob_base* blob) override;
  bool write(uint32_t section, uint32_t key, const void* data, uint32_t size) override;
  bool get_presearch(uint32_t section, uint32_t value, Tnumeric_array_base* list, uint32_t first,
                     uint32_t last) override;
  const char* group_name() override;
  bool has_data(uint32_t section, uint32_t key) override;
  bool has_presearch_data() override;
  bool has_section(uint32_t section) override;
  bool is_optimized() override;
  bool read_only() override;
  bool set_read_only(bool flag) override;
  uint32_t first_key(uint32_t section) override;
  uint32_t first_physical_key(uint32_t section) override;
  bool key_is_in_range(uint32_t section, uint32_t key, uint32_t first, uint32_t last) override;
  Tverse_range_base* key_to_verse_range(uint32_t key) override;
  uint32_t verse_range_to_index(Tverse_range_base* range) override;
  void deoptimize(Tnumeric_array_base* codes) override;
  uint32_t deoptimized(uint32_t value) override;
  void optimize(Tnumeric_array_base* codes) override;
  void rebuild_histogram(uint32_t section) override;
  Tverse_range_array_base* verse_range_array() override;
  const char* file_name() override;
  uint32_t verse_range_next_key(uint32_t key) override;
  uint32_t verse_range_prior_key(uint32_t key) override;
  void load_range_tables() override;
  uint32_t define_footnote_set(const char* name, uint32_t flags) override;
  void link_footnote_to_set(uint32_t footnote, uint32_t set) override;

  // The file name as the derived class set it.
  const std::string& file_name_text() const { return _file_name; }
  // The common values in use (a copy of item 1).
  Tnumeric_array_base* common_values() const { return common; }

 protected:
  // Reloads the range tables when a derived class marked them changed.
  void refresh_range_tables();
  // The value of range_table entry `key`, DELETED_RANGE beyond the table.
  uint32_t range_entry(uint32_t key) const;
  bool has_range_position(uint32_t key) const { return key < ssrt->count(); }

  Tstrtable_base* str_tbl_array[SECTION_COUNT];
  Tnumeric_array_base* common;
  Tcommon_converter_base* cc;
  Tnumeric_array_base* range_table;
  bool range_table_changed = false;
  Tnumeric_array_base* srt;
  Tnumeric_array_base* ssrt;
  Tverse_range_array_base* vra;
  std::string _file_name;
};

// Whether section 10 general data and other numbered sections hold a string table.
bool is_string_table_section(uint32_t section);
bool is_text_section(uint32_t section);
bool is_binary_section(uint32_t section);
bool is_case_sensitive_section(uint32_t section);
bool can_sort_section(uint32_t section);
bool is_valid_section(uint32_t section);

#pragma once
// The api face of one reference work: the operations that clients and the support libraries
// (install interface, topic interface and database, dictionary interface) call on a work.
//
// A work is addressed by (section, key): section ids 0 to 88, keys unsigned 32-bit, 0xFFFFFFFF
// for no key and 0xFFFFFFFE for the position past the last key. Records are byte strings.
// Texts copied into a caller's buffer always take the buffer's size and are cut to fit and
// terminated. Texts returned by address live in one buffer per operation until its next call.
//
// The engine implements this interface with its reference-work handle, which reaches the open
// work through the reference-work manager on every call.
#include <cstdint>

#include "kvutil/apibase.h"
#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/strtable.h"

class Tstring_table_api_base;
class Tverse_range_base;
class Tverse_range_array_base;
class Trender_interface_api;

// Keys with a meaning of their own.
constexpr uint32_t NO_KEY = 0xFFFFFFFFu;
constexpr uint32_t PAST_LAST_KEY = 0xFFFFFFFEu;
// Ids of works with a meaning of their own.
constexpr uint32_t NO_REFERENCE_WORK = 0xFFFFFFFFu;
constexpr uint32_t UNQUALIFIED_REFERENCE_WORK = 0xFFFFFFFEu;

class KVUTIL_INTERFACE Treference_work_api_base : public Tapi_base {
 public:
  // Parses the text as a verse range, adds it to section 43 and gives the range's key; the key
  // gets a record of one blank when it had none.
  virtual uint32_t api_add_verse_range(const char* text) = 0;
  // General-data item 0 (author) into the buffer; false when the work has none.
  virtual bool api_author(char* buffer, uint32_t size) = 0;
  virtual int32_t api_compare_keys(uint32_t section, uint32_t key1, uint32_t key2) = 0;
  virtual uint32_t api_data_size(uint32_t section, uint32_t key) = 0;
  // The same questions of the work's archive companion.
  virtual uint32_t api_dynamic_data_size(uint32_t section, uint32_t key) = 0;
  virtual bool api_delete_key(uint32_t section, uint32_t key) = 0;
  // The work's file name, at most size characters, the rest of the buffer filled with zeros.
  virtual void api_file_name(char* buffer, uint32_t size) = 0;
  virtual uint32_t api_first_key(uint32_t section) = 0;
  virtual bool api_get_publisher_view() = 0;
  // With a buffer: the group name cut to *size characters. Without: *size = its length.
  virtual void api_group_name(char* buffer, uint32_t* size) = 0;
  virtual bool api_has_data(uint32_t section, uint32_t key) = 0;
  virtual bool api_has_section(uint32_t section) = 0;
  virtual bool api_has_section_dynamic(uint32_t section) = 0;
  virtual uint32_t api_id() = 0;
  virtual uint32_t api_index_to_key(uint32_t section, uint32_t index, uint32_t base_key) = 0;
  virtual bool api_is_active() = 0;
  virtual uint32_t api_key_count(uint32_t section, uint32_t first, uint32_t last) = 0;
  virtual int32_t api_key_to_index(uint32_t section, uint32_t key, uint32_t base_key) = 0;
  virtual uint32_t api_last_key(uint32_t section) = 0;
  virtual uint32_t api_map_scale(uint32_t key) = 0;
  // The full name into the caller's buffer.
  virtual void api_name(char* buffer, uint32_t size) = 0;
  virtual uint32_t api_next_key(uint32_t section, uint32_t key) = 0;
  virtual uint32_t api_prior_key(uint32_t section, uint32_t key) = 0;
  // Copies at most size bytes of the record.
  virtual bool api_read(uint32_t section, uint32_t key, void* buffer, uint32_t size) = 0;
  virtual bool api_read_dynamic(uint32_t section, uint32_t key, void* buffer, uint32_t size) = 0;
  virtual bool api_read_only() = 0;
  virtual void api_render(uint32_t section, uint32_t key, Trender_interface_api* ri,
                          bool view_source) = 0;
  virtual void api_set_active(bool flag) = 0;
  virtual void api_set_author(const char* text) = 0;
  virtual void api_set_short_copyright(const char* text) = 0;
  virtual void api_set_full_name(const char* text) = 0;
  virtual void api_set_short_name(const char* text) = 0;
  virtual void api_set_publisher_view(bool flag) = 0;
  virtual bool api_set_read_only(bool flag) = 0;
  virtual bool api_set_symbol(const char* name, const char* definition) = 0;
  virtual bool api_short_copyright(char* buffer, uint32_t size) = 0;
  // The short name into the caller's buffer.
  virtual void api_short_name(char* buffer, uint32_t size) = 0;
  // The start-up text (item 24) into the buffer; the buffer is left alone when there is none.
  virtual void api_startup(char* buffer, uint32_t size) = 0;
  // A new string-table api object over the section's table (kept by the work); the caller
  // releases the api object.
  virtual Tstring_table_api_base* api_string_table(uint32_t section) = 0;
  virtual Tstring_table_api_base* api_string_table_dynamic(uint32_t section) = 0;
  virtual bool api_timeline_horizontal() = 0;
  virtual uint32_t api_verse_range_key(const char* text) = 0;
  virtual void api_verse_range_as_text(uint32_t key, char* buffer, uint32_t size) = 0;
  virtual bool api_write(uint32_t section, uint32_t key, const void* data, uint32_t size) = 0;
  virtual bool api_flush_string_tables() = 0;
  virtual void api_load_common_values() = 0;
  virtual bool api_read(uint32_t section, uint32_t key, Tblob_base* blob) = 0;
  // The section's string table itself, kept by the work.
  virtual Tstrtable_base* api_string_table_strtable(uint32_t section) = 0;
  virtual bool api_write(uint32_t section, uint32_t key, Tblob_base* blob) = 0;
  virtual const char* api_get_file_name() = 0;
  virtual const char* api_full_name() = 0;
  virtual bool api_has_presearch_data() = 0;
  virtual const char* api_short_name() = 0;
  virtual uint32_t api_next_physical_key(uint32_t section, uint32_t key) = 0;
  virtual uint32_t api_prior_physical_key(uint32_t section, uint32_t key) = 0;
  virtual uint32_t api_first_physical_key(uint32_t section) = 0;
  // The position of the empty text in the section's table; *text receives an empty text.
  virtual int32_t api_index(uint32_t section, const char** text) = 0;
  virtual uint32_t api_last_physical_key(uint32_t section) = 0;
  virtual bool api_key_is_in_range(uint32_t section, uint32_t key, uint32_t first,
                                   uint32_t last) = 0;
  virtual bool api_is_optimized() = 0;
  virtual bool api_is_qualified() = 0;
  virtual bool api_is_static() = 0;
  virtual bool api_is_valid() = 0;
  virtual void api_verse_range_index_list(uint32_t verse_key, Tnumeric_array_base* list) = 0;
  virtual void api_deoptimize(Tnumeric_array_base* codes) = 0;
  virtual void api_optimize(Tnumeric_array_base* codes) = 0;
  virtual void DestroySelf() = 0;
  virtual Tverse_range_array_base* api_verse_range_array() = 0;
  virtual uint32_t define_footnote_set(const char* name, uint32_t flags) = 0;
  virtual void link_footnote_to_set(uint32_t footnote, uint32_t set) = 0;
  virtual uint32_t add_verse_range(Tverse_range_base* range) = 0;

 protected:
  Treference_work_api_base() = default;
  Treference_work_api_base(const Treference_work_api_base&) = default;
  ~Treference_work_api_base() override = default;
};

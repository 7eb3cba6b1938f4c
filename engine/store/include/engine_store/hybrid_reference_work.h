#pragma once
// The hybrid reference work: a static work (.KSR) paired with a record database (.KXR, or the
// hybrid half of a registered database library). The static file keeps the text and the key
// structure; the database takes what can change: general data, general text, every string
// table and the verse-range lookup, copied once from the static file, and every record written
// later. General-data item 11 ("is hybrid") is 1 once that copy is made; a database without it
// is copied again at its next opening.
//
// Reads and sizes come from the database when it holds a record of the key (size not 0), else
// from the static file; key navigation follows the static file's keys only; the file name is the
// static file's. The verse ranges (general-data item 42 and the lookup of section 44) are the
// database's, so a hybrid work takes new verse-range notes there. Operations that a hybrid work
// does not offer raise Xinvalid_operation with their signature as the text.
#include <cstdint>

#include "engine_store/kavrel_rw_interface.h"
#include "engine_store/static_reference_work.h"

class TKVDBhybrid_reference_work : public Tkavrel_rw_interface {
 public:
  // The database object becomes the work's. When the static file cannot be read nothing is
  // copied and static_half().get_last_error() tells why; the caller then discards the work.
  TKVDBhybrid_reference_work(TKavrel_DB* db, const char* static_file, const char* dynamic_file,
                             bool batch);
  ~TKVDBhybrid_reference_work() override = default;

  int32_t compare_keys(uint32_t section, uint32_t k1, uint32_t k2) override;
  int32_t index(uint32_t section, const char* text) override;
  void load_common_values() override;
  bool read(uint32_t section, uint32_t key, Tblob_base* blob) override;
  bool read(uint32_t section, uint32_t key, void* buffer, uint32_t size) override;
  void verse_range_index_list(uint32_t verse_key, Tnumeric_array_base* list) override;
  uint32_t data_size(uint32_t section, uint32_t key) override;
  bool has_data(uint32_t section, uint32_t key) override;
  bool has_presearch_data() override { return false; }
  bool has_value(uint32_t section, uint32_t value) override;
  uint32_t value_count(uint32_t section, uint32_t value) override;
  uint32_t next_key(uint32_t section, uint32_t key) override;
  uint32_t prior_key(uint32_t section, uint32_t key) override;
  uint32_t first_key(uint32_t section) override;
  uint32_t index_to_key(uint32_t section, uint32_t index, uint32_t base_key) override;
  uint32_t key_count(uint32_t section, uint32_t first, uint32_t last) override;
  bool key_is_in_range(uint32_t section, uint32_t key, uint32_t first, uint32_t last) override;
  int32_t key_to_index(uint32_t section, uint32_t key, uint32_t base_key) override;
  Tverse_range_base* key_to_verse_range(uint32_t key) override;
  uint32_t last_key(uint32_t section) override;
  uint32_t verse_range_to_index(Tverse_range_base* range) override;
  void deoptimize(Tnumeric_array_base* codes) override;
  void optimize(Tnumeric_array_base* codes) override;
  void get_histogram(uint32_t section, Thistogram* histogram) override;
  void rebuild_histogram(uint32_t section) override;
  const char* file_name() override;
  void logical(Tgeneric_reference_list* list) override;

  Tstatic_reference_work& static_half() { return _static; }
  // Whether this opening copied the static sections.
  bool copied() const { return _copied; }

 private:
  // Sections 10 and 11, every string table and section 44, from the static file.
  void copy_static_sections();
  void copy_records(uint32_t section);

  Tstatic_reference_work _static;
  bool _copied = false;
};

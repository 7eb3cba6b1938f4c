#pragma once
// A small reference work held in memory, for tests that need a work without a file: records by
// (section, key) in a map, string-table sections as dynamic string tables. It can change (unlike
// the base work), but keeps no verse-range index of its own: tests write general-data item 31 and
// section 44 as they need them.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine_store/abstract_reference_work.h"

class Tmemory_reference_work : public Tabstract_reference_work {
 public:
  explicit Tmemory_reference_work(std::string file_name = "memory.kdr");
  ~Tmemory_reference_work() override;

  // Stores bytes as they are.
  void put(uint32_t section, uint32_t key, const std::string& bytes);
  // Stores a text with its terminating zero.
  void put_text(uint32_t section, uint32_t key, const std::string& text);
  // The stored bytes ("" when none).
  std::string get(uint32_t section, uint32_t key) const;
  // Number of write and delete calls that reached the work.
  uint32_t changes() const { return _changes; }
  void set_read_only_flag(bool flag) { _read_only = flag; }

  Tstrtable_base* string_table(uint32_t section) override;
  bool read(uint32_t section, uint32_t key, Tblob_base* blob) override;
  bool read(uint32_t section, uint32_t key, void* buffer, uint32_t size) override;
  bool write(uint32_t section, uint32_t key, Tblob_base* blob) override;
  bool write(uint32_t section, uint32_t key, const void* data, uint32_t size) override;
  bool delete_key(uint32_t section, uint32_t key) override;
  uint32_t data_size(uint32_t section, uint32_t key) override;
  bool has_value(uint32_t, uint32_t) override { return false; }
  bool read_only() override { return _read_only; }
  bool set_read_only(bool flag) override;
  uint32_t value_count(uint32_t, uint32_t) override { return 0; }
  uint32_t next_key(uint32_t section, uint32_t key) override;
  uint32_t next_physical_key(uint32_t section, uint32_t key) override;
  uint32_t prior_key(uint32_t section, uint32_t key) override;
  uint32_t prior_physical_key(uint32_t section, uint32_t key) override;
  uint32_t index_to_key(uint32_t section, uint32_t index, uint32_t base_key) override;
  uint32_t key_count(uint32_t section, uint32_t first, uint32_t last) override;
  int32_t key_to_index(uint32_t section, uint32_t key, uint32_t base_key) override;
  uint32_t last_key(uint32_t section) override;
  uint32_t last_physical_key(uint32_t section) override;
  void get_histogram(uint32_t, Thistogram*) override {}
  void logical(Tgeneric_reference_list*) override {}

 private:
  std::map<std::pair<uint32_t, uint32_t>, std::string> _records;
  bool _read_only = false;
  uint32_t _changes = 0;
};

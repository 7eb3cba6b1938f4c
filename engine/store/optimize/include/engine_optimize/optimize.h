#pragma once
// The optimize tool: rewrites a dynamic work into an optimized one. Every string table that can be
// sorted is sorted and every index into it (in keys and in the compiled text) renumbered to
// match; the 150 most frequent values of the text become the work's common values; every text
// record is stored again in common-value form; the work is marked optimized. The whole run
// happens in the constructor; messages and progress go to the caller's status display.
//
// Files: the new work is written beside the source (NAME.TMP, or NAME + "." + the default
// database code + "P") with its string tables flushed at each step. When it is complete and on
// the disk, the source is kept as NAME.OLD (a second name for the same file, or a copy where the
// file system has no second names) and the new work takes the source's name by one rename, so
// the source's name always holds a whole work, the old or the new one. A run that stops early
// leaves the source as it was and removes the new work.
//
// The general data that names keys of the text (items 44, footnotes: pairs of section and key;
// 51 and 52, targets and pages: triples of section, key and paragraph; 35, embedded content:
// ranges of first key and offset, last key and offset, and section) is stored with the keys
// renumbered as the keys it names were, once every key has its new number. The page names are a
// sorted table: page values in the text and the entries of item 52, which stand in the order of
// the names, move with their names; so do the picture types of item 37 with the bitmap names.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine_api/logger.h"
#include "engine_store/reference_work.h"

class optimize {
 public:
  optimize(const char* file, Tstatus_display* status);
  ~optimize();
  optimize(const optimize&) = delete;
  optimize& operator=(const optimize&) = delete;

  // Whether the optimized work took the source's name.
  bool succeeded() const { return _succeeded; }

 private:
  void initialize_data();
  void set_file_names(const std::string& name);
  bool install_reference_works();
  void store_locations();
  // The new number of a key as read from the source.
  uint32_t new_key_of(uint32_t section, uint32_t key) const;
  void copy_string_tables();
  void copy_binary_sections();
  void calculate_common_values();
  void copy_text_sections();
  void set_optimized_flag();
  bool rename_files();

  void read_physical(uint32_t section, uint32_t key);
  void write_physical(uint32_t section, uint32_t key);
  void read_logical(uint32_t section, uint32_t key);
  void write_logical(uint32_t section, uint32_t key);
  uint32_t update_key(uint32_t section, uint32_t key);
  uint32_t update_value(uint32_t range, uint32_t offset);
  uint32_t update_value(uint32_t code);
  void update_value(std::vector<uint32_t>& codes);
  // The entry of a renumbering table, or the position itself beyond the table.
  static uint32_t remapped(const std::vector<uint32_t>* table, uint32_t position);
  void rebuild_general_data();
  void write_item(uint32_t item, const std::string& bytes);

  std::string backup_file;
  std::vector<uint32_t> logical;
  Treference_work new_rw, old_rw;
  std::string physical;
  const std::vector<uint32_t>* range_remap[51] = {};
  const std::vector<uint32_t>* section_remap[SECTION_COUNT] = {};
  std::string source_file;
  Tstatus_display* status;
  std::vector<uint32_t> table_remap[SECTION_COUNT];
  std::string work_file;
  // Section 43's keys as read and their new numbers.
  std::map<uint32_t, uint32_t> verse_range_keys;
  bool _succeeded = false;
};

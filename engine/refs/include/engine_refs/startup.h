#pragma once
// The start-up of the engine's references from the persistent data manager: the Bible canon and
// its names (BibleInfo), the section tables and the Strong's numbers.
#include <cstdint>
#include <string>

#include "engine_refs/canon.h"
#include "kvutil/uec.h"

class Tpersistent_data_manager_base;
class Trangetbl_base;

// The Bible information's names and styles kept by the persistent data manager.
class Tpdm_bible_settings : public Tbible_settings {
 public:
  explicit Tpdm_bible_settings(Tpersistent_data_manager_base* pdm) : pdm_(pdm) {}
  std::string book_names(uint32_t book) override;
  void set_book_names(uint32_t book, const std::string& names) override;
  std::string category_names() override;
  void set_category_names(const std::string& names) override;
  uint32_t read_integer(bool application, uint32_t work, const char* name) override;
  void write_integer(bool application, uint32_t work, const char* name, uint32_t value) override;
  uint32_t default_verse_format() override;
  void begin_reads() override;
  void end_reads() override;

 private:
  Tpersistent_data_manager_base* pdm_;
};

// A range table of the manager (which reads its values in place in kavrel.dat, valid only while
// the manager keeps the file open) turned into one with its own copy of the values; the given
// table is released. Null when the table is missing, not valid or has another number than
// `count` of ranges.
Trangetbl_base* take_range_table(Trangetbl_base* table, uint32_t count);

// Fills BibleInfo from the manager's chapter count and its three range tables, checking the
// manager's last error before the first read and after each, once. Returns {65, 0} on success,
// the manager's error pair when a read fails ({65, 3} when a table is missing without an error
// of its own), and {-1, -1} when the data read is damaged (the engine error state tells what).
// The manager is kept as the engine's persistent data manager.
TUEC initialize_bible_info(Tpersistent_data_manager_base* pdm);

// Fills the section tables, BibleInfo (from the manager's chapter count and its three range
// tables, checking the manager's last error before the first read and after each) and the
// Strong's numbers, once. Returns {65, 0} on success, the manager's error pair when a read
// fails ({65, 3} when a table is missing without an error of its own), and {-1, -1} when the
// data read is damaged (the engine error state tells what).
// The manager is kept as the engine's persistent data manager for the parts that read it later.
TUEC initialize_references(Tpersistent_data_manager_base* pdm);

// The persistent data manager given to initialize_references; null before it.
Tpersistent_data_manager_base* references_pdm();

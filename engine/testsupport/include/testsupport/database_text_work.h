#pragma once
// A work of compiled text kept in a record database file (a .KDR, through the kvdb library loaded
// by its Windows name), laid out as a dynamic work keeps its records: string tables as records
// (section, 0) holding the table's strings, each after a NUL, and a final NUL; the common values
// as general-data item 1 and the verse-range array as item 30, both u32 little-endian each; text
// records as compiled text. It lets tests, benchmarks and the probe write works of compiled text
// without the work manager; the manager's own works are served by Tapi_text_work
// (engine_kvcomp/api_text_work.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbapi/kavrel_db.h"
#include "engine_kvcomp/comnconv.h"
#include "engine_kvcomp/text_work.h"
#include "engine_refs/verse_range.h"
#include "kvutil/hashtable.h"
#include "platform/loader.h"

class Tdatabase_text_work final : public Ttext_work {
 public:
  // A new, empty file (an existing one is replaced); null, with the reason in error, when the
  // library or the file fails.
  static std::unique_ptr<Tdatabase_text_work> create(const std::string& path, std::string& error);
  // An existing file; writable when asked.
  static std::unique_ptr<Tdatabase_text_work> open(const std::string& path, bool writable,
                                                   std::string& error);
  // Writes back what changed (string tables, verse ranges) and closes the file.
  ~Tdatabase_text_work() override;

  Tstrtable_base* string_table(Tsection_id section) override;
  bool read(Tsection_id section, uint32_t key, Tblob_base* blob) override;
  bool write(Tsection_id section, uint32_t key, Tblob_base* blob) override;
  void optimize(Tnumeric_array_base& codes) override { common_->optimize(&codes); }
  void deoptimize(Tnumeric_array_base& codes) override { common_->deoptimize(&codes); }
  Tverse_range_array_base* verse_range_array() override;
  // Topic names live in section 40; a topic's index is its place there.
  uint32_t define_topic(const char* name) override;

  // Stores the common values (general-data item 1) and converts with them from now on.
  bool set_common_values(const std::vector<uint32_t>& values);
  // Writes the changed string tables and the verse-range array.
  bool flush();
  // The keys of a section, in key order.
  std::vector<uint32_t> keys(Tsection_id section);
  bool write_bytes(Tsection_id section, uint32_t key, const void* data, uint32_t size);

 private:
  class Trecord;
  Tdatabase_text_work(platform::LibraryHandle library, TKavrel_DB* db);
  void load_common_values();

  platform::LibraryHandle library_;
  TKavrel_DB* db_;
  Idynamic_reference_string_table* tables_[SECTION_COUNT] = {};
  std::unique_ptr<Trecord> range_record_;
  std::unique_ptr<Tverse_range_array> ranges_;
  Tcommon_converter* common_ = nullptr;
};

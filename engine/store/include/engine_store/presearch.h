#pragma once
// The presearch index tool: builds the .KIX of one static work (layout in presearch_database.h).
// The whole build happens in the constructor; messages and progress go to the caller's status
// display.
//
// Per text section the tool reads every record as stored codes. Codes below 65536 (the cached
// codes) get a counter and a key list each in memory; every occurrence of a larger code becomes a
// (key, code) pair, and the pairs are sorted by code once before they are written.
//
// The index is written to a work file beside the .KSR ("NAME.KIX.TMP", made anew) and takes the
// name NAME.KIX by one rename once every record is written and the file has reached the disk, so
// a build that is killed or fails leaves the earlier index, or none, never a part of one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/logger.h"
#include "engine_store/presearch_database.h"
#include "engine_store/reference_work.h"
#include "platform/folder_lock.h"

class presearch {
 public:
  presearch(const char* file, Tstatus_display* status);
  // Closes every work of the reference-work manager.
  ~presearch();
  presearch(const presearch&) = delete;
  presearch& operator=(const presearch&) = delete;

  // Whether the index was written and renamed into place.
  bool succeeded() const { return _succeeded; }

  static constexpr uint32_t CACHED_COUNT = 0x10000;

 private:
  void set_file_names(const std::string& name);
  bool install_reference_work();
  void reset();
  void analyze_section(uint32_t section);
  void sort_values();
  bool write_common(uint32_t section);
  bool write_index(uint32_t section);
  // Writes one record; false (with the status error) when the index refused it.
  bool write_record(uint32_t section, uint32_t value, uint32_t count, std::vector<uint32_t>& list);
  bool rename_work_file();

  uint32_t cached_count = CACHED_COUNT;
  std::vector<uint32_t> cached_frequencies;
  std::vector<std::vector<uint32_t>> cached_keys;
  Tpresearch_database* database = nullptr;
  std::vector<uint32_t> keys;
  std::string output_file;
  Treference_work rw;
  std::string source_file;
  Tstatus_display* status;
  std::vector<uint32_t> values;
  std::string work_file;
  // The build is a writer in the index's folder for its whole life, so that no engine start
  // there removes its work file as a killed build's piece.
  platform::FolderWriter piece_writer;
  bool _succeeded = false;
};

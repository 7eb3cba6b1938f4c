#pragma once
// The presearch index of a static work (.KIX beside its .KSR): for every text section and every
// stored code that occurs in the section's compiled text, how often the code occurs and in which
// keys. A search reads only the keys the index names instead of scanning the section.
//
// File layout: a sparse blob array (dTools/spblbarr.h) with row = section id (0 to 88) and
// column = the stored code (its 32 bits). Record (section s, code v), present only when v occurs
// in section s:
//   0   4     count: occurrences of v in the records of s, unsigned 32-bit little-endian
//   4   rest  the ascending keys of s whose record holds v, each once, in difference form (the
//             first key, then each key minus the one before it), as variable-length codes
//             (kvutil/src/core/varint.h) to the end of the record
// A record of exactly 4 bytes carries a count without keys. Section 10 holds no text; its records
// are the index's own:
//   (10, 55)       one byte, the build marker: 1 while a build writes the file, 0 once it finished
//   (10, 56)       the check record: the work the index was built from and the CRC of each table
//                    0   8   size of the work's .KSR
//                    8   4   the CRC of its check record (Tstatic_work_identity)
//                    12  4   n: the number of indexed sections
//                    16  8n  for each, ascending: section id, CRC-32C of its checksum table
//                    16+8n 4 CRC-32C of bytes 0 to 15+8n
//   (10, 256 + s)  the checksum table of section s: for every record (s, v), ascending by v, the
//                  code v and the CRC-32C (checksum.h) of the record's bytes (4 + 4 bytes)
// Example: code 7 three times in key 2 and once in keys 5 and 9 of section 1 is record (1, 7) =
// 05 00 00 00 02 03 04. See doc/formats/kix.md.
//
// The index is outside input. Opening for reading checks the blob array's header and index
// (dTools::db_open_for_lookups; the index's scan is skipped for a file that the reference-work
// cache knows as scanned sound, unchanged since), the build marker (one byte, 0), the check record (its CRC; beside
// the marker and the tables it lists, section 10 holds nothing) and, when the caller names its
// work, that the index was built from that work (else PRESEARCH_OTHER_WORK); an index that fails
// is not available. A section's checksum table is read and checked against its CRC when the
// section is first asked for. Each record is checked when it is read: against its CRC in the
// table (a code that the table lists must have its record, and a code it does not list has
// none), by the array (within the file, its footer naming its row and column) and here (size,
// codes whole and in shortest form, keys strictly ascending without overflow, no more keys than
// the count). A record or table that fails makes the index unavailable from then on (last_error
// PRESEARCH_DAMAGED), and the work's search reads its records without it. A build writes a new file (an existing one of that name, with its journal,
// is removed first, so no record of an earlier build survives); the presearch tool then renames
// the finished file over the old index.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine_store/record_values.h"
#include "engine_store/static_work_checks.h"
#include "kvutil/numarray.h"
#include "kvutil/uec.h"

namespace dTools {
class index_scan_memory;
class sparse_blob_array_base;
}

constexpr uint32_t PRESEARCH_FACILITY = 30;
// last_error codes: an index whose build did not finish; an index that does not hold together.
constexpr uint32_t PRESEARCH_UNFINISHED = 1;
constexpr uint32_t PRESEARCH_DAMAGED = 13;
// An index built from another work, or from this work before it was rebuilt.
constexpr uint32_t PRESEARCH_OTHER_WORK = 14;
constexpr uint32_t PRESEARCH_MARKER_SECTION = 10;
constexpr uint32_t PRESEARCH_MARKER_KEY = 55;
constexpr uint32_t PRESEARCH_CHECK_KEY = 56;
constexpr uint32_t PRESEARCH_TABLE_KEY = 256;  // + the section id
constexpr uint32_t PRESEARCH_NO_INDEX = 0xFFFFFFFFu;

class Tpresearch_database {
 public:
  // No index: every lookup answers as for a work without one.
  Tpresearch_database();
  // Opens the index file: for reading (new_file false), or as a new file for a build. A reader
  // that names its work refuses an index built from another one; one that gives a memory of index
  // scans skips the scan of the array's index for a file the memory knows as scanned sound, as it
  // stands (dTools::db_open_for_lookups).
  Tpresearch_database(const char* file, bool new_file, const Tstatic_work_identity* work = nullptr,
                      dTools::index_scan_memory* scans = nullptr);
  // Finishes a build (marker 0) and closes the index.
  ~Tpresearch_database();
  Tpresearch_database(const Tpresearch_database&) = delete;
  Tpresearch_database& operator=(const Tpresearch_database&) = delete;

  bool is_available() const { return db_id != nullptr; }
  // The record's count; 0 without a record; PRESEARCH_NO_INDEX when no index is open (or the
  // record read was found damaged, which closes it).
  uint32_t count(uint32_t section, uint32_t value);
  // The record exists / holds a key list (each read and checked).
  bool has_count(uint32_t section, uint32_t value);
  bool has_presearch(uint32_t section, uint32_t value);
  // The count and the whole key list (ascending); false without a record or index.
  bool get_presearch(uint32_t section, uint32_t value, uint32_t& count, Tnumeric_array_base* list);
  // The keys k of the list with first <= k <= last, ascending; false when none remain.
  bool get_presearch(uint32_t section, uint32_t value, Tnumeric_array_base* list, uint32_t first,
                     uint32_t last);
  // Writes the record (count 0 removes it); the list is left in difference form. Returns the
  // array's error pair, so that a failed write is seen.
  TUEC set_presearch(uint32_t section, uint32_t value, uint32_t count, Tnumeric_array_base* list);
  // The work a build indexes, written into the check record when the build closes.
  void set_work_identity(const Tstatic_work_identity& work) { work_identity = work; }
  void set_has_errors(bool flag);
  bool has_errors();
  TUEC set_error(uint32_t code);
  TUEC get_last_error() const { return last_error; }

  // What the destructor does, with its outcome: a build leaves its write level, writes the marker
  // 0 and closes the file (which writes it through to the disk). {30, 0} when all went well.
  TUEC close();

 private:
  // Reads the record's count and keys, checked; false (last_error set for a damaged record) when
  // there is none or it does not hold together.
  bool read_record(uint32_t section, uint32_t value, uint32_t& count, Tnumeric_array_base* list);
  // The build marker is 0; the check record is sound, and it, the marker and the tables it lists
  // are all that section 10 holds. The work named in the record, in identity.
  bool check_marker_section(Tstatic_work_identity& identity);
  // The CRC of record (section, value) from the section's checksum table, loaded and checked at
  // the first use; false when the table lists no such record (listed false) or is damaged
  // (the index is then closed).
  bool record_crc(uint32_t section, uint32_t value, bool& listed, uint32_t& crc);
  // Writes the checksum tables and the check record of a build (errors stay in the array).
  void write_checks();
  void close_unavailable(uint32_t code);

  dTools::sparse_blob_array_base* db_id = nullptr;
  bool new_file = false;
  TUEC last_error{PRESEARCH_FACILITY, 0};
  Tstatic_work_identity work_identity;
  // Reading: the CRC of each section's table from the check record, and the tables whose CRC
  // and order have been checked.
  std::map<uint32_t, uint32_t> table_crcs;
  std::set<uint32_t> checked_tables;
  // Building: the CRC of every record written, by section and code.
  std::map<uint32_t, std::map<uint32_t, uint32_t>> written;
};

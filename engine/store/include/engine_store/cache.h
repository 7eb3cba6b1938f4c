#pragma once
// The reference-work cache: what the engine derives from each static work file and would otherwise
// compute at every start (the global topic ids of its topic names, its section list, the key lists
// of its topic sections), kept in "cache.dat" in the first search directory, a database of the
// Kvx library. It also owns the engine's topic-name database (libatd), filled with the seeded
// topics and every cached work's topic names, whose names it writes back at the end; the library
// is loaded when topics are first needed. The topic names cache.dat holds are checked at the
// first use without it (a damaged list makes the cache anew then, through the library).
//
// An entry is keyed by the file's canonical path (so two files of one base name in two folders
// keep separate entries) and remembered with the file's size and last-write time; when these
// change the entry is computed again.
//
// cache.dat records, (section, key); numbers are u32 little-endian, "codes" a run of
// variable-length codes:
//   (0, 0)  the entry-name table's text as a hashed table's get_sorted gives it, zero-terminated
//   (0, 1)  that table's index: codes
//   (0, 2)  topic names: each as byte 0x01 + name, then a zero byte
//   (0, 4)  the last seeded topic id (0xFFFFFFFF when no topic is seeded)
//   (0, 5)  file sizes, (0, 6) high and (0, 7) low halves of last-write times, one u32 per entry
//   (0, 8)  clean marker: 0 while unsaved changes are pending, 0xFFFFFFFF after a clean close
//   (0, 9)  format version: 100 written, 100 to 199 accepted
//   (id + 1, 8)       item 8 of entry id's work (global topic ids): codes
//   (id + 1, 21)      item 21, the ids of the sections the work has: codes
//   (id + 1, 25..28)  keys of sections 37, 38, 39 and 41, then 0xFFFFFFFF: codes
//   (id + 1, 0x10000) what the manager registered the work by (Twork_registration), kept once the
//                     work was opened and registered whole (work_registration.cpp):
//                       u32 size, u32 high and u32 low half of the last-write time the record is for
//                       u8  1 when item 33 holds 3 bytes, then those 3 bytes (zeros when not)
//                       u32 count of the topic names (section 40)
//                       full name, zero byte; short name, zero byte (items 7 and 22 as stored)
//                       u32 n, n text-type names (section 33) each with a zero byte
//                       u32 n, n paragraph-type names (section 25) each with a zero byte
//   (id + 1, 0x10001) the work's search index as a scan of its index last found it sound
//                     (index_scan_record.cpp): the index file's identity then, 48 bytes:
//                       u64 device, u64 inode, u64 size,
//                       u64 last-write time's seconds (two's complement), u32 its nanoseconds,
//                       u64 last-change time's seconds (two's complement), u32 its nanoseconds
//                     The index is opened without the scan while its file has exactly this
//                     identity; a record of another length or with nanoseconds past 999,999,999
//                     is not used. A file changed less than two seconds before its scan is not
//                     remembered (dTools::index_scan_memory).
// A cache.dat with the marker 0 (left by a killed process), another version, or damaged entry
// tables is made anew. cache.dat belongs to one process at a time: while another engine has it
// open (which a process with a live writer's marker 0 always does), it is neither read nor made
// anew, and the cache keeps its records in memory for this run instead.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "atd/topic_database.h"
#include "dbapi/kavrel_db.h"
#include "engine_api/tapi.h"
#include "kvutil/hashtable.h"
#include "platform/export.h"
#include "platform/loader.h"
#include "rwapi/manager_api.h"

class Tabstract_reference_work_base;
struct stat;
namespace dTools {
struct file_identity;
}

// What the manager registers a static work by, read from the work when it is opened; the cache
// keeps it for the file as it stands, so that a later start can list the work unopened.
struct Twork_registration {
  std::string full_name;   // item 7 as stored
  std::string short_name;  // item 22 as stored
  bool has_required = false;
  uint8_t required[3] = {};  // item 33, when it holds 3 bytes
  uint32_t topic_names = 0;
  std::vector<std::string> text_types;       // section 33
  std::vector<std::string> paragraph_types;  // section 25
};

// Facility of the cache's last error.
constexpr uint32_t CACHE_FACILITY = 57;
// The cache's format version and the versions it accepts.
constexpr uint32_t CACHE_VERSION = 100;
// The initial size of a new cache.dat.
constexpr int32_t CACHE_FILE_SIZE = 704727;
// Log kind of a library or cache.dat that cannot be loaded or opened.
constexpr uint32_t LOG_CACHE_FAILURE = 5;

class Tcache : public Tcache_base {
 public:
  Tcache();
  ~Tcache() override;
  Tcache(const Tcache&) = delete;
  Tcache& operator=(const Tcache&) = delete;

  void DestroySelf() override { delete this; }
  void get_topic_info(TTopic_Database*& database, uint32_t& last_seeded) override;
  bool is_valid(uint32_t id) override;
  bool read(uint32_t id, uint32_t section, uint32_t key, Tblob_base* blob) override;
  bool read(uint32_t id, uint32_t section, uint32_t key, void* buffer, uint32_t size) override;
  uint32_t size(uint32_t id, uint32_t section, uint32_t key) override;
  virtual uint32_t get_version() const { return version; }

  // The cache id of the file, computing the entry from the work when it is new or changed.
  uint32_t id(const char* file_name, Tabstract_reference_work_base* work);
  TUEC copy_general_data();
  // The registration kept for the file, when its entry and the record are for the file as it
  // stands now (same size and last-write time); false otherwise, and for a record that does
  // not hold together.
  bool registration(const char* file_name, Twork_registration& out);
  // The same for a file whose canonical name and stamp (cache_file_stamp) the caller has.
  bool registration(const std::string& canonical_name, const uint32_t stamp[3],
                    Twork_registration& out);
  // The canonical name and stamp (cache_file_stamp) of a file as named, its folder's canonical
  // form resolved once and reused while the folder names the same folder; false when the file is
  // a link or cannot be found (canonical_file_name then resolves it whole).
  bool folder_stamp(const std::string& file, std::string& canonical, uint32_t stamp[3]);
  // Keeps the registration of the work that entry id was computed from (unless the same record
  // is there already).
  void keep_registration(uint32_t id, const Twork_registration& registration);
  // Whether entry id keeps that a scan found the index of the work's search index sound when
  // its file had exactly this identity.
  bool index_scan_known(uint32_t id, const dTools::file_identity& file);
  // Keeps that a scan found the work's search index sound, its file having this identity.
  void keep_index_scan(uint32_t id, const dTools::file_identity& file);
  TUEC get_last_error() const { return last_error; }
  // Where cache.dat is ("" before the first use).
  const std::string& path() const { return _path; }

 private:
  void _open();
  bool open_database(bool rebuild);
  void load_entries();
  // Loads the topic-name library and fills its database (seed_topics), once. `names`, when
  // given, is the stored topic-name record as just read.
  void open_topics(const std::string* names = nullptr);
  static bool holds_a_topic_name(const std::string& names);
  void seed_topics(const std::string* names);
  // Starts the cache anew: a new topic-name database, no entries, a new cache.dat.
  void restart_topics();
  void write_record(int32_t section, int32_t key, const void* data, uint32_t size);
  void write_record(int32_t section, int32_t key, const std::string& bytes);
  bool read_record(int32_t section, int32_t key, std::string& out);
  void mark_dirty();
  void save();
  void create_section_list(uint32_t i, Tabstract_reference_work_base* work);
  void update_global_ids(uint32_t i, Tabstract_reference_work_base* work);
  void create_topic_info(uint32_t i, Tabstract_reference_work_base* work);

  TKavrel_DB* db_id = nullptr;
  // The records of a run without cache.dat (another process has it, or it cannot be made).
  std::map<std::pair<int32_t, int32_t>, std::string> in_memory;
  bool dirty = false;
  Ihashed_string_table* file_names = nullptr;
  std::vector<uint32_t> file_sizes;
  std::vector<uint32_t> file_times_high;
  std::vector<uint32_t> file_times_low;
  uint32_t last_seeded = 0xFFFFFFFFu;
  bool opened = false;
  bool topics_opened = false;
  uint32_t Serial_Number = 0;
  TTopic_Database* DB = nullptr;
  TUEC last_error{CACHE_FACILITY, 0};
  uint32_t version = CACHE_VERSION;
  TOpen_DB Open_DB = nullptr;
  TCreate_DB Create_DB = nullptr;
  platform::LibraryHandle kvx = nullptr;
  platform::LibraryHandle atd = nullptr;
  std::string _path;
  // A folder as files name it: where it is and its canonical form, and the device and inode of
  // that canonical folder, which tell whether the name still leads there.
  struct Tcanonical_folder {
    std::string native;
    std::string canonical;
    uint64_t device = 0;
    uint64_t inode = 0;
  };
  std::map<std::string, Tcanonical_folder> canonical_folders;
  static uint32_t Next_Serial_Number;
};

// A new cache (nothing is opened before its first use); null when the engine raised an error.
VELDARO_EXPORT Tcache_base* _create_cache();

// A file's stamp as cache entries keep it: its size and the high and low halves of its
// last-write time in the ticks of std::filesystem's file clock.
void cache_file_stamp(const struct stat& status, uint32_t stamp[3]);

// The canonical form of a file name: the native absolute path with its links and dots resolved,
// as far as the file exists.
std::string canonical_file_name(const std::string& file_name);

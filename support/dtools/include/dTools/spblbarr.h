#pragma once
// The sparse blob array: a file of variable-length records addressed by (row, column), two
// signed 32-bit integers, with a sorted index at the front of the file.
//
// File layout (all integers 32-bit little-endian, offsets from the start of the file):
//   0   count             number of records and of index entries
//   4   index_allocation  bytes reserved for the index (at least 12 x count)
//   8   index             count entries (row, column, position), sorted by (row, column)
//       data area         from 8 + index_allocation to the end: records laid end to end
// A record: total_size (header, data, free space and footer), bytes_used, the data, free space,
// and a footer holding the record's row and column. The footer of each record sits right in front
// of the next record's header, so the records can be walked in both directions.
//
// Two implementations share the format: sparse_blob_array reads and writes a mapped view of the
// file; file_sparse_blob_array (file_spblbarr.h) reads the file with positioned reads when it
// cannot be mapped.
//
// Opening checks the whole file (an array opened for lookups only: see open_check): the records must tile the data area up to the end of the file,
// each within the file and its data within its record, and the index must list exactly these
// records, sorted, each at its position under the row and column of its footer. A file that does
// not hold together is not used (its error pair is {30, 13}) and is left as it is.
//
// Changes are kept safe by the array's change journal (src/journal.h): each change keeps what it
// overwrites before it stores anything, so a writer that dies leaves every change that returned
// and undoes the one in progress; leaving the outermost write level cuts the file to its
// contents and writes it through to the disk, which ends the series of changes, so a machine
// that stops finds the state of the last series that ended. Opening first puts right a file
// whose journal tells of an unfinished series.
#include <cstdint>
#include <memory>
#include <ostream>

#include "dTools/fileblob.h"
#include "dTools/interfaces.h"
#include "kvutil/uec.h"

namespace dTools {

class change_journal;

class sparse_blob_array_base {
 public:
  virtual ~sparse_blob_array_base() = default;

  // Records in row r.
  virtual uint32_t count(int32_t r);
  // Records of row r whose column lies in c1..c2.
  virtual uint32_t count(int32_t r, int32_t c1, int32_t c2);
  // Enters or leaves one level of write mode; calls must be balanced.
  virtual void enable_write(bool on) = 0;
  // n = 0: true when (r, c) exists. n > 0: the n-th column of row r after c.
  virtual bool find_next(int32_t& column, int32_t r, int32_t c, uint32_t n);
  // The n-th column of row r before c.
  virtual bool find_previous(int32_t& column, int32_t r, int32_t c, uint32_t n);
  virtual bool get_first(int32_t& column, int32_t r);
  virtual bool get_last(int32_t& column, int32_t r);
  virtual bool has_data();
  virtual bool has_element(int32_t r, int32_t c);
  virtual bool has_row(int32_t r);
  virtual bool is_empty();
  // A dump for debugging: the table to standard output, record contents to the stream.
  virtual void print_contents(std::ostream& stream) = 0;
  // Sets the view to the record's bytes; false (view unchanged) when the record is missing.
  virtual bool read(blob_interface& view, int32_t r, int32_t c) = 0;
  virtual void remove(int32_t r, int32_t c) = 0;
  // Makes the record hold size bytes and returns a view of them; size 0 removes the record.
  virtual blob_interface resize(int32_t r, int32_t c, uint32_t size) = 0;
  virtual void set_allocation(uint32_t n) = 0;
  // Stores the view's bytes as the record (r, c); an empty view removes it.
  virtual void write(int32_t r, int32_t c, const blob_interface& view) = 0;
  virtual TUEC get_last_error() { return _last_error; }
  // Sets the error pair that get_last_error reports (the procedural face reports a refused
  // argument this way).
  void set_last_error(TUEC error) { _last_error = error; }

  static constexpr uint32_t file_header_size = 8;
  static constexpr uint32_t index_element_size = 12;
  static constexpr uint32_t record_header_size = 8;
  static constexpr uint32_t record_footer_size = 8;
  static constexpr uint32_t record_overhead = 16;
  static constexpr uint32_t index_base = 8;

 protected:
  // Puts right the file of that name when its journal tells of an unfinished series of changes
  // (recovery_error says whether that failed), before the derived class opens it.
  explicit sparse_blob_array_base(const char* name);

  // The index as a table of (row, column, position) rows.
  virtual const int_array_interface_base& index_table() const = 0;

  int32_t entry_row(uint32_t n) const { return index_table().element(n, 0); }
  int32_t entry_column(uint32_t n) const { return index_table().element(n, 1); }
  uint32_t entry_position(uint32_t n) const { return static_cast<uint32_t>(index_table().element(n, 2)); }
  uint32_t entries() const { return index_table().rows(); }

  // n: the entry of (r, c), or its insertion point.
  bool get_physical(uint32_t& n, int32_t r, int32_t c) const;
  bool get_physical_first(uint32_t& n, int32_t r) const;
  bool get_physical_last(uint32_t& n, int32_t r) const;

  TUEC _last_error{0, 0};
  TUEC _recovery_error{0, 0};
};

// How much opening checks: the whole file (every record and the index, as above), or, for a
// reader that only looks records up, the header and the index (sorted, each entry inside the data
// area; layout::scan_index); each record is then checked when it is read (its size within the
// file, its data within the record, its footer naming the entry's row and column), before any of
// its bytes is used. A writeable array always checks the whole file.
enum class open_check { whole_file, index_only };

// A file's identity and times as the system gives them for an open descriptor: its device and
// inode, its size, and its last-write and last-change times to the nanosecond. A file that keeps
// all of them has not been written, resized or put in place of another since: every write moves
// its change time, which no program can set back (a program can set the last-write time back).
struct file_identity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t written_seconds = 0;
  uint32_t written_nanoseconds = 0;
  int64_t changed_seconds = 0;
  uint32_t changed_nanoseconds = 0;
  bool operator==(const file_identity&) const = default;
};

// The identity of the file open on the descriptor; false when the system cannot give it.
bool identity_of(int fd, file_identity& out);

// What a reader remembers of earlier index scans (open_check::index_only): a file whose index a
// scan found sound, with its identity then, is opened again without the scan while its identity
// is the same; the header is still checked, and every record as it is read.
class index_scan_memory {
 public:
  virtual ~index_scan_memory() = default;
  // Whether a scan found the index of the file of this identity sound.
  virtual bool known_sound(const file_identity& file) = 0;
  // A scan found the index of the file of this identity sound. Only told of a file whose last
  // change lies at least SETTLED_SECONDS back, so that a later change, which a file system that
  // keeps coarse times may stamp with the same time, cannot pass for the file that was scanned.
  virtual void remember_sound(const file_identity& file) = 0;
};
// The coarsest grain of the times a Linux file system keeps (FAT's two seconds).
constexpr int64_t SETTLED_SECONDS = 2;

class sparse_blob_array : public sparse_blob_array_base {
 public:
  // Opens the file (dTools_error "CreateFile" when it cannot be opened). A writeable empty file
  // becomes an empty array.
  // A reader's open_check::index_only asks the memory, when there is one, whether the index of the
  // file as it stands was scanned sound before, and tells it of a scan that finds it sound.
  sparse_blob_array(const char* name, bool writeable, uint32_t allocation,
                    open_check check = open_check::whole_file, index_scan_memory* memory = nullptr);
  // Leaves any write level still held (which flushes the file), cuts the file to its contents
  // and closes it.
  ~sparse_blob_array() override;

  using sparse_blob_array_base::count;
  // Leaving the outermost level ends the series of changes: the file is cut to its contents and
  // written through to the disk (a failure is reported by get_last_error).
  void enable_write(bool on) override;
  void print_contents(std::ostream& stream) override;
  bool read(blob_interface& view, int32_t r, int32_t c) override;
  void remove(int32_t r, int32_t c) override;
  // The view is valid while the caller holds a write level; without one the record is still
  // resized but no view is returned. What the caller then writes through the view is its own
  // writing: the journal keeps the record's earlier bytes for a restart, but a writer that dies
  // while it writes them leaves the record as far as it got.
  blob_interface resize(int32_t r, int32_t c, uint32_t size) override;
  void set_allocation(uint32_t n) override { _data.allocation(n); }
  void write(int32_t r, int32_t c, const blob_interface& view) override;

  // The two header words, and the logical length of the file.
  uint32_t count() const;
  uint32_t index_allocation() const;
  uint32_t file_length() const { return _data.size(); }

 protected:
  const int_array_interface_base& index_table() const override { return _index; }

 private:
  struct record {
    uint32_t position, total_size, bytes_used;
  };
  class write_level;

  uint8_t* view() const { return _data.base(); }
  uint32_t rd(uint32_t offset) const;
  uint32_t data_start() const { return file_header_size + index_allocation(); }
  uint32_t index_free_size() const { return index_allocation() - index_element_size * count(); }
  // Re-lays the index over the current view.
  void reset();
  bool validate_on_open(open_check check, bool writeable, index_scan_memory* memory);
  void fail(TUEC error);
  void fail_invalid() { fail(TUEC{DTOOLS_FACILITY, DTOOLS_INVALID_DATA}); }
  void unusable(TUEC error);

  // A change: begins it (and the journal's series when none is open); false when it cannot.
  bool begin_change();
  // Ends it: marks its end in the journal, or, when it failed, undoes everything it stored.
  void end_change(bool ok);
  // Cuts the file to its contents; false (error set) when it could not.
  bool cut_to_contents();
  // Ends the series of changes when the outermost write level is left.
  void end_series();
  // Ends the series inside a write level, when its journal has grown large: the file is cut to
  // its contents and written through, and the next change begins a new series.
  void checkpoint();
  // Stores of a change. Each first keeps in the journal the bytes it overwrites (those in front
  // of the change's starting length); false when they could not be kept (nothing is stored).
  // Bytes that undoing makes anew (remade: the index and the count) only have their pages of the
  // series' starting state kept; undoing makes the index anew only where it lay when the change
  // began, so index bytes past that (where the change gave the index a record's space) are kept
  // like any other.
  bool keep(uint32_t offset, uint32_t n, bool remade = false);
  bool put(uint32_t offset, uint32_t value);
  bool put_index(uint32_t offset, uint32_t value);
  bool put_bytes(uint32_t offset, const uint8_t* bytes, uint32_t n);
  bool index_insert(uint32_t n, int32_t r, int32_t c, uint32_t position);
  bool index_remove(uint32_t n);

  // The record of entry n, checked against the file; false when it does not fit (get_record
  // then sets the error, record_at only answers).
  bool get_record(uint32_t n, record& rec);
  bool record_at(uint32_t n, record& rec) const;
  bool first_physical(uint32_t& n);
  // Entry and record of the record physically in front of / behind the one at pos.
  bool previous(uint32_t pos, uint32_t& n, record& rec);
  bool next(uint32_t pos, uint32_t& n);
  // Makes the file n bytes longer; the old length (where the new bytes begin) or 0.
  uint32_t grow(uint32_t n);
  // Appends a record whose data comes from data, or from offset copy_from of the file (0: none);
  // its position or 0.
  uint32_t append_record(int32_t r, int32_t c, const uint8_t* data, uint32_t size, uint32_t copy_from);
  bool move_to_end(uint32_t n);
  bool expand_index();
  // Gives (r, c) room for size bytes (filled from data when given); the record's position or 0.
  uint32_t place(int32_t r, int32_t c, uint32_t size, const uint8_t* data);
  // The record (r, c) exists and holds exactly these bytes.
  bool holds(int32_t r, int32_t c, const uint8_t* data, uint32_t size);

  file_blob _data;
  int_array_interface _index;
  std::unique_ptr<change_journal> _journal;
  // Why the array could not be used, when it cannot.
  TUEC _open_error{0, 1};
  bool _usable = false;
  // The length of the contents when the change in progress began.
  uint32_t _change_length = 0;
  // The index allocation when the change in progress began.
  uint32_t _change_allocation = 0;
};

// Removes the change journal left beside the file of that name, for a file that is being made
// anew: nothing of the old file's changes may be applied to it.
void discard_journal(const char* name);

}  // namespace dTools

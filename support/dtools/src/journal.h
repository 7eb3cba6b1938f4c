#pragma once
// The change journal of a sparse blob array: what a series of changes overwrites is kept beside
// the array before it is overwritten, so that a writer that dies, or a machine that stops, never
// leaves a file that is half one state and half another.
//
// A series of changes runs from the first change after the array's outermost write level was
// entered to the moment that level is left and the array file has reached the disk. Inside a
// series each change (one write, resize or removal) keeps, before it stores anything, the bytes
// of the records and of the header's index_allocation that it is about to overwrite, and marks
// its own end. Bytes past the array's contents at the start of a change are not kept: undoing
// the change cuts them off. The index and the count are not kept byte for byte (an insertion
// moves the whole tail of the index): the records name themselves, so the index is made anew
// from them once the records are back, inside the index allocation the change began with. Where
// a change gives the index more room (the record in front of the data moves to the end and the
// index takes its space), the index bytes written over that record's old place are kept like any
// other bytes, since undoing the change gives the place back to the record.
//
// On opening, a journal that tells of an unfinished series is used in one of two ways:
// - written during the running start of the machine (same boot identifier): its writer died,
//   but every byte it stored is in the system's cache; only the change in progress is undone
//   and the index made anew from the records, so every change that had returned to its caller
//   stays;
// - written before a restart of the machine: the array's pages may have reached the disk in any
//   order and any subset; every change of the series is undone and the file is cut back to the
//   length it had when the series began, the state the last finished series left on the disk.
//   Bytes of that state are kept (and the journal flushed) before the array first overwrites
//   them, so this state can always be restored. They are kept 256 KB at a time (the whole file
//   when it is small), so that a series flushes the journal about once per such piece it changes.
//
// The journal file stays while its array is open (a new series writes over the old one, whose
// entries no longer check) and is removed when the array is closed. It is written through a
// shared mapping, which puts each entry in the system's cache without a call per entry, and
// grows in steps of 256 KB; the zeros past the last entry do not check as an entry.
//
// File "<array file>-journal", little-endian:
//   header, 96 bytes at offset 0:
//     0   8  magic "dTjrnl01"
//     8   4  nonce: drawn for each series; the check word of every entry includes it, so that
//            entries of earlier series left in the file never count
//     12  4  the array's length when the series began
//     16  40 the boot identifier of the machine's running start, zero-padded
//     56  8  device number of the array file
//     64  8  file number of the array file: a journal found beside another file of the same
//            name (one made anew) is not used
//     72  20 reserved, 0
//     92  4  CRC-32 of bytes 0 to 91; a header of zeros (or any other header that does not
//            check) means that no series is open
//   entries from offset 96, one after the other, until the first that does not check:
//     0   4  kind: 1 the image of bytes about to be overwritten, 2 the end of a change
//     4   4  image: offset of the bytes in the array; end: the array's length after the change
//     8   4  n: the number of bytes that follow (0 for an end)
//     12  n  the bytes the array held at the offset
//     12+n 4 CRC-32 of the nonce (4 bytes) followed by bytes 0 to 12+n of the entry
#include <cstdint>
#include <string>
#include <vector>

#include "kvutil/uec.h"
#include "platform/files.h"
#include "platform/mapping.h"

namespace dTools {

class change_journal {
 public:
  // The journal of the array file at the native path.
  explicit change_journal(std::string array_path);
  // Removes the journal file unless a series is still open (that one is left for recovery).
  ~change_journal();
  change_journal(const change_journal&) = delete;
  change_journal& operator=(const change_journal&) = delete;

  static std::string path_for(const std::string& array_path) { return array_path + "-journal"; }

  // Puts the array file right when a journal beside it tells of an unfinished series (see
  // above), flushes it and removes the journal. {0, 0} when there was nothing to do or the file
  // was put right; otherwise the error of the step that failed (the file is then left alone).
  // A journal beside an array that another handle has open is a live one and is left alone.
  static TUEC recover(const std::string& array_path);
  // Removes a journal beside a path whose file is being made anew.
  static void discard(const std::string& array_path);

  bool in_series() const { return _in_series; }
  // The array's length when the series began.
  uint32_t start_length() const { return _start_length; }
  // Starts a series for an array whose contents end at `length` (view: its bytes); the header
  // reaches the disk before anything of the array is changed. False (see last_error) when it
  // cannot be written.
  bool begin_series(const uint8_t* view, uint32_t length);
  // Keeps the n bytes at the offset of the array, read from its view, before a change overwrites
  // them. When they lie in pages of the series' starting state that were not kept before, those
  // whole pages are kept and reach the disk before this returns, since a changed page of the
  // array may be written out at any moment. The view must hold the starting length.
  bool keep(const uint8_t* view, uint32_t offset, uint32_t n);
  // Only the pages of the starting state under the n bytes at the offset, as keep does for
  // them: for bytes that undoing a change makes anew (the index and the count).
  bool protect(const uint8_t* view, uint32_t offset, uint32_t n);
  // Marks the end of one change; the array's contents now end at `length`.
  bool end_change(uint32_t length);
  // Undoes the change in progress in memory: calls restore(offset, bytes, n) for each kept image,
  // the latest first (the caller then cuts the contents back and makes the index anew), then
  // marks the change ended at `length` (its length when it began).
  template <class Restore>
  void undo_change(uint32_t length, Restore restore) {
    std::vector<image> images = images_of_change();
    for (auto it = images.rbegin(); it != images.rend(); ++it) restore(it->offset, it->bytes.data(), it->bytes.size());
    end_change(length);
  }
  // Ends the series once the array file has reached the disk: the header is cleared and flushed.
  bool end_series();
  TUEC last_error() const { return _error; }
  // Bytes the journal holds.
  uint64_t size() const { return _end; }

  // Tests stand in for a restart of the machine by giving another boot identifier (null: the
  // machine's own).
  static void override_boot_id(const std::string* id);

 private:
  struct image {
    uint32_t offset;
    std::vector<uint8_t> bytes;
  };
  bool fail(uint32_t code);
  bool open_file();
  bool append(uint32_t kind, uint32_t word, const uint8_t* bytes, uint32_t n);
  // Keeps whole the pages of the starting state under [offset, offset + n) not kept before;
  // widens [lo, hi) to them. True when there were such pages.
  bool first_touch(uint32_t offset, uint32_t n, uint64_t& lo, uint64_t& hi);
  bool flush();
  std::vector<image> images_of_change();
  bool write_at(uint64_t offset, const uint8_t* bytes, size_t n);
  // Makes the mapping hold at least `need` bytes, growing the file when it is shorter.
  bool map_for(uint64_t need);

  std::string _array_path;
  std::string _path;
  platform::File _file;
  platform::MappedFile _map;  // the journal's bytes, for writing
  std::vector<uint8_t> _entry;  // the entry being written
  bool _in_series = false;
  uint32_t _nonce = 0;
  uint32_t _start_length = 0;
  uint64_t _end = 0;           // where the next entry goes
  uint64_t _change_start = 0;  // where the entries of the change in progress begin
  std::vector<bool> _page_kept;  // pages of the starting state kept so far
  TUEC _error{0, 0};
};

}  // namespace dTools

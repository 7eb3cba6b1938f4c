#include "dTools/spblbarr.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <vector>

#include "dTools/storage_events.h"
#include "journal.h"
#include "layout.h"
#include "sources.h"
#include "platform/byte_order.h"
#include "platform/errors.h"
#include "platform/paths.h"

namespace dTools {

// A series of changes inside one write level (a session that keeps writing enabled) is ended
// once its journal holds this much, so that the journal does not grow without end.
constexpr uint64_t JOURNAL_LIMIT = 64ull << 20;

// The index is read in place as a table of native integers.
static_assert(std::endian::native == std::endian::little, "the index is laid over little-endian words");


void discard_journal(const char* name) {
  if (name != nullptr && *name != '\0') change_journal::discard(platform::resolve_path(name));
}

sparse_blob_array_base::sparse_blob_array_base(const char* name) {
  if (name != nullptr && *name != '\0') _recovery_error = change_journal::recover(platform::resolve_path(name));
}

// ---------------------------------------------------------------------------------------------
// Lookups shared by both forms of the array.

bool sparse_blob_array_base::get_physical(uint32_t& n, int32_t r, int32_t c) const {
  n = 0;
  if (entries() == 0) return false;
  return index_table().find_pair(n, r, c);
}

bool sparse_blob_array_base::get_physical_first(uint32_t& n, int32_t r) const {
  n = 0;
  if (entries() == 0 || r < entry_row(0)) return false;
  if (entry_row(0) == r) return true;
  return index_table().find_binary(n, r);
}

bool sparse_blob_array_base::get_physical_last(uint32_t& n, int32_t r) const {
  n = 0;
  uint32_t rows = entries();
  if (rows == 0) return false;
  int32_t last_row = entry_row(rows - 1);
  if (last_row == r) {
    n = rows - 1;
    return true;
  }
  if (last_row < r) return false;
  uint32_t after = 0;
  index_table().find_binary(after, r + 1);  // r < last_row, so r + 1 does not overflow
  if (after == 0) return false;
  n = after - 1;
  return entry_row(n) == r;
}

uint32_t sparse_blob_array_base::count(int32_t r) {
  uint32_t first = 0, last = 0;
  if (!get_physical_first(first, r) || !get_physical_last(last, r)) return 0;
  return last - first + 1;
}

uint32_t sparse_blob_array_base::count(int32_t r, int32_t c1, int32_t c2) {
  uint32_t rows = entries();
  if (c2 < c1 || rows == 0 || r < entry_row(0) || r > entry_row(rows - 1)) return 0;
  uint32_t first = 0, last = 0;
  get_physical(first, r, c1);
  if (first >= rows || entry_row(first) != r) return 0;
  bool found_last = get_physical(last, r, c2);
  int64_t result = static_cast<int64_t>(last) - (found_last ? 0 : 1) - first + 1;
  return result > 0 ? static_cast<uint32_t>(result) : 0;
}

bool sparse_blob_array_base::find_next(int32_t& column, int32_t r, int32_t c, uint32_t n) {
  uint32_t i = 0;
  bool found = get_physical(i, r, c);
  if (n == 0) {
    if (found) column = c;
    return found;
  }
  int64_t entry = static_cast<int64_t>(i) + n - (found ? 0 : 1);
  if (entry < 0 || entry >= entries() || entry_row(static_cast<uint32_t>(entry)) != r) return false;
  column = entry_column(static_cast<uint32_t>(entry));
  return true;
}

bool sparse_blob_array_base::find_previous(int32_t& column, int32_t r, int32_t c, uint32_t n) {
  uint32_t i = 0;
  bool found = get_physical(i, r, c);
  if (n == 0) {
    if (found) column = c;
    return found;
  }
  int64_t entry = static_cast<int64_t>(i) - n;
  if (entry < 0 || entry >= entries() || entry_row(static_cast<uint32_t>(entry)) != r) return false;
  column = entry_column(static_cast<uint32_t>(entry));
  return true;
}

bool sparse_blob_array_base::get_first(int32_t& column, int32_t r) {
  uint32_t n = 0;
  if (!get_physical_first(n, r)) return false;
  column = entry_column(n);
  return true;
}

bool sparse_blob_array_base::get_last(int32_t& column, int32_t r) {
  uint32_t n = 0;
  if (!get_physical_last(n, r)) return false;
  column = entry_column(n);
  return true;
}

bool sparse_blob_array_base::has_data() { return entries() != 0; }
bool sparse_blob_array_base::is_empty() { return entries() == 0; }

bool sparse_blob_array_base::has_element(int32_t r, int32_t c) {
  uint32_t n = 0;
  return get_physical(n, r, c);
}

bool sparse_blob_array_base::has_row(int32_t r) {
  uint32_t rows = entries();
  if (rows == 0) return false;
  uint32_t n = 0;
  if (get_physical(n, r, 0)) return true;
  if (n < rows && entry_row(n) == r) return true;
  return n > 0 && entry_row(n - 1) == r;
}

// ---------------------------------------------------------------------------------------------
// The mapped array.

class sparse_blob_array::write_level {
 public:
  explicit write_level(sparse_blob_array& a) : _a(a) { _a.enable_write(true); }
  ~write_level() { _a.enable_write(false); }
  write_level(const write_level&) = delete;
  write_level& operator=(const write_level&) = delete;

 private:
  sparse_blob_array& _a;
};

sparse_blob_array::sparse_blob_array(const char* name, bool writeable, uint32_t allocation,
                                     open_check check, index_scan_memory* memory)
    : sparse_blob_array_base(name), _data(name, writeable, allocation),
      _journal(std::make_unique<change_journal>(_data.path())) {
  _index.set(nullptr, 0, 3);
  if (_recovery_error.Code != 0) {
    // The file is in the middle of a change that could not be undone: it is not used.
    unusable(_recovery_error);
    return;
  }
  _last_error = _data.get_file_error();
  if (_last_error.Code != 0) {
    unusable(_last_error);
    return;
  }
  if (writeable && _data.size() == 0) {
    // A new array: the bare header.
    _usable = true;
    write_level level(*this);
    // There is no view before the file grows, so the change begins without one.
    bool began = _journal->begin_series(nullptr, 0);
    _change_length = _change_allocation = 0;
    bool made = began;
    if (made) {
      _data.size(file_header_size);
      made = _data.size() == file_header_size && view() != nullptr;
    }
    made = made && put(0, 0) && put(4, 0);
    if (began) end_change(made);
    if (!made) {
      if (!began) fail(_journal->last_error());
      _usable = false;
      _open_error = _last_error.Code != 0 ? _last_error : _data.get_last_error();
      _data.keep_length_on_close();
      return;
    }
    if (_last_error.Code != 0) {
      // The header could not be written through to the disk.
      unusable(_last_error);
      reset();
      return;
    }
  }
  _last_error = _data.get_last_error();
  if (_last_error.Code != 0 || view() == nullptr) {
    if (_last_error.Code != 0) _open_error = _last_error;
    _usable = false;
    _data.keep_length_on_close();
    reset();
    return;
  }
  if (!validate_on_open(check, writeable, memory)) {
    unusable(TUEC{DTOOLS_FACILITY, DTOOLS_INVALID_DATA});
    reset();
    return;
  }
  _usable = true;
  reset();
}

sparse_blob_array::~sparse_blob_array() {
  // Levels a caller left open are left here, so that the last changes reach the disk.
  try {
    while (_data.write_depth() > 0) enable_write(false);
  } catch (const dTools_error&) {
  }
}

void sparse_blob_array::unusable(TUEC error) {
  _last_error = _open_error = error;
  _usable = false;
  _data.keep_length_on_close();
}

uint32_t sparse_blob_array::rd(uint32_t offset) const { return platform::get_le32(view() + offset); }

uint32_t sparse_blob_array::count() const { return _usable && view() != nullptr ? rd(0) : 0; }

uint32_t sparse_blob_array::index_allocation() const { return _usable && view() != nullptr ? rd(4) : 0; }

void sparse_blob_array::reset() {
  if (_usable && view() != nullptr)
    _index.set(reinterpret_cast<int32_t*>(view() + index_base), rd(0), 3);
  else
    _index.set(nullptr, 0, 3);
}

void sparse_blob_array::fail(TUEC error) { _last_error = error; }

bool identity_of(int fd, file_identity& out) {
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) return false;
  out.device = uint64_t(status.st_dev);
  out.inode = uint64_t(status.st_ino);
  out.size = uint64_t(status.st_size);
  out.written_seconds = int64_t(status.st_mtim.tv_sec);
  out.written_nanoseconds = uint32_t(status.st_mtim.tv_nsec);
  out.changed_seconds = int64_t(status.st_ctim.tv_sec);
  out.changed_nanoseconds = uint32_t(status.st_ctim.tv_nsec);
  return true;
}

bool sparse_blob_array::validate_on_open(open_check check, bool writeable, index_scan_memory* memory) {
  view_source src(view(), _data.size());
  if (check != open_check::index_only || writeable) return layout::scan(src, _data.size()).st == layout::state::clean;
  // The clock is read before the file's times. A file changed less than two seconds before is not
  // remembered: a file system keeps times to its own grain (the kernel's clock tick, whole seconds,
  // two seconds for some), and a later change within the grain of this one may leave its times as
  // they are.
  timespec now {};
  const bool clocked = ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0;
  file_identity file;
  const bool identified = memory && identity_of(_data.get_handle()->fd(), file) && file.size == _data.size();
  if (identified && memory->known_sound(file)) return layout::scan_header(src, _data.size()).st == layout::state::clean;
  const bool sound = layout::scan_index(src, _data.size()).st == layout::state::clean;
  const bool settled = clocked && (file.changed_seconds + SETTLED_SECONDS < int64_t(now.tv_sec) ||
                                   (file.changed_seconds + SETTLED_SECONDS == int64_t(now.tv_sec) &&
                                    int64_t(file.changed_nanoseconds) <= int64_t(now.tv_nsec)));
  if (sound && identified && settled) memory->remember_sound(file);
  return sound;
}

// ---------------------------------------------------------------------------------------------
// Changes and their stores.

bool sparse_blob_array::begin_change() {
  if (view() == nullptr) {
    fail(_data.get_file_error().Code != 0 ? _data.get_file_error() : TUEC{0, 1});
    return false;
  }
  if (!_journal->in_series() && !_journal->begin_series(view(), _data.size())) {
    fail(_journal->last_error());
    return false;
  }
  _change_length = _data.size();
  _change_allocation = index_allocation();
  return true;
}

void sparse_blob_array::end_change(bool ok) {
  if (ok) {
    if (_journal->end_change(_data.size())) {
      if (_journal->size() > JOURNAL_LIMIT) checkpoint();
      return;
    }
    fail(_journal->last_error());
  }
  // Put back every byte the change overwrote, and cut off what it appended.
  if (view() == nullptr) {
    // Without a view nothing can be put back here; the journal does it when the file is next
    // opened, and until then the array is not used.
    unusable(_last_error.Code != 0 ? _last_error : TUEC{0, 1});
    reset();
    return;
  }
  const std::string& path = _data.path();
  _journal->undo_change(_change_length, [this, &path](uint32_t offset, const uint8_t* bytes, size_t n) {
    std::memcpy(view() + offset, bytes, n);
    events::wrote(path, offset, view() + offset, n);
  });
  _data.size(_change_length);
  // The records are back; the index is made anew from them.
  view_source src(view(), _data.size());
  std::vector<uint8_t> index;
  uint32_t entries = 0;
  if (!layout::index_from_records(src, _data.size(), index, entries)) {
    unusable(TUEC{DTOOLS_FACILITY, DTOOLS_INVALID_DATA});
    reset();
    return;
  }
  platform::put_le32(view(), entries);
  if (!index.empty()) std::memcpy(view() + index_base, index.data(), index.size());
  events::wrote(path, 0, view(), index_base + index.size());
  reset();
}

bool sparse_blob_array::cut_to_contents() {
  // Bytes of the series' starting state past the contents (a removal cut them off) are kept
  // before the file loses them, so that a restart can still undo the series.
  uint32_t length = _data.size(), start = _journal->start_length();
  if (_journal->in_series() && length < start && view() != nullptr && !_journal->protect(view(), length, start - length)) {
    fail(_journal->last_error());
    return false;
  }
  if (_data.cut_to_contents()) return true;
  fail(_data.get_last_error());
  return false;
}

void sparse_blob_array::end_series() {
  // The file ends at its contents, and reaches the disk before the journal lets the series go.
  bool cut = cut_to_contents();
  _data.enable_write(false);
  TUEC flushed = _data.flush_error();
  if (!cut)
    return;
  if (flushed.Code != 0)
    fail(flushed);
  else if (!_journal->end_series())
    fail(_journal->last_error());
  // On failure the series stays open: the next leave tries again, and an opening after a
  // restart undoes it.
}

void sparse_blob_array::checkpoint() {
  if (cut_to_contents() && _data.flush_now()) {
    if (!_journal->end_series()) fail(_journal->last_error());
  } else {
    // The series goes on; the next leave of the outermost level tries again.
    _data.flush_now();
  }
  reset();
}

void sparse_blob_array::enable_write(bool on) {
  if (!on && _data.write_depth() == 1 && _journal->in_series())
    end_series();
  else
    _data.enable_write(on);
  reset();
}

bool sparse_blob_array::keep(uint32_t offset, uint32_t n, bool remade) {
  // Bytes past the contents need not be kept, unless they belong to the state that the series
  // began with (a removal may have cut the contents short of it).
  uint32_t kept_end = std::max(_change_length, _journal->start_length());
  if (offset >= kept_end || n == 0) return true;
  uint32_t kept = n < kept_end - offset ? n : kept_end - offset;
  bool ok = true;
  if (remade) {
    // Undoing the change puts the index allocation back and makes the index anew inside it. An
    // index grown in this change over the space of the record that stood in front of the data
    // (moved to the end to make room) overwrites bytes of that record, which undoing must put
    // back: they are kept.
    const uint32_t remade_end = file_header_size + _change_allocation;
    const uint32_t end = offset + kept;
    if (end > remade_end) {
      const uint32_t from = std::max(offset, remade_end);
      ok = _journal->keep(view(), from, end - from);
      kept = from - offset;
    }
    ok = ok && (kept == 0 || _journal->protect(view(), offset, kept));
  } else {
    ok = _journal->keep(view(), offset, kept);
  }
  if (ok) return true;
  fail(_journal->last_error());
  return false;
}

bool sparse_blob_array::put_index(uint32_t offset, uint32_t value) {
  if (!keep(offset, 4, true)) return false;
  platform::put_le32(view() + offset, value);
  events::wrote(_data.path(), offset, view() + offset, 4);
  return true;
}

bool sparse_blob_array::put(uint32_t offset, uint32_t value) {
  // A word that already holds the value is left alone: there is nothing to keep or store.
  if (offset <= _data.size() && _data.size() - offset >= 4 && rd(offset) == value) return true;
  if (!keep(offset, 4)) return false;
  platform::put_le32(view() + offset, value);
  events::wrote(_data.path(), offset, view() + offset, 4);
  return true;
}

bool sparse_blob_array::put_bytes(uint32_t offset, const uint8_t* bytes, uint32_t n) {
  // Only the stretch that changes is kept and stored: a record written again with a few of its
  // bytes changed (a table grown at its end, a counter) costs the journal those bytes, not the
  // whole record.
  const uint8_t* old = view() + offset;
  uint32_t first = 0, end = n;
  // Whole blocks are compared first (a large record rewritten with a small change is common).
  constexpr uint32_t block = 64;
  while (end - first >= block && std::memcmp(old + first, bytes + first, block) == 0) first += block;
  while (first < end && old[first] == bytes[first]) ++first;
  while (end - first >= block && std::memcmp(old + end - block, bytes + end - block, block) == 0) end -= block;
  while (end > first && old[end - 1] == bytes[end - 1]) --end;
  if (first == end) return true;
  offset += first;
  n = end - first;
  if (!keep(offset, n)) return false;
  std::memmove(view() + offset, bytes + first, n);
  events::wrote(_data.path(), offset, view() + offset, n);
  return true;
}

bool sparse_blob_array::index_insert(uint32_t n, int32_t r, int32_t c, uint32_t position) {
  uint32_t rows = _index.rows();
  uint32_t at = index_base + n * index_element_size;
  uint32_t span = (rows - n + 1) * index_element_size;
  if (!keep(at, span, true)) return false;
  _index.insert(n);
  platform::put_le32(view() + at, static_cast<uint32_t>(r));
  platform::put_le32(view() + at + 4, static_cast<uint32_t>(c));
  platform::put_le32(view() + at + 8, position);
  events::wrote(_data.path(), at, view() + at, span);
  return put_index(0, rows + 1);
}

bool sparse_blob_array::index_remove(uint32_t n) {
  uint32_t rows = _index.rows();
  uint32_t at = index_base + n * index_element_size;
  uint32_t span = (rows - n) * index_element_size;
  if (!keep(at, span, true)) return false;
  _index.remove(n);
  events::wrote(_data.path(), at, view() + at, span);
  return put_index(0, rows - 1);
}

// ---------------------------------------------------------------------------------------------
// Walking and growing.

bool sparse_blob_array::record_at(uint32_t n, record& rec) const {
  if (n >= entries() || view() == nullptr) return false;
  uint32_t len = _data.size();
  uint32_t pos = entry_position(n);
  if (pos < data_start() || pos > len || len - pos < record_overhead) return false;
  uint32_t total = rd(pos);
  uint32_t used = rd(pos + 4);
  if (total < record_overhead || total > len - pos || used > total - record_overhead ||
      static_cast<int32_t>(rd(pos + total - 8)) != entry_row(n) ||
      static_cast<int32_t>(rd(pos + total - 4)) != entry_column(n))
    return false;
  rec = record{pos, total, used};
  return true;
}

bool sparse_blob_array::get_record(uint32_t n, record& rec) {
  if (record_at(n, rec)) return true;
  fail_invalid();
  return false;
}

bool sparse_blob_array::first_physical(uint32_t& n) {
  uint32_t pos = data_start();
  uint32_t len = _data.size();
  if (pos > len || len - pos < record_overhead) {
    fail_invalid();
    return false;
  }
  uint32_t total = rd(pos);
  if (total < record_overhead || total > len - pos) {
    fail_invalid();
    return false;
  }
  if (!get_physical(n, static_cast<int32_t>(rd(pos + total - 8)), static_cast<int32_t>(rd(pos + total - 4))) ||
      entry_position(n) != pos) {
    fail_invalid();
    return false;
  }
  return true;
}

bool sparse_blob_array::previous(uint32_t pos, uint32_t& n, record& rec) {
  if (pos < data_start() + record_overhead) {
    fail_invalid();
    return false;
  }
  int32_t r = static_cast<int32_t>(rd(pos - 8));
  int32_t c = static_cast<int32_t>(rd(pos - 4));
  if (!get_physical(n, r, c) || !get_record(n, rec) || rec.position + rec.total_size != pos) {
    fail_invalid();
    return false;
  }
  return true;
}

bool sparse_blob_array::next(uint32_t pos, uint32_t& n) {
  uint32_t len = _data.size();
  uint32_t at = pos + rd(pos);
  if (at >= len || len - at < record_overhead) {
    fail_invalid();
    return false;
  }
  uint32_t total = rd(at);
  if (total < record_overhead || total > len - at) {
    fail_invalid();
    return false;
  }
  record rec;
  if (!get_physical(n, static_cast<int32_t>(rd(at + total - 8)), static_cast<int32_t>(rd(at + total - 4))) ||
      !get_record(n, rec) || rec.position != at) {
    fail_invalid();
    return false;
  }
  return true;
}

uint32_t sparse_blob_array::grow(uint32_t n) {
  uint32_t old = _data.size();
  if (static_cast<uint64_t>(old) + n > UINT32_MAX) {
    fail(TUEC{0, platform::ERR_DISK_FULL});
    return 0;
  }
  // Room is reserved ahead, half the new length at a time, so that a long run of appends (a
  // compile writes thousands of records) resizes and maps the file again a few times rather than
  // once per allocation unit. What lies past the contents is cut off when the series ends.
  const uint64_t need = static_cast<uint64_t>(old) + n;
  if (need > _data.physical()) {
    const uint64_t ahead = std::min<uint64_t>(need + need / 2, UINT32_MAX);
    // Should the larger room not be granted, the exact room below is asked for all the same.
    if (ahead > need && _data.size(static_cast<uint32_t>(ahead)) != 0) _data.size(old);
  }
  if (_data.size(old + n) == 0 || view() == nullptr) {
    fail(_data.get_last_error().Code != 0 ? _data.get_last_error() : TUEC{0, 1});
    reset();
    return 0;
  }
  reset();
  return old;
}

uint32_t sparse_blob_array::append_record(int32_t r, int32_t c, const uint8_t* data, uint32_t size,
                                          uint32_t copy_from) {
  if (size > UINT32_MAX - record_overhead) {
    fail(TUEC{0, platform::ERR_DISK_FULL});
    return 0;
  }
  uint32_t total = size + record_overhead;
  uint32_t pos = grow(total);
  if (pos == 0) return 0;
  // The view may have moved: the source is taken only now.
  const uint8_t* from = data != nullptr ? data : copy_from != 0 ? view() + copy_from : nullptr;
  bool ok = put(pos, total) && put(pos + 4, size) && (from == nullptr || put_bytes(pos + record_header_size, from, size)) &&
            put(pos + total - 8, static_cast<uint32_t>(r)) && put(pos + total - 4, static_cast<uint32_t>(c));
  return ok ? pos : 0;
}

bool sparse_blob_array::move_to_end(uint32_t n) {
  record rec;
  if (!get_record(n, rec)) return false;
  int32_t r = entry_row(n), c = entry_column(n);
  bool first = rec.position == data_start();
  uint32_t prev_n = 0;
  record prev{};
  if (!first && !previous(rec.position, prev_n, prev)) return false;

  uint32_t pos = append_record(r, c, nullptr, rec.bytes_used, rec.position + record_header_size);
  if (pos == 0 || !put_index(index_base + n * index_element_size + 8, pos)) return false;
  // Give the old place away.
  if (first) return put(4, index_allocation() + rec.total_size);
  uint32_t end = rec.position + rec.total_size;
  return put(end - 8, static_cast<uint32_t>(entry_row(prev_n))) &&
         put(end - 4, static_cast<uint32_t>(entry_column(prev_n))) &&
         put(prev.position, prev.total_size + rec.total_size);
}

bool sparse_blob_array::expand_index() {
  if (count() == 0) return grow(index_element_size) != 0 && put(4, index_allocation() + index_element_size);
  uint32_t n = 0;
  return first_physical(n) && move_to_end(n);
}

uint32_t sparse_blob_array::place(int32_t r, int32_t c, uint32_t size, const uint8_t* data) {
  uint32_t n = 0;
  if (get_physical(n, r, c)) {
    record rec;
    if (!get_record(n, rec)) return 0;
    if (rec.total_size - record_overhead < size) {
      if (rec.position + rec.total_size == _data.size()) {
        // The last record grows into new space at the end of the file.
        uint32_t more = size - (rec.total_size - record_overhead);
        if (grow(more) == 0) return 0;
        uint32_t total = rec.total_size + more;
        if (!put(rec.position, total) || !put(rec.position + total - 8, static_cast<uint32_t>(r)) ||
            !put(rec.position + total - 4, static_cast<uint32_t>(c)))
          return 0;
      } else {
        // The records behind it move to the end, and it takes their space.
        while (rd(rec.position) - record_overhead < size) {
          uint32_t behind = 0;
          if (!next(rec.position, behind) || !move_to_end(behind)) return 0;
        }
      }
    }
    uint32_t base = rec.position + record_header_size;
    // Without data the caller writes the bytes: what they overwrite is kept all the same.
    bool ok = data != nullptr ? put_bytes(base, data, size) : keep(base, size);
    return ok && put(rec.position + 4, size) ? rec.position : 0;
  }

  while (index_free_size() < index_element_size)
    if (!expand_index()) return 0;
  uint32_t pos = append_record(r, c, data, size, 0);
  // Only now that the record is in the file does the index name it.
  return pos != 0 && index_insert(n, r, c, pos) ? pos : 0;
}

bool sparse_blob_array::read(blob_interface& view_out, int32_t r, int32_t c) {
  uint32_t n = 0;
  if (!get_physical(n, r, c)) return false;
  record rec;
  if (!get_record(n, rec)) return false;
  view_out = blob_interface(view() + rec.position + record_header_size, rec.bytes_used);
  return true;
}

void sparse_blob_array::remove(int32_t r, int32_t c) {
  _last_error = TUEC{0, 0};
  uint32_t n = 0;
  if (!get_physical(n, r, c)) return;
  write_level level(*this);
  if (!begin_change()) return;
  record rec;
  bool ok = get_record(n, rec);
  if (ok) {
    if (rec.position + rec.total_size == _data.size()) {
      // The last record: the file ends in front of it.
      _data.size(rec.position);
    } else if (rec.position == data_start()) {
      // The first record: the index takes its space.
      ok = put(4, index_allocation() + rec.total_size);
    } else {
      // Any other: the record in front of it takes its space.
      uint32_t prev_n = 0;
      record prev;
      uint32_t end = rec.position + rec.total_size;
      ok = previous(rec.position, prev_n, prev) && put(end - 8, static_cast<uint32_t>(entry_row(prev_n))) &&
           put(end - 4, static_cast<uint32_t>(entry_column(prev_n))) &&
           put(prev.position, prev.total_size + rec.total_size);
    }
  }
  ok = ok && index_remove(n);
  if (ok && _index.rows() == 0) {
    // Back to the bare header.
    ok = put(4, 0);
    _data.size(file_header_size);
    reset();
  }
  end_change(ok);
}

blob_interface sparse_blob_array::resize(int32_t r, int32_t c, uint32_t size) {
  if (size == 0) {
    remove(r, c);
    return blob_interface();
  }
  if (!_usable) {
    if (!_data.writeable()) _data.enable_write(true);  // throws "not writeable"
    fail(_open_error);
    return blob_interface();
  }
  uint32_t pos = 0;
  {
    write_level level(*this);
    if (begin_change()) {
      pos = place(r, c, size, nullptr);
      end_change(pos != 0);
    }
  }
  if (pos == 0 || !_data.in_write_mode()) return blob_interface();
  return blob_interface(view() + pos + record_header_size, size);
}

void sparse_blob_array::write(int32_t r, int32_t c, const blob_interface& v) {
  _last_error = TUEC{0, 0};
  uint32_t size = v.size();
  if (size == 0) {
    remove(r, c);
    return;
  }
  if (!_usable) {
    if (!_data.writeable()) _data.enable_write(true);  // throws "not writeable"
    fail(_open_error);
    return;
  }
  // Bytes taken from this array's own views would move when the file grows.
  const uint8_t* data = v.base();
  std::vector<uint8_t> copy;
  if (_data.holds(data)) {
    copy.assign(data, data + size);
    data = copy.data();
  }
  write_level level(*this);
  // A record that already holds these bytes stays as it is: storing them again changes nothing.
  if (holds(r, c, data, size)) return;
  if (!begin_change()) return;
  end_change(place(r, c, size, data) != 0);
}

bool sparse_blob_array::holds(int32_t r, int32_t c, const uint8_t* data, uint32_t size) {
  // A record that does not hold together is left to the write, which reports it.
  uint32_t n = 0;
  record rec;
  return get_physical(n, r, c) && record_at(n, rec) && rec.bytes_used == size &&
         std::memcmp(view() + rec.position + record_header_size, data, size) == 0;
}

void sparse_blob_array::print_contents(std::ostream& stream) {
  std::ostream& out = std::cout;
  uint32_t first = 0;
  if (count() != 0) first_physical(first);
  out << "COUNT...........: " << count() << "\n";
  out << "INDEX_ALLOCATION: " << index_allocation() << "\n";
  int64_t free_bytes = static_cast<int64_t>(index_allocation()) - int64_t{index_element_size} * count();
  out << "free bytes......: " << (free_bytes > 0 ? free_bytes : 0) << "\n";
  out << "total file size.: " << _data.size() << "\n";
  out << "first physical..: " << first << "\n";
  out << "\n";
  uint32_t rows = entries();
  if (rows == 0) return;
  out << "Index  Row         Column      Position    Total Size  Bytes Used  Contents\n";
  out << "-----  ----------  ----------  ----------  ----------  ----------  --------\n";
  for (uint32_t i = 0; i < rows; ++i) {
    record rec{entry_position(i), 0, 0};
    bool ok = get_record(i, rec);
    out << std::setw(5) << i << std::setw(12) << entry_row(i) << std::setw(12) << entry_column(i)
        << std::setw(12) << rec.position << std::setw(12) << rec.total_size << std::setw(12)
        << rec.bytes_used << "  ";
    out.flush();
    if (ok) blob_interface(view() + rec.position + record_header_size, rec.bytes_used).print_contents(stream, 50);
    stream.flush();
    out << "\n";
  }
  out << "\n";
}

}  // namespace dTools

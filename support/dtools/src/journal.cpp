#include "journal.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "dTools/storage_events.h"
#include "layout.h"
#include "sources.h"
#include "platform/byte_order.h"
#include "platform/errors.h"
#include "platform/process.h"

namespace dTools {

namespace {
constexpr size_t HEADER_SIZE = 96;
constexpr size_t BOOT_ID_SIZE = 40;
constexpr uint8_t MAGIC[8] = {'d', 'T', 'j', 'r', 'n', 'l', '0', '1'};
constexpr uint32_t IMAGE = 1;
constexpr uint32_t END = 2;
constexpr uint32_t ENTRY_OVERHEAD = 16;
// The starting state is kept in pieces of this size, each with one flush of the journal; a file
// up to KEPT_WHOLE bytes is kept whole, with the header's flush, when a series begins. A flush
// costs far more than the bytes it writes, so the pieces are large.
constexpr uint64_t PAGE = 256 * 1024;
constexpr uint32_t KEPT_WHOLE = 1024 * 1024;
// The journal file grows in steps of this size.
constexpr uint64_t GROWTH = 256 * 1024;
// Entries of this size and more are written with a call of their own: pages written through the
// mapping cost far more to flush (each is made read-only again), and large images are flushed.
constexpr size_t DIRECT_WRITE = 4096;

const std::string* boot_id_override = nullptr;

// Whether the journal of an array is there. Its writer makes it under exactly path_for of the
// array's own name as the file layer resolved it, so it is looked for under that name alone:
// one stat, no search of the works folder for the name in another case.
bool journal_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const std::string& machine_boot_id() {
  static const std::string id = platform::boot_id();
  return id;
}

const std::string& boot_id_now() { return boot_id_override != nullptr ? *boot_id_override : machine_boot_id(); }

uint32_t entry_check(uint32_t nonce, const uint8_t* entry, size_t n) {
  uint8_t salt[4];
  platform::put_le32(salt, nonce);
  uLong c = crc32(0L, salt, 4);
  return static_cast<uint32_t>(crc32_z(c, entry, n));
}

struct header {
  uint32_t nonce = 0;
  uint32_t start_length = 0;
  std::string boot_id;
  uint64_t device = 0;
  uint64_t inode = 0;
};

bool read_header(const uint8_t* b, size_t size, header& h) {
  if (size < HEADER_SIZE || std::memcmp(b, MAGIC, sizeof MAGIC) != 0) return false;
  if (platform::get_le32(b + 92) != static_cast<uint32_t>(crc32(0L, b, 92))) return false;
  h.nonce = platform::get_le32(b + 8);
  h.start_length = platform::get_le32(b + 12);
  h.device = platform::get_le64(b + 56);
  h.inode = platform::get_le64(b + 64);
  const char* id = reinterpret_cast<const char*>(b + 16);
  h.boot_id.assign(id, strnlen(id, BOOT_ID_SIZE));
  return true;
}

struct entry {
  uint32_t kind;
  uint32_t word;
  const uint8_t* bytes;
  uint32_t n;
};

// The entries from `from` on that check, in order, up to the first that does not.
std::vector<entry> read_entries(const uint8_t* b, size_t size, size_t from, uint32_t nonce) {
  std::vector<entry> out;
  size_t at = from;
  while (at <= size && size - at >= ENTRY_OVERHEAD) {
    uint32_t kind = platform::get_le32(b + at);
    uint32_t n = platform::get_le32(b + at + 8);
    if ((kind != IMAGE && kind != END) || n > size - at - ENTRY_OVERHEAD) break;
    if (entry_check(nonce, b + at, 12ull + n) != platform::get_le32(b + at + 12 + n)) break;
    out.push_back(entry{kind, platform::get_le32(b + at + 4), b + at + 12, n});
    at += ENTRY_OVERHEAD + n;
  }
  return out;
}

void remove_journal(const std::string& path) {
  if (platform::delete_file(path)) events::removed(path);
}
}  // namespace

void change_journal::override_boot_id(const std::string* id) { boot_id_override = id; }

change_journal::change_journal(std::string array_path)
    : _array_path(std::move(array_path)), _path(path_for(_array_path)) {}

change_journal::~change_journal() {
  if (!_file.is_open()) return;
  _map.close();
  _file.close();
  if (!_in_series) remove_journal(_path);
}

void change_journal::discard(const std::string& array_path) {
  std::string path = path_for(array_path);
  if (journal_exists(path)) remove_journal(path);
}

TUEC change_journal::recover(const std::string& array_path) {
  std::string path = path_for(array_path);
  if (!journal_exists(path)) return TUEC{0, 0};
  uint32_t err = 0;
  // The array is held as its writer holds it for the whole recovery. When another handle has it
  // open, the journal is a live process's (a series it has not ended, or one it keeps for its
  // next) and is not touched; the opening goes on, and the share modes decide.
  platform::File f;
  if (!f.open(array_path, platform::ACCESS_READ_WRITE, platform::SHARE_READ, platform::OPEN_EXISTING,
              &err)) {
    if (err == platform::ERR_SHARING_VIOLATION) return TUEC{0, 0};
    if (err == platform::ERR_FILE_NOT_FOUND || err == platform::ERR_PATH_NOT_FOUND) {
      remove_journal(path);  // the array is gone; so is what the journal was for
      return TUEC{0, 0};
    }
    return TUEC{0, err};
  }
  std::string raw;
  if (!platform::read_whole_file(path, raw, &err)) return TUEC{0, err};
  const auto* b = reinterpret_cast<const uint8_t*>(raw.data());
  header h;
  if (!read_header(b, raw.size(), h)) {
    remove_journal(path);  // no series was open
    return TUEC{0, 0};
  }
  uint64_t device = 0, inode = 0;
  if (!platform::file_identity(array_path, device, inode, &err)) {
    if (err == platform::ERR_FILE_NOT_FOUND || err == platform::ERR_PATH_NOT_FOUND) {
      remove_journal(path);  // the array is gone; so is what the journal was for
      return TUEC{0, 0};
    }
    return TUEC{0, err};
  }
  if (device != h.device || inode != h.inode) {
    remove_journal(path);  // left beside another file of the same name: not this file's changes
    return TUEC{0, 0};
  }
  std::vector<entry> entries = read_entries(b, raw.size(), HEADER_SIZE, h.nonce);

  // The writer died while the machine kept running: every change that ended stays, the one in
  // progress is undone. Otherwise the whole series is undone.
  bool writer_died = !h.boot_id.empty() && h.boot_id == boot_id_now();
  size_t first = 0;
  uint32_t length = h.start_length;
  if (writer_died) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].kind == END) {
        first = i + 1;
        length = entries[i].word;
      }
  }

  for (size_t i = entries.size(); i-- > first;) {
    const entry& e = entries[i];
    if (e.kind != IMAGE) continue;
    uint32_t n = e.n;
    if (!writer_died) {
      // Bytes past the starting length are cut off below.
      if (e.word >= length) continue;
      n = static_cast<uint32_t>(std::min<uint64_t>(n, length - e.word));
    }
    if (!f.write_at(e.word, e.bytes, n, &err)) return TUEC{0, err};
    events::wrote(f.path(), e.word, e.bytes, n);
  }
  if (!f.resize(length, &err)) return TUEC{0, err};
  events::resized(f.path(), length);
  if (writer_died) {
    // The records are as the change in progress found them; the index is made anew from them.
    // Records that do not walk are left for the opening to report as damage.
    file_source src(&f);
    std::vector<uint8_t> index;
    uint32_t count = 0;
    if (layout::index_from_records(src, length, index, count)) {
      uint8_t word[4];
      platform::put_le32(word, count);
      if (!f.write_at(0, word, 4, &err) || !f.write_at(8, index.data(), index.size(), &err)) return TUEC{0, err};
      events::wrote(f.path(), 0, word, 4);
      events::wrote(f.path(), 8, index.data(), index.size());
    }
  }
  if (!f.flush(&err)) return TUEC{0, err};
  events::synced(f.path());
  f.close();

  // The array holds together on the disk: the series is over.
  platform::File j;
  uint8_t zeros[HEADER_SIZE] = {};
  if (!j.open(path, platform::ACCESS_READ_WRITE, platform::SHARE_READ, platform::OPEN_EXISTING, &err) ||
      !j.write_at(0, zeros, HEADER_SIZE, &err) || !j.flush(&err))
    return TUEC{0, err};
  events::wrote(path, 0, zeros, HEADER_SIZE);
  events::synced(path);
  j.close();
  remove_journal(path);
  return TUEC{0, 0};
}

bool change_journal::fail(uint32_t code) {
  _error = TUEC{0, code != 0 ? code : platform::ERR_WRITE_FAULT};
  return false;
}

bool change_journal::open_file() {
  uint32_t err = 0;
  bool existed = platform::file_exists(_path);
  if (!_file.open(_path, platform::ACCESS_READ_WRITE, platform::SHARE_READ, platform::OPEN_ALWAYS, &err)) return fail(err);
  // A new journal must still be found after a restart.
  if (!existed && !platform::sync_folder_of(_path, &err)) return fail(err);
  return true;
}

bool change_journal::flush() {
  uint32_t err = 0;
  // The file's flush writes the pages changed through the mapping too (see file::flush).
  if (!_file.flush(&err)) return fail(err);
  events::synced(_path);
  return true;
}

bool change_journal::map_for(uint64_t need) {
  uint32_t err = 0;
  if (_map.data() == nullptr || _map.size() < need) {
    uint64_t length = _file.size(&err);
    if (length == UINT64_MAX) return fail(err);
    if (length < need) {
      // A whole step when the system allows it, else only the pages needed.
      uint64_t grown = (std::max<uint64_t>(need, length + GROWTH) + GROWTH - 1) / GROWTH * GROWTH;
      if (!_file.resize(grown, &err)) {
        grown = (need + 4095) / 4096 * 4096;
        if (!_file.resize(grown, &err)) return fail(err);
      }
      events::resized(_path, grown);
    }
    if (_map.data() == nullptr ? !_map.open(_path, true, &err) : !_map.remap(&err)) return fail(err);
    if (_map.mutable_data() == nullptr || _map.size() < need) return fail(platform::ERR_WRITE_FAULT);
  }
  return true;
}

bool change_journal::write_at(uint64_t offset, const uint8_t* bytes, size_t n) {
  if (!map_for(offset + n)) return false;
  if (n < DIRECT_WRITE) {
    std::memcpy(_map.mutable_data() + offset, bytes, n);
  } else {
    uint32_t err = 0;
    if (!_file.write_at(offset, bytes, n, &err)) return fail(err);
  }
  events::wrote(_path, offset, bytes, n);
  return true;
}

bool change_journal::begin_series(const uint8_t* view, uint32_t length) {
  _error = TUEC{0, 0};
  if (!_file.is_open() && !open_file()) return false;
  static uint32_t next_nonce = std::random_device{}();
  _nonce = next_nonce;
  next_nonce += 0x9E3779B9u;
  _start_length = length;
  _page_kept.assign((length + PAGE - 1) / PAGE, false);
  uint8_t h[HEADER_SIZE] = {};
  std::memcpy(h, MAGIC, sizeof MAGIC);
  platform::put_le32(h + 8, _nonce);
  platform::put_le32(h + 12, length);
  const std::string& id = boot_id_now();
  std::memcpy(h + 16, id.data(), std::min(id.size(), BOOT_ID_SIZE));
  uint64_t device = 0, inode = 0;
  uint32_t err = 0;
  if (!platform::file_identity(_array_path, device, inode, &err)) return fail(err);
  platform::put_le64(h + 56, device);
  platform::put_le64(h + 64, inode);
  platform::put_le32(h + 92, static_cast<uint32_t>(crc32(0L, h, 92)));
  if (!write_at(0, h, HEADER_SIZE)) return false;
  _end = _change_start = HEADER_SIZE;
  _in_series = true;
  // A small file is kept whole at once: one flush covers the header and every page.
  if (view != nullptr && length != 0 && length <= KEPT_WHOLE) {
    if (!append(IMAGE, 0, view, length)) return _in_series = false;
    _page_kept.assign(_page_kept.size(), true);
  }
  if (!flush()) return _in_series = false;
  return true;
}

bool change_journal::append(uint32_t kind, uint32_t word, const uint8_t* bytes, uint32_t n) {
  // Each entry is in the system's cache (the mapping's pages), and so survives its writer,
  // before the change stores anything.
  _entry.resize(ENTRY_OVERHEAD + n);
  uint8_t* p = _entry.data();
  platform::put_le32(p, kind);
  platform::put_le32(p + 4, word);
  platform::put_le32(p + 8, n);
  if (n != 0) std::memcpy(p + 12, bytes, n);
  platform::put_le32(p + 12 + n, entry_check(_nonce, p, 12ull + n));
  if (!write_at(_end, p, _entry.size())) return false;
  _end += _entry.size();
  return true;
}

bool change_journal::first_touch(uint32_t offset, uint32_t n, uint64_t& lo, uint64_t& hi) {
  lo = offset;
  hi = static_cast<uint64_t>(offset) + n;
  if (n == 0 || lo >= _start_length) return false;
  uint64_t last_page = (std::min<uint64_t>(hi, _start_length) - 1) / PAGE;
  bool touched = false;
  for (uint64_t page = lo / PAGE; page <= last_page; ++page)
    if (!_page_kept[page]) {
      _page_kept[page] = true;
      touched = true;
    }
  if (touched) {
    lo = lo / PAGE * PAGE;
    hi = std::max(hi, std::min<uint64_t>((last_page + 1) * PAGE, _start_length));
  }
  return touched;
}

bool change_journal::keep(const uint8_t* view, uint32_t offset, uint32_t n) {
  if (!_in_series) return fail(platform::ERR_INVALID_FUNCTION);
  if (n == 0) return true;
  uint64_t lo = 0, hi = 0;
  bool touched = first_touch(offset, n, lo, hi);
  if (!append(IMAGE, static_cast<uint32_t>(lo), view + lo, static_cast<uint32_t>(hi - lo))) return false;
  return !touched || flush();
}

bool change_journal::protect(const uint8_t* view, uint32_t offset, uint32_t n) {
  if (!_in_series) return fail(platform::ERR_INVALID_FUNCTION);
  uint64_t lo = 0, hi = 0;
  if (!first_touch(offset, n, lo, hi)) return true;
  // Only the whole pages: [lo, offset) and the tail past offset + n may be wider than needed,
  // which does no harm.
  return append(IMAGE, static_cast<uint32_t>(lo), view + lo, static_cast<uint32_t>(hi - lo)) && flush();
}

bool change_journal::end_change(uint32_t length) {
  if (!_in_series) return true;
  bool ok = append(END, length, nullptr, 0);
  _change_start = _end;
  return ok;
}

std::vector<change_journal::image> change_journal::images_of_change() {
  std::vector<image> out;
  if (!_in_series || _end <= _change_start) return out;
  if (_map.data() == nullptr || _map.size() < _end) return out;
  for (const entry& e : read_entries(_map.data() + _change_start, _end - _change_start, 0, _nonce))
    if (e.kind == IMAGE) out.push_back(image{e.word, std::vector<uint8_t>(e.bytes, e.bytes + e.n)});
  return out;
}

bool change_journal::end_series() {
  if (!_in_series) return true;
  _error = TUEC{0, 0};
  // The series ends when its header is cleared on the disk. The file keeps its length, so that
  // the next series writes over it without changing the file's size, which is cheaper to flush.
  uint8_t zeros[HEADER_SIZE] = {};
  if (!write_at(0, zeros, HEADER_SIZE)) return false;
  // The mapping goes before the flush, as the array's view does (file::enable_write): its
  // changed pages are written all the same, without each being made read-only first. The next
  // series maps the file again.
  _map.close();
  if (!flush()) return false;
  _in_series = false;
  _page_kept.clear();
  return true;
}

}  // namespace dTools

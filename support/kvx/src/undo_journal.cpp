#include "undo_journal.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "kvx_file.h"
#include "platform/byte_order.h"
#include "platform/errors.h"
#include "platform/process.h"

namespace kvx {

namespace {

constexpr size_t HEADER_SIZE = 80;
constexpr size_t BOOT_ID_SIZE = 40;
constexpr uint8_t MAGIC[8] = {'K', 'v', 'x', 'U', 'n', 'd', 'o', '1'};
constexpr size_t ENTRY_OVERHEAD = 12;
// The starting state is kept in pieces of this size, each costing one flush of the journal.
constexpr int64_t PAGE = 64 * 1024;

const std::string* boot_id_override = nullptr;

const std::string& Boot_Id_Now() {
  static const std::string machine = platform::boot_id();
  return boot_id_override != nullptr ? *boot_id_override : machine;
}

uint32_t Entry_Check(uint32_t nonce, const uint8_t* entry, size_t n) {
  uint8_t salt[4];
  platform::put_le32(salt, nonce);
  const uLong c = crc32(0L, salt, 4);
  return static_cast<uint32_t>(crc32_z(c, entry, n));
}

struct Header {
  uint32_t nonce = 0;
  uint32_t start_length = 0;
  std::string boot_id;
  uint64_t device = 0;
  uint64_t inode = 0;
};

bool Read_Header(const uint8_t* b, size_t size, Header& h) {
  if (size < HEADER_SIZE || std::memcmp(b, MAGIC, sizeof MAGIC) != 0) return false;
  if (platform::get_le32(b + 76) != static_cast<uint32_t>(crc32(0L, b, 76))) return false;
  h.nonce = platform::get_le32(b + 8);
  h.start_length = platform::get_le32(b + 12);
  const char* id = reinterpret_cast<const char*>(b + 16);
  h.boot_id.assign(id, strnlen(id, BOOT_ID_SIZE));
  h.device = platform::get_le64(b + 56);
  h.inode = platform::get_le64(b + 64);
  // A heap file never grows past 2 GB: a longer starting length is no header of this kind.
  return h.start_length <= MAX_HEAP_FILE_SIZE;
}

void Remove_Journal(const std::string& path) { platform::delete_file(path); }

void Report_Write(const std::string& path, int64_t position, const void* bytes, int64_t count) {
  if (TKvx_File::Journal) TKvx_File::Journal->Wrote(path, position, bytes, count);
}

void Report_Sync(const std::string& path) {
  if (TKvx_File::Journal) TKvx_File::Journal->Synced(path);
}

}  // namespace

void TUndo_Journal::Override_Boot_Id(const std::string* id) { boot_id_override = id; }

TUndo_Journal::TUndo_Journal(std::string file_path)
    : file_path_(std::move(file_path)), path_(Path_For(file_path_)) {}

TUndo_Journal::~TUndo_Journal() {
  if (!file_.is_open()) return;
  file_.close();
  if (!in_series_) Remove_Journal(path_);
}

void TUndo_Journal::Discard(const std::string& file_path) {
  const std::string path = Path_For(file_path);
  if (platform::file_exists(path)) Remove_Journal(path);
}

TUEC TUndo_Journal::Recover(const std::string& file_path) {
  const std::string path = Path_For(file_path);
  if (!platform::file_exists(path)) return TUEC{0, 0};
  uint32_t err = 0;
  // The file is held the way its writer holds it (others may only read) for the whole of the
  // recovery: a journal is only ever used or removed when no live writer has the file open, since
  // the series of a live writer is not unfinished. Such a writer makes this a sharing violation.
  platform::File f;
  if (!f.open(file_path, platform::ACCESS_READ_WRITE, platform::SHARE_READ, platform::OPEN_EXISTING,
              &err)) {
    if (err == platform::ERR_FILE_NOT_FOUND || err == platform::ERR_PATH_NOT_FOUND) {
      Remove_Journal(path);  // the file is gone, and with it what the journal was for
      return TUEC{0, 0};
    }
    return TUEC{FACILITY_RUNTIME_IO, err};
  }
  std::string raw;
  if (!platform::read_whole_file(path, raw, &err)) return TUEC{FACILITY_RUNTIME_IO, err};
  const auto* b = reinterpret_cast<const uint8_t*>(raw.data());
  Header h;
  if (!Read_Header(b, raw.size(), h)) {
    Remove_Journal(path);  // no series was open
    return TUEC{0, 0};
  }
  uint64_t device = 0, inode = 0;
  if (!platform::file_identity(file_path, device, inode, &err)) {
    if (err == platform::ERR_FILE_NOT_FOUND || err == platform::ERR_PATH_NOT_FOUND) {
      Remove_Journal(path);  // the file is gone, and with it what the journal was for
      return TUEC{0, 0};
    }
    return TUEC{FACILITY_RUNTIME_IO, err};
  }
  if (device != h.device || inode != h.inode) {
    Remove_Journal(path);  // left beside another file of the same name
    return TUEC{0, 0};
  }
  // A series that began with the file empty makes it, and its maker commits as soon as the file
  // is whole (before anything is stored in it): nothing of it was told stored, and a making cut
  // short does not hold together, so it is undone whoever stopped it.
  const bool writer_died = !h.boot_id.empty() && h.boot_id == Boot_Id_Now() && h.start_length != 0;
  if (!writer_died) {
    // Every kept page goes back (those of the file's first bytes first kept, so the order does
    // not matter), and what the series added is cut off.
    for (size_t at = HEADER_SIZE; at <= raw.size() && raw.size() - at >= ENTRY_OVERHEAD;) {
      const uint32_t offset = platform::get_le32(b + at);
      const uint32_t n = platform::get_le32(b + at + 4);
      if (n > raw.size() - at - ENTRY_OVERHEAD) break;
      if (Entry_Check(h.nonce, b + at, 8ull + n) != platform::get_le32(b + at + 8 + n)) break;
      if (offset < h.start_length) {
        const uint32_t count = std::min<uint32_t>(n, h.start_length - offset);
        if (!f.write_at(offset, b + at + 8, count, &err)) return TUEC{FACILITY_RUNTIME_IO, err};
        Report_Write(file_path, offset, b + at + 8, count);
      }
      at += ENTRY_OVERHEAD + n;
    }
    if (!f.resize(h.start_length, &err)) return TUEC{FACILITY_RUNTIME_IO, err};
    if (TKvx_File::Journal) TKvx_File::Journal->Resized(file_path, h.start_length);
  }
  // The file holds together on the disk before the journal that could put it right goes.
  if (!f.flush(&err)) return TUEC{FACILITY_RUNTIME_IO, err};
  Report_Sync(file_path);
  f.close();
  platform::File j;
  const uint8_t zeros[HEADER_SIZE] = {};
  if (!j.open(path, platform::ACCESS_READ_WRITE, platform::SHARE_READ, platform::OPEN_EXISTING, &err) ||
      !j.write_at(0, zeros, HEADER_SIZE, &err) || !j.flush(&err))
    return TUEC{FACILITY_RUNTIME_IO, err};
  Report_Write(path, 0, zeros, HEADER_SIZE);
  Report_Sync(path);
  j.close();
  Remove_Journal(path);
  return TUEC{0, 0};
}

bool TUndo_Journal::Fail(uint32_t code) {
  error_ = TUEC{FACILITY_RUNTIME_IO, code != 0 ? code : platform::ERR_WRITE_FAULT};
  return false;
}

bool TUndo_Journal::Open_File() {
  uint32_t err = 0;
  const bool existed = platform::file_exists(path_);
  if (!file_.open(path_, platform::ACCESS_READ_WRITE, platform::SHARE_READ, platform::OPEN_ALWAYS, &err))
    return Fail(err);
  // A new journal must still be found after a restart.
  if (!existed && !platform::sync_folder_of(path_, &err)) return Fail(err);
  return true;
}

bool TUndo_Journal::Write_At(int64_t position, const uint8_t* bytes, size_t count) {
  uint32_t err = 0;
  if (!file_.write_at(static_cast<uint64_t>(position), bytes, count, &err)) return Fail(err);
  Report_Write(path_, position, bytes, static_cast<int64_t>(count));
  return true;
}

bool TUndo_Journal::Flush() {
  uint32_t err = 0;
  if (!file_.flush(&err)) return Fail(err);
  Report_Sync(path_);
  return true;
}

bool TUndo_Journal::Begin(int64_t length) {
  error_ = TUEC{0, 0};
  if (length < 0 || length > UINT32_MAX) return Fail(platform::ERR_INVALID_PARAMETER);
  if (!file_.is_open() && !Open_File()) return false;
  static uint32_t next_nonce = std::random_device{}();
  nonce_ = next_nonce;
  next_nonce += 0x9E3779B9u;
  start_length_ = length;
  page_kept_.assign(static_cast<size_t>((length + PAGE - 1) / PAGE), false);
  uint8_t h[HEADER_SIZE] = {};
  std::memcpy(h, MAGIC, sizeof MAGIC);
  platform::put_le32(h + 8, nonce_);
  platform::put_le32(h + 12, static_cast<uint32_t>(length));
  const std::string& id = Boot_Id_Now();
  std::memcpy(h + 16, id.data(), std::min(id.size(), BOOT_ID_SIZE));
  uint64_t device = 0, inode = 0;
  uint32_t err = 0;
  if (!platform::file_identity(file_path_, device, inode, &err)) return Fail(err);
  platform::put_le64(h + 56, device);
  platform::put_le64(h + 64, inode);
  platform::put_le32(h + 76, static_cast<uint32_t>(crc32(0L, h, 76)));
  if (!Write_At(0, h, HEADER_SIZE) || !Flush()) return false;
  end_ = HEADER_SIZE;
  in_series_ = true;
  return true;
}

bool TUndo_Journal::Keep(const uint8_t* view, int64_t position, int64_t count) {
  if (!in_series_) return Fail(platform::ERR_INVALID_FUNCTION);
  const int64_t end = std::min(position + count, start_length_);
  if (count <= 0 || position < 0 || position >= end) return true;
  bool kept = false;
  for (int64_t page = position / PAGE; page * PAGE < end; ++page) {
    if (page_kept_[static_cast<size_t>(page)]) continue;
    const int64_t lo = page * PAGE, n = std::min(PAGE, start_length_ - lo);
    entry_.resize(ENTRY_OVERHEAD + static_cast<size_t>(n));
    uint8_t* e = entry_.data();
    platform::put_le32(e, static_cast<uint32_t>(lo));
    platform::put_le32(e + 4, static_cast<uint32_t>(n));
    std::memcpy(e + 8, view + lo, static_cast<size_t>(n));
    platform::put_le32(e + 8 + n, Entry_Check(nonce_, e, 8 + static_cast<size_t>(n)));
    if (!Write_At(end_, e, entry_.size())) return false;
    end_ += static_cast<int64_t>(entry_.size());
    page_kept_[static_cast<size_t>(page)] = true;
    kept = true;
  }
  // A changed page of the file may be written out at any moment after this returns.
  return !kept || Flush();
}

bool TUndo_Journal::End() {
  if (!in_series_) return true;
  error_ = TUEC{0, 0};
  const uint8_t zeros[HEADER_SIZE] = {};
  if (!Write_At(0, zeros, HEADER_SIZE) || !Flush()) return false;
  in_series_ = false;
  page_kept_.clear();
  return true;
}

}  // namespace kvx

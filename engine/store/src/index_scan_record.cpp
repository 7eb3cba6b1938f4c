// The index-scan record of a cache entry: the identity (device, inode, size, last-write and
// last-change times) of the work's search index file when a scan of the file's index last found
// it sound, so that a later opening of the same unchanged file skips the scan. Any write to the
// file moves its last-change time, and a file put in its place has another inode, so a record
// that names the file as it stands now was made from these very bytes. The record's layout is in
// cache.h and doc/formats/cache_dat.md.
#include <string>

#include "dTools/spblbarr.h"
#include "engine_store/cache.h"
#include "kvutil/strtable.h"
#include "platform/byte_order.h"

namespace {

constexpr int32_t REC_INDEX_SCAN = 0x10001;
constexpr uint32_t RECORD_SIZE = 48;
constexpr uint32_t NANOSECONDS = 1000000000u;

std::string record_of(const dTools::file_identity& file) {
  std::string out;
  platform::append_le64(out, file.device);
  platform::append_le64(out, file.inode);
  platform::append_le64(out, file.size);
  platform::append_le64(out, uint64_t(file.written_seconds));
  platform::append_le32(out, file.written_nanoseconds);
  platform::append_le64(out, uint64_t(file.changed_seconds));
  platform::append_le32(out, file.changed_nanoseconds);
  return out;
}

// The identity the stored bytes name; false for bytes that do not hold one.
bool identity_of_record(const std::string& bytes, dTools::file_identity& out) {
  if (bytes.size() != RECORD_SIZE) return false;
  const char* b = bytes.data();
  out.device = platform::get_le64(b);
  out.inode = platform::get_le64(b + 8);
  out.size = platform::get_le64(b + 16);
  out.written_seconds = int64_t(platform::get_le64(b + 24));
  out.written_nanoseconds = platform::get_le32(b + 32);
  out.changed_seconds = int64_t(platform::get_le64(b + 36));
  out.changed_nanoseconds = platform::get_le32(b + 44);
  return out.written_nanoseconds < NANOSECONDS && out.changed_nanoseconds < NANOSECONDS;
}

}  // namespace

bool Tcache::index_scan_known(uint32_t id, const dTools::file_identity& file) {
  _open();
  if (!file_names || !file_names->has_index(id)) return false;
  std::string bytes;
  dTools::file_identity kept;
  return read_record(int32_t(id + 1), REC_INDEX_SCAN, bytes) && identity_of_record(bytes, kept) && kept == file;
}

void Tcache::keep_index_scan(uint32_t id, const dTools::file_identity& file) {
  _open();
  if (!file_names || !file_names->has_index(id)) return;
  const std::string record = record_of(file);
  std::string kept;
  if (read_record(int32_t(id + 1), REC_INDEX_SCAN, kept) && kept == record) return;
  mark_dirty();
  write_record(int32_t(id + 1), REC_INDEX_SCAN, record);
}

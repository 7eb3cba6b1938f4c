// The registration record of a cache entry: what the reference-work manager registered a static
// work by (its names, the engine version it needs, its type and topic names), kept so that a
// start can list the work without opening it. The record names the size and last-write time of
// the file it was read from; a file that changed since has no registration until it is opened
// and registered again. The record's layout is in cache.h.
#include <sys/stat.h>

#include <chrono>
#include <cstring>

#include "engine_store/cache.h"
#include "engine_store/record_values.h"
#include "kvutil/strtable.h"
#include "platform/byte_order.h"
#include "platform/paths.h"

namespace {

constexpr int32_t REC_REGISTRATION = 0x10000;

// The stamp of the file (links followed); false when it cannot be found.
bool file_stamp(const std::string& path, uint32_t stamp[3]) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  cache_file_stamp(status, stamp);
  return true;
}

void append_names(std::string& out, const std::vector<std::string>& names) {
  platform::append_le32(out, uint32_t(names.size()));
  for (const std::string& name : names) out.append(name.c_str(), std::strlen(name.c_str()) + 1);
}

// Reads the stored bytes front to back; every read is checked against what is left.
class Treader {
 public:
  explicit Treader(const std::string& bytes) : bytes_(bytes) {}
  bool word(uint32_t& out) {
    if (bytes_.size() - at_ < 4) return false;
    out = platform::get_le32(bytes_.data() + at_);
    at_ += 4;
    return true;
  }
  bool byte(uint8_t& out) {
    if (at_ >= bytes_.size()) return false;
    out = uint8_t(bytes_[at_++]);
    return true;
  }
  bool text(std::string& out) {
    const size_t end = bytes_.find('\0', at_);
    if (end == std::string::npos) return false;
    out.assign(bytes_, at_, end - at_);
    at_ = end + 1;
    return true;
  }
  bool names(std::vector<std::string>& out) {
    uint32_t n = 0;
    // Each name takes at least its zero byte.
    if (!word(n) || n > bytes_.size() - at_) return false;
    out.resize(n);
    for (std::string& name : out)
      if (!text(name)) return false;
    return true;
  }
  bool at_end() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

std::string record_of(const uint32_t stamp[3], const Twork_registration& r) {
  std::string out;
  for (int i = 0; i < 3; ++i) platform::append_le32(out, stamp[i]);
  out.push_back(char(r.has_required ? 1 : 0));
  out.append(reinterpret_cast<const char*>(r.required), 3);
  platform::append_le32(out, r.topic_names);
  out.append(r.full_name.c_str(), std::strlen(r.full_name.c_str()) + 1);
  out.append(r.short_name.c_str(), std::strlen(r.short_name.c_str()) + 1);
  append_names(out, r.text_types);
  append_names(out, r.paragraph_types);
  return out;
}

}  // namespace

void cache_file_stamp(const struct stat& status, uint32_t stamp[3]) {
  using namespace std::chrono;
  const auto time = file_clock::from_sys(sys_time<nanoseconds>(seconds(status.st_mtim.tv_sec) +
                                                               nanoseconds(status.st_mtim.tv_nsec)));
  const uint64_t ticks = uint64_t(time.time_since_epoch().count());
  stamp[0] = uint32_t(status.st_size);
  stamp[1] = uint32_t(ticks >> 32);
  stamp[2] = uint32_t(ticks);
}

bool Tcache::folder_stamp(const std::string& file, std::string& canonical, uint32_t stamp[3]) {
  const size_t cut = file.find_last_of("\\/");
  if (cut == std::string::npos || cut + 1 == file.size()) return false;
  const std::string folder = file.substr(0, cut + 1);
  struct stat status {};
  auto known = canonical_folders.find(folder);
  // A folder seen before is taken as resolved then while its name leads to the same folder (a
  // link retargeted since, or a folder put in its place, is resolved again).
  if (known != canonical_folders.end() &&
      (::stat(known->second.native.c_str(), &status) != 0 || uint64_t(status.st_dev) != known->second.device ||
       uint64_t(status.st_ino) != known->second.inode)) {
    canonical_folders.erase(known);
    known = canonical_folders.end();
  }
  if (known == canonical_folders.end()) {
    Tcanonical_folder resolved;
    resolved.native = platform::resolve_path(folder);
    resolved.canonical = canonical_file_name(folder);
    if (resolved.native.empty() || resolved.canonical.empty() || ::stat(resolved.canonical.c_str(), &status) != 0 ||
        !S_ISDIR(status.st_mode))
      return false;
    resolved.device = uint64_t(status.st_dev);
    resolved.inode = uint64_t(status.st_ino);
    known = canonical_folders.emplace(folder, std::move(resolved)).first;
  }
  canonical = known->second.canonical;
  if (canonical.back() != '/') canonical += '/';
  canonical += file.substr(cut + 1);
  // The file's own name is taken as named unless it is a link, which canonical_file_name resolves.
  if (::lstat(canonical.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  cache_file_stamp(status, stamp);
  return true;
}

bool Tcache::registration(const char* file_name, Twork_registration& out) {
  const std::string key = canonical_file_name(file_name ? file_name : "");
  uint32_t stamp[3];
  return file_stamp(key, stamp) && registration(key, stamp, out);
}

bool Tcache::registration(const std::string& key, const uint32_t stamp[3],
                          Twork_registration& out) {
  _open();
  if (!file_names) return false;
  const uint32_t i = file_names->index(key.c_str());
  if (!file_names->has_index(i) || i >= file_sizes.size() || file_sizes[i] != stamp[0] ||
      file_times_high[i] != stamp[1] || file_times_low[i] != stamp[2])
    return false;
  std::string bytes;
  if (!read_record(int32_t(i + 1), REC_REGISTRATION, bytes)) return false;
  Treader reader(bytes);
  uint32_t kept[3];
  uint8_t has_required = 0;
  Twork_registration r;
  if (!reader.word(kept[0]) || !reader.word(kept[1]) || !reader.word(kept[2]) ||
      std::memcmp(kept, stamp, sizeof kept) != 0 || !reader.byte(has_required) || has_required > 1 ||
      !reader.byte(r.required[0]) || !reader.byte(r.required[1]) || !reader.byte(r.required[2]) ||
      !reader.word(r.topic_names) || !reader.text(r.full_name) || !reader.text(r.short_name) ||
      !reader.names(r.text_types) || !reader.names(r.paragraph_types) || !reader.at_end())
    return false;
  r.has_required = has_required == 1;
  out = std::move(r);
  return true;
}

void Tcache::keep_registration(uint32_t id, const Twork_registration& registration) {
  _open();
  if (!file_names || !file_names->has_index(id) || id >= file_sizes.size()) return;
  const uint32_t stamp[3] = {file_sizes[id], file_times_high[id], file_times_low[id]};
  const std::string record = record_of(stamp, registration);
  std::string kept;
  if (read_record(int32_t(id + 1), REC_REGISTRATION, kept) && kept == record) return;
  mark_dirty();
  write_record(int32_t(id + 1), REC_REGISTRATION, record);
}

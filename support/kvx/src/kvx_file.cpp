#include "kvx_file.h"

#include <cstring>
#include <vector>

namespace kvx {

std::atomic<uint64_t> TKvx_File::Reads_Past_End{0};
TKvx_File::TJournal* TKvx_File::Journal = nullptr;

TKvx_File::~TKvx_File() { Done(); }

bool TKvx_File::Open(std::string_view path, bool recovered) {
  Done();
  name_ = std::string(path);
  // A series of changes that a stopped machine left unfinished is undone before anything reads
  // the file.
  Error = recovered ? TUEC{0, 0} : TUndo_Journal::Recover(name_);
  if (Error.Code != 0) return false;
  uint32_t err = 0;
  if (!file_.open(path, platform::ACCESS_READ_WRITE, platform::SHARE_READ, platform::OPEN_EXISTING,
                  &err)) {
    Error = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_GEN_FAILURE};
    return false;
  }
  uint64_t sz = file_.size(&err);
  if (sz == UINT64_MAX) {
    file_.close();
    Error = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_GEN_FAILURE};
    return false;
  }
  size_ = static_cast<int64_t>(sz);
  if (!map_.map(file_.fd(), static_cast<size_t>(size_), &err)) {
    file_.close();
    Error = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_GEN_FAILURE};
    return false;
  }
  undo_ = std::make_unique<TUndo_Journal>(name_);
  Error = TUEC{0, 0};
  return true;
}

void TKvx_File::Done() {
  map_.unmap();
  // The journal goes while the file is still held: once the file is let go, another process may
  // open it and begin a journal of its own under the same name.
  undo_.reset();
  if (file_.is_open()) file_.close();
}

bool TKvx_File::Begin_Change(TUEC& status) {
  if (!undo_ || undo_->In_Series()) return true;
  if (undo_->Begin(size_)) return true;
  status = undo_->Last_Error();
  return false;
}

bool TKvx_File::Keep(int64_t position, int64_t count) {
  TUEC status;
  if (!file_.is_open() || !Begin_Change(status)) return false;
  return undo_->Keep(map_.data(), position, count);
}

int64_t TKvx_File::Read(int64_t position, void* buffer, int64_t count, TUEC& status) {
  status = TUEC{0, 0};
  if (count <= 0) return 0;
  if (position < 0 || !file_.is_open()) {
    status = TUEC{FACILITY_RUNTIME_IO, platform::ERR_INVALID_PARAMETER};
    return 0;
  }
  if (position + count > size_) Reads_Past_End.fetch_add(1, std::memory_order_relaxed);
  if (position + count <= static_cast<int64_t>(map_.size())) {
    std::memcpy(buffer, map_.data() + position, static_cast<size_t>(count));
    return count;
  }
  size_t done = 0;
  uint32_t err = 0;
  if (!file_.read_at(static_cast<uint64_t>(position), buffer, static_cast<size_t>(count), &done,
                     &err)) {
    status = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_READ_FAULT};
  }
  return static_cast<int64_t>(done);
}

int64_t TKvx_File::Write(int64_t position, const void* buffer, int64_t count, TUEC& status, bool keep) {
  status = TUEC{0, 0};
  if (count <= 0) return 0;
  if (position < 0 || !file_.is_open()) {
    status = TUEC{FACILITY_RUNTIME_IO, platform::ERR_INVALID_PARAMETER};
    return 0;
  }
  if (!Begin_Change(status)) return 0;
  if (keep && position < undo_->Start_Length() && !undo_->Keep(map_.data(), position, count)) {
    status = undo_->Last_Error();
    return 0;
  }
  if (position + count <= static_cast<int64_t>(map_.size())) {
    std::memcpy(map_.data() + position, buffer, static_cast<size_t>(count));
    if (Journal) Journal->Wrote(name_, position, buffer, count);
    return count;
  }
  uint32_t err = 0;
  if (!file_.write_at(static_cast<uint64_t>(position), buffer, static_cast<size_t>(count), &err)) {
    status = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_WRITE_FAULT};
    // Part of the bytes may have reached the file; ask it for its size again.
    uint64_t sz = file_.size();
    if (sz != UINT64_MAX) size_ = static_cast<int64_t>(sz);
    return 0;
  }
  if (position + count > size_) size_ = position + count;
  // The file grew past the mapping: the mapping follows.
  if (!map_.remap(static_cast<size_t>(size_), &err)) {
    status = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_WRITE_FAULT};
    return 0;
  }
  if (Journal) Journal->Wrote(name_, position, buffer, count);
  return count;
}

int64_t TKvx_File::Copy(int64_t from, int64_t to, int64_t count, TUEC& status, bool keep) {
  status = TUEC{0, 0};
  if (count <= 0) return 0;
  const int64_t mapped = static_cast<int64_t>(map_.size());
  if (from < 0 || to < 0 || from + count > mapped || to + count > mapped || !file_.is_open()) {
    // Outside the mapping: through a buffer.
    std::vector<uint8_t> buffer(static_cast<size_t>(count));
    if (Read(from, buffer.data(), count, status) != count) return 0;
    return Write(to, buffer.data(), count, status, keep);
  }
  if (!Begin_Change(status)) return 0;
  if (keep && to < undo_->Start_Length() && !undo_->Keep(map_.data(), to, count)) {
    status = undo_->Last_Error();
    return 0;
  }
  std::memmove(map_.data() + to, map_.data() + from, static_cast<size_t>(count));
  if (Journal) Journal->Wrote(name_, to, map_.data() + to, count);
  return count;
}

int64_t TKvx_File::Extend(int64_t n) {
  if (!Extendable) return n == 0 ? -1 : 0;
  if (n <= 0) return 0;
  if (size_ + n > MAX_HEAP_FILE_SIZE) return 0;
  TUEC status;
  if (!Set_Size(size_ + n, status)) return 0;
  return n;
}

bool TKvx_File::Set_Size(int64_t size, TUEC& status) {
  status = TUEC{0, 0};
  if (size < 0 || !file_.is_open()) {
    status = TUEC{FACILITY_RUNTIME_IO, platform::ERR_INVALID_PARAMETER};
    return false;
  }
  // A cut outside a series (mounting cuts off an extension that a killed process left
  // unfinished, which no commit uses, and which a later mount cuts again should this cut not
  // reach the disk) needs nothing kept; inside one, what it cuts off of the last commit is kept
  // first.
  const bool cut_now = size < size_ && undo_ && !undo_->In_Series();
  if (!cut_now && !Begin_Change(status)) return false;
  if (!cut_now && size < size_ && size < undo_->Start_Length() && !undo_->Keep(map_.data(), size, size_ - size)) {
    status = undo_->Last_Error();
    return false;
  }
  uint32_t err = 0;
  // A file that shrinks leaves the mapping first; one that grows takes its room on the device.
  if (size < size_ && !map_.remap(static_cast<size_t>(size), &err)) {
    status = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_WRITE_FAULT};
    return false;
  }
  const bool resized = size > size_ ? file_.allocate(static_cast<uint64_t>(size), &err)
                                    : file_.resize(static_cast<uint64_t>(size), &err);
  if (!resized || !map_.remap(static_cast<size_t>(size), &err)) {
    status = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_WRITE_FAULT};
    map_.remap(static_cast<size_t>(size_));
    return false;
  }
  size_ = size;
  if (Journal) Journal->Resized(name_, size);
  return true;
}

bool TKvx_File::Sync() {
  // Pages changed through the mapping are dirty pages of the file like any other: the file's
  // sync writes them too.
  if (!file_.is_open() || !file_.flush()) return false;
  if (Journal) Journal->Synced(name_);
  // The state on the disk is the new commit: what the series kept of the old one is no longer
  // needed.
  return !undo_ || undo_->End();
}

}  // namespace kvx

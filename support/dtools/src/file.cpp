#include "dTools/file.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <new>
#include <thread>

#include "dTools/storage_events.h"
#include "kvutil/filepointer.h"
#include "platform/errors.h"

namespace dTools {

namespace {
constexpr uint64_t PAGE = 4096;

uint64_t round_to_pages(uint64_t n) { return (n + PAGE - 1) / PAGE * PAGE; }

// Charges the part of `need` that `charged` does not cover yet; true when it fits.
bool charge(int32_t account, uint64_t need, uint64_t& charged) {
  if (need <= charged) return true;
  uint64_t delta = need - charged;
  if (delta > static_cast<uint64_t>(INT32_MAX)) return false;
  if (!File_Space_For(account, static_cast<int32_t>(delta))) return false;
  charged = need;
  return true;
}

void give_back(int32_t account, uint64_t charged) {
  if (charged > 0) File_Space_For(account, -static_cast<int32_t>(std::min<uint64_t>(charged, INT32_MAX)));
}

// Another process's handle may keep the file from this one for a moment (a write of its own
// under way): such a refusal is tried again for this long before it stands. A handle that keeps
// writing enabled (a compile) holds the file far longer, and is not waited for.
constexpr auto BUSY_WAIT = std::chrono::milliseconds(500);

// Runs `attempt` until it does not fail with a sharing violation or the busy wait is over.
template <class Attempt>
bool while_busy(Attempt attempt, uint32_t& err) {
  const auto until = std::chrono::steady_clock::now() + BUSY_WAIT;
  auto pause = std::chrono::milliseconds(1);
  while (!attempt(err)) {
    if (err != platform::ERR_SHARING_VIOLATION || std::chrono::steady_clock::now() >= until)
      return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  return true;
}
}  // namespace

// A writeable file holds write access towards other handles only while it is in write mode, and
// shared reading the rest of the time: the processes that have one file open read it side by
// side, and one of them writes while no other has it open; readers never see a change midway.
file::file(const char* name, bool writeable) : _writeable(writeable) {
  if (name == nullptr || *name == '\0') throw dTools_error("CreateFile", platform::ERR_INVALID_NAME);
  uint32_t err = 0;
  _created = writeable && !platform::file_exists(name);
  const bool opened = while_busy(
      [&](uint32_t& e) {
        return _file_handle.open_held_as(
            name, writeable ? platform::ACCESS_READ_WRITE : platform::ACCESS_READ,
            platform::ACCESS_READ, platform::SHARE_READ,
            writeable ? platform::OPEN_ALWAYS : platform::OPEN_EXISTING, &e);
      },
      err);
  if (!opened) throw dTools_error("CreateFile", err);
  _path = _file_handle.path();
  _changed = _created;
}

file::~file() {
  // The write view goes first: pages still mapped would each be made read-only again, with the
  // processors told one page at a time, while the flush writes them out (see enable_write).
  release_write_view();
  if (_changed) flush();
  release_read_view();
  _file_handle.close();
  // The room its views took goes back to the accounts, so that works closed and opened again
  // (each set of works the viewer asks for) find it again.
  give_back(Mapped_Index_Size, _mapped_charged);
  give_back(Local_Index_Size, _local_charged);
}

void file::flush() {
  _flush_error = TUEC{0, 0};
  uint32_t err = 0;
  // Pages changed through the write view are the file's own pages in the system's cache, which
  // the file's flush writes out with the rest: a sync of the view first (msync) would flush the
  // device a second time for nothing.
  if (!_file_handle.flush(&err)) {
    _flush_error = TUEC{0, err != 0 ? err : platform::ERR_WRITE_FAULT};
    return;
  }
  if (_created) {
    if (!platform::sync_folder_of(_path, &err)) {
      _flush_error = TUEC{0, err != 0 ? err : platform::ERR_WRITE_FAULT};
      return;
    }
    _created = false;
  }
  _changed = false;
  events::synced(_path);
}

uint64_t file::size() {
  uint32_t err = 0;
  uint64_t s = _file_handle.size(&err);
  if (s == UINT64_MAX) throw dTools_error("GetFileSize", err);
  return s;
}

bool file::mapping_budget_for(uint64_t bytes) {
  return charge(Mapped_Index_Size, round_to_pages(bytes), _mapped_charged);
}

uint8_t* file::base() {
  _last_error = TUEC{0, 0};
  // In write mode the file changes size only through resize, which keeps the write view at the
  // file's size: no need to ask the system again.
  if (_base_write != nullptr) {
    _view_size = _write_map.size();
    return _base_write;
  }
  _view_size = 0;
  uint64_t sz = size();
  if (sz == 0) return nullptr;

  if (_write_count > 0) {
    if (_base_write == nullptr) {
      if (!mapping_budget_for(sz)) {
        _last_error = TUEC{0, platform::ERR_NOT_ENOUGH_MEMORY};
        return nullptr;
      }
      uint32_t err = 0;
      if (!_write_map.open_on(_file_handle, true, &err) || _write_map.mutable_data() == nullptr) {
        _write_map.close();
        _last_error = TUEC{0, err != 0 ? err : platform::ERR_GEN_FAILURE};
        return nullptr;
      }
      _base_write = _write_map.mutable_data();
      _changed = true;
    }
    _view_size = _write_map.size();
    return _base_write;
  }

  if (_base_read != nullptr) {
    _view_size = _heap_copy ? _heap_size : _read_map.size();
    return const_cast<uint8_t*>(_base_read);
  }

  if (mapping_budget_for(sz)) {
    uint32_t err = 0;
    // Each view maps the file the handle holds open (and share-locked), not whatever its name
    // names now.
    if (!_read_map.open_on(_file_handle, false, &err) || _read_map.data() == nullptr) {
      _read_map.close();
      _last_error = TUEC{0, err != 0 ? err : platform::ERR_GEN_FAILURE};
      return nullptr;
    }
    _base_read = _read_map.data();
    _view_size = _read_map.size();
    return const_cast<uint8_t*>(_base_read);
  }

  // No room for another mapping: a file outside write mode is read into the heap.
  if (_write_count != 0 || !charge(Local_Index_Size, sz, _local_charged)) {
    _last_error = TUEC{0, platform::ERR_NOT_ENOUGH_MEMORY};
    return nullptr;
  }
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[sz]);
  if (!copy) {
    _last_error = TUEC{0, platform::ERR_NOT_ENOUGH_MEMORY};
    return nullptr;
  }
  size_t done = 0;
  uint32_t err = 0;
  if (!_file_handle.read_at(0, copy.get(), sz, &done, &err) || done != sz) {
    _last_error = TUEC{0, err != 0 ? err : platform::ERR_READ_FAULT};
    return nullptr;
  }
  _heap_copy = std::move(copy);
  _heap_size = sz;
  _base_read = _heap_copy.get();
  _view_size = sz;
  return _heap_copy.get();
}

bool file::holds(const void* p) const {
  auto in = [p](const uint8_t* base, uint64_t size) {
    auto* b = static_cast<const uint8_t*>(p);
    return base != nullptr && b >= base && b < base + size;
  };
  return in(_base_read, _heap_copy ? _heap_size : _read_map.size()) || in(_base_write, _write_map.size());
}

void file::enable_write(bool on) {
  if (!_writeable) {
    if (on) throw dTools_error("not writeable", 0, dTools_error::invalid_operation);
    return;
  }
  if (on && _write_count == 0) {
    uint32_t err = 0;
    if (!while_busy(
            [this](uint32_t& e) {
              return _file_handle.share_as(platform::ACCESS_READ_WRITE, platform::SHARE_READ, &e);
            },
            err))
      throw dTools_error("CreateFile", err);
  }
  _write_count += on ? 1 : -1;
  if (_write_count == 0) {
    // The view is released before the flush: the changed pages stay the file's pages in the
    // system's cache and the flush writes them all the same, but unmapped they need not each be
    // made read-only again first (which costs every processor a round of messages per page: a
    // compiled Bible's flush took longer than its writing).
    release_write_view();
    if (_changed) flush();
    // A heap copy made before the writes no longer shows the file.
    if (_heap_copy) release_read_view();
    _file_handle.share_as(platform::ACCESS_READ, platform::SHARE_READ);
  }
}

void file::release_read_view() {
  _read_map.close();
  _heap_copy.reset();
  _heap_size = 0;
  _base_read = nullptr;
}

void file::release_write_view() {
  // The changed pages stay in the system's cache, which writes them back in its own time.
  _write_map.close();
  _base_write = nullptr;
}

void file::resize(uint64_t n) {
  release_read_view();
  uint32_t err = 0;
  if (_base_write != nullptr && n != 0 && mapping_budget_for(n)) {
    // The write view follows the new size where it is (or moves, keeping its pages mapped).
    if (!_write_map.resize(static_cast<size_t>(n), &err) || _write_map.mutable_data() == nullptr) {
      release_write_view();
      throw dTools_error("SetEndOfFile", err);
    }
    _base_write = _write_map.mutable_data();
    _changed = true;
    events::resized(_path, n);
    return;
  }
  release_write_view();
  if (!_file_handle.resize(n, &err)) throw dTools_error("SetEndOfFile", err);
  _changed = true;
  events::resized(_path, n);
}

}  // namespace dTools

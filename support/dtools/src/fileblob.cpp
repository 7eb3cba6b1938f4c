#include "dTools/fileblob.h"

#include "platform/errors.h"

namespace dTools {

abstract_blob::abstract_blob(uint32_t allocation) : _allocation(allocation == 0 ? 1 : allocation) {}

uint32_t abstract_blob::allocation(uint32_t n) {
  uint32_t old = _allocation;
  _allocation = n == 0 ? 1 : n;
  return old;
}

uint64_t abstract_blob::required(uint64_t n) const {
  return (n + _allocation - 1) / _allocation * _allocation;
}

uint32_t abstract_blob::size(uint32_t n) {
  _last_error = TUEC{0, 0};
  uint32_t old = _logical;
  if (n > _physical) {
    _last_error = realloc(n);
    if (_last_error.Code != 0) return 0;
  } else {
    _logical = n;
  }
  return old;
}

file_blob::file_blob(const char* name, bool writeable, uint32_t allocation)
    : abstract_blob(allocation), _file(name, writeable) {
  _base = _file.base();
  uint64_t sz = _base != nullptr ? _file.view_size() : _file.size();
  if (sz > UINT32_MAX) {
    // Positions in these files are 32-bit; a longer file is left as it is.
    _base = nullptr;
    _keep_length = true;
    _last_error = TUEC{0, platform::ERR_INVALID_DATA};
    return;
  }
  _logical = _physical = static_cast<uint32_t>(sz);
  _last_error = _base != nullptr ? _file.get_last_error() : TUEC{0, 1};
}

file_blob::~file_blob() {
  if (_keep_length || !_file.writeable()) return;
  try {
    if (_file.size() != _logical) _file.resize(_logical);
  } catch (const dTools_error&) {
    // The file keeps its longer length; its contents end at the logical size all the same.
  }
}

bool file_blob::take_view() {
  _base = _file.base();
  if (_base != nullptr && _file.view_size() < _physical) _base = nullptr;
  return _base != nullptr;
}

TUEC file_blob::realloc(uint32_t n) {
  _last_error = TUEC{0, 0};
  uint64_t req = required(n);
  if (req > UINT32_MAX) {
    _last_error = TUEC{0, platform::ERR_DISK_FULL};
    return _last_error;
  }
  uint32_t old_physical = _physical;
  uint64_t current = 0;
  try {
    current = _file.size();
    if (req != current) _file.resize(req);
  } catch (const dTools_error& e) {
    // The views are gone but the file has its old length: take the old view again.
    take_view();
    _last_error = TUEC{0, e.os_error() != 0 ? e.os_error() : platform::ERR_WRITE_FAULT};
    return _last_error;
  }
  _physical = static_cast<uint32_t>(req);
  if (req != current && !take_view()) {
    // No view of the new size: go back to the old length, whose view was granted before.
    TUEC file_error = _file.get_last_error();
    _last_error = file_error.Code != 0 ? file_error : TUEC{0, platform::ERR_NOT_ENOUGH_MEMORY};
    _physical = old_physical;
    try {
      _file.resize(current);
    } catch (const dTools_error&) {
    }
    take_view();
    return _last_error;
  }
  _logical = n;
  return _last_error;
}

bool file_blob::cut_to_contents() {
  _base = nullptr;
  try {
    if (_file.size() != _logical) _file.resize(_logical);
  } catch (const dTools_error& e) {
    _last_error = TUEC{0, e.os_error() != 0 ? e.os_error() : platform::ERR_WRITE_FAULT};
    return false;
  }
  _physical = _logical;
  return true;
}

bool file_blob::flush_now() {
  _file.flush();
  take_view();
  return _file.flush_error().Code == 0;
}

void file_blob::enable_write(bool on) {
  _file.enable_write(on);
  take_view();
}

}  // namespace dTools

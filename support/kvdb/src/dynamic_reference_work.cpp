#include "dynamic_reference_work.h"

#include <cstring>
#include <new>

namespace kvdb {

namespace {
constexpr uint32_t ALLOCATION = 4096;
constexpr int32_t READ_ONLY_SECTION = 10;
constexpr int32_t READ_ONLY_KEY = 19;
}  // namespace

Tdynamic_reference_work::Tdynamic_reference_work(const char* file_name, bool write_flag)
    : _file_name(file_name != nullptr ? file_name : "") {
  try {
    _array = std::make_unique<dTools::sparse_blob_array>(_file_name.c_str(), true, ALLOCATION);
  } catch (const dTools::dTools_error&) {
    _status = TUEC{26, 1};
    return;
  } catch (const std::bad_alloc&) {
    _status = TUEC{26, 1};
    return;
  }
  // An array that could not map its file, or a file that is not a sparse blob array, cannot
  // serve the work: the open fails rather than showing an empty database.
  if (_array->get_last_error().Code != 0) {
    _array.reset();
    _status = TUEC{26, 1};
    return;
  }
  if (write_flag) enable_writing();
}

Tdynamic_reference_work::~Tdynamic_reference_work() {
  // Leaving write mode takes the file's view again, which asks the file for its size; a failure
  // there must not escape the destructor (the array still closes the file).
  try {
    if (_write_enabled) disable_writing();
  } catch (const dTools::dTools_error&) {
  }
}

void Tdynamic_reference_work::enable_writing() {
  if (_array == nullptr || _write_enabled) return;
  try {
    _array->enable_write(true);
    _write_enabled = true;
  } catch (const dTools::dTools_error&) {
  }
}

void Tdynamic_reference_work::disable_writing() {
  if (_array == nullptr || !_write_enabled) return;
  _array->enable_write(false);
  _write_enabled = false;
}

bool Tdynamic_reference_work::remove(int32_t row, int32_t column) {
  if (_array == nullptr) return false;
  _modified = true;
  try {
    _array->remove(row, column);
  } catch (const dTools::dTools_error&) {
    return false;
  }
  return !_array->has_element(row, column);
}

bool Tdynamic_reference_work::read_only() { return _read_only; }

bool Tdynamic_reference_work::set_read_only(bool value) {
  _read_only = value;
  uint8_t byte = value ? 1 : 0;
  return write(READ_ONLY_SECTION, READ_ONLY_KEY, &byte, 1);
}

bool Tdynamic_reference_work::read(int32_t row, int32_t column, void* buffer, int32_t length) {
  if (_array == nullptr) return false;
  dTools::blob_interface view;
  if (!_array->read(view, row, column)) return false;
  if (length > 0 && buffer != nullptr) {
    uint32_t n = view.size() < static_cast<uint32_t>(length) ? view.size() : static_cast<uint32_t>(length);
    if (n != 0) std::memcpy(buffer, view.base(), n);
  }
  return true;
}

bool Tdynamic_reference_work::write(int32_t row, int32_t column, const void* data, int32_t length) {
  if (_array == nullptr || length < 0 || (length > 0 && data == nullptr)) return false;
  _modified = true;
  try {
    if (length == 0) {
      _array->remove(row, column);
      return !_array->has_element(row, column);
    }
    _array->write(row, column,
                  dTools::blob_interface(static_cast<uint8_t*>(const_cast<void*>(data)), static_cast<uint32_t>(length)));
  } catch (const dTools::dTools_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return _array->get_last_error().Code == 0;
}

int32_t Tdynamic_reference_work::size(int32_t row, int32_t column) {
  if (_array == nullptr) return -1;
  dTools::blob_interface view;
  if (!_array->read(view, row, column)) return -1;
  return static_cast<int32_t>(view.size());
}

int32_t Tdynamic_reference_work::first_key(int32_t row) {
  if (_array == nullptr) return -1;
  if (_array->has_element(row, 0)) return 0;
  return find_next(row, 0);
}

int32_t Tdynamic_reference_work::next_key(int32_t row, int32_t column) { return find_next(row, column); }

int32_t Tdynamic_reference_work::find_next(int32_t row, int32_t column) {
  int32_t c = 0;
  if (_array == nullptr || !_array->find_next(c, row, column, 1)) return -1;
  return c;
}

int32_t Tdynamic_reference_work::previous_key(int32_t row, int32_t column) { return find_previous(row, column); }

int32_t Tdynamic_reference_work::find_previous(int32_t row, int32_t column) {
  int32_t c = 0;
  if (_array == nullptr || column == 0 || !_array->find_previous(c, row, column, 1)) return -1;
  return c;
}

int32_t Tdynamic_reference_work::last_key(int32_t row) { return find_last(row); }

int32_t Tdynamic_reference_work::find_last(int32_t row) {
  int32_t c = 0;
  if (_array == nullptr || !_array->get_last(c, row)) return -1;
  return c;
}

}  // namespace kvdb

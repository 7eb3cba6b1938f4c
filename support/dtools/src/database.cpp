/*
 * Gives callers plain functions over an array handle: a key becomes a signed column, the array's
 * own method does the work, and its result comes back as a size, a flag, a key or DB_NO_KEY.
 * Opening tries the mapped form and falls back to the one that reads through the file handle; the
 * later calls work on either. Errors live in two places, the pair kept here for the module and the
 * last error of each array.
 */
#include "dTools/database.h"

#include <cstring>

#include "dTools/file_spblbarr.h"
#include "platform/errors.h"

namespace dTools {

namespace {
// One pair for the whole process, not one per array or thread; the next set replaces it.
TUEC module_pair{DTOOLS_FACILITY, 0};

// The bits stay as they are: key 0xFFFFFFFF is column -1, and key_of turns it back.
int32_t column(uint32_t key) { return static_cast<int32_t>(key); }
uint32_t key_of(int32_t c) { return static_cast<uint32_t>(c); }
}  // namespace

// The facility is DTOOLS_FACILITY even for code 0, so success shows in Code alone.
TUEC set_error(uint32_t code) {
  module_pair = TUEC{DTOOLS_FACILITY, code};
  return module_pair;
}

TUEC module_error() { return module_pair; }

// Keeps the pair's own facility, which set_error would replace.
TUEC set_module_error(TUEC pair) {
  module_pair = pair;
  return module_pair;
}

// The failed mapped array is deleted before the file is opened again. The fallback is returned
// unchecked, so ask db_last_error; opened as writeable, it reports an error and throws on writes.
db_array db_open(const char* name, bool writeable) {
  auto* mapped = new sparse_blob_array(name, writeable, 4096);
  if (mapped->get_last_error().Code == 0) return mapped;
  delete mapped;
  return new file_sparse_blob_array(name, writeable);
}

// The index-only check and the memory serve the mapped form alone; the fallback scans the file's
// layout itself.
db_array db_open_for_lookups(const char* name, index_scan_memory* memory) {
  auto* mapped = new sparse_blob_array(name, false, 4096, open_check::index_only, memory);
  if (mapped->get_last_error().Code == 0) return mapped;
  delete mapped;
  return new file_sparse_blob_array(name, false);
}

bool db_close(db_array a) {
  delete a;
  return true;
}

// On the fallback form start throws, while stop does nothing.
void db_batch_start(db_array a) { a->enable_write(true); }
void db_batch_stop(db_array a) { a->enable_write(false); }
TUEC db_last_error(db_array a) { return a->get_last_error(); }

// 0 means either no record or an empty one.
uint32_t db_data_size(db_array a, int32_t row, uint32_t key) {
  blob_interface view;
  return a->read(view, row, column(key)) ? view.size() : 0;
}

bool db_delete_record(db_array a, int32_t row, uint32_t key) {
  a->remove(row, column(key));
  return true;
}

uint32_t db_first_key(db_array a, int32_t row) {
  int32_t c = 0;
  return a->get_first(c, row) ? key_of(c) : DB_NO_KEY;
}

uint32_t db_last_key(db_array a, int32_t row) {
  int32_t c = 0;
  return a->get_last(c, row) ? key_of(c) : DB_NO_KEY;
}

uint32_t db_next(db_array a, int32_t row, uint32_t key) {
  int32_t c = 0;
  return a->find_next(c, row, column(key), 1) ? key_of(c) : DB_NO_KEY;
}

uint32_t db_prior(db_array a, int32_t row, uint32_t key) {
  int32_t c = 0;
  return a->find_previous(c, row, column(key), 1) ? key_of(c) : DB_NO_KEY;
}

// n steps on from key; db_next is the case n = 1.
uint32_t db_index_to_key(db_array a, int32_t row, uint32_t n, uint32_t key) {
  int32_t c = 0;
  return a->find_next(c, row, column(key), n) ? key_of(c) : DB_NO_KEY;
}

// The bounds arrive as signed columns: last = 0xFFFFFFFF becomes -1, which lies below 0.
uint32_t db_record_count_within_range(db_array a, int32_t row, uint32_t first, uint32_t last) {
  return a->count(row, column(first), column(last));
}

bool db_get_blob(db_array a, int32_t row, uint32_t key, Tblob_base* blob) {
  blob_interface view;
  if (blob == nullptr || !a->read(view, row, column(key)) || !view.has_data()) return false;
  if (blob->resize(view.size()).Code != 0) return false;
  std::memcpy(blob->get_buffer(), view.base(), view.size());
  return true;
}

// No copy is made here, so use data before the next call on the array: the fallback form refills
// one buffer at each read.
bool db_view(db_array a, int32_t row, uint32_t key, const uint8_t*& data, uint32_t& size) {
  blob_interface view;
  if (!a->read(view, row, column(key)) || !view.has_data()) return false;
  data = view.base();
  size = view.size();
  return true;
}

// A 10-byte record fills a 4-byte buffer and still gives true; a 3-byte record leaves the rest of
// the buffer untouched. db_data_size tells the real length.
bool db_get_data(db_array a, int32_t row, uint32_t key, void* buffer, uint32_t size) {
  blob_interface view;
  if (!a->read(view, row, column(key))) return false;
  uint32_t n = view.size() < size ? view.size() : size;
  if (n != 0 && buffer != nullptr) std::memcpy(buffer, view.base(), n);
  return true;
}

bool db_read(db_array a, int32_t row, uint32_t key, std::string& text) {
  blob_interface view;
  if (!a->read(view, row, column(key))) return false;
  const char* p = reinterpret_cast<const char*>(view.base());
  uint32_t n = view.size();
  // Text ends at the first zero byte, or at the record's end when there is none.
  const void* zero = n != 0 ? std::memchr(p, 0, n) : nullptr;
  text.assign(p, zero != nullptr ? static_cast<const char*>(zero) - p : n);
  return true;
}

void db_save_data(db_array a, int32_t row, uint32_t key, const void* data, uint32_t size) {
  // Tested before the null check, so null data with size 0 removes the record.
  if (size == 0) {
    a->remove(row, column(key));
    return;
  }
  if (data == nullptr) {
    // Nothing to store: the record stays as it is, and db_last_error says why.
    a->set_last_error(set_error(platform::ERR_INVALID_PARAMETER));
    return;
  }
  a->write(row, column(key), blob_interface(static_cast<uint8_t*>(const_cast<void*>(data)), size));
}

void db_save_blob(db_array a, int32_t row, uint32_t key, Tblob_base* blob) {
  if (blob == nullptr) {
    // No blob is not an empty blob: nothing is stored and the record stays as it is.
    a->set_last_error(set_error(platform::ERR_INVALID_PARAMETER));
    return;
  }
  // An empty blob has size 0 and so removes the record.
  db_save_data(a, row, key, blob->get_buffer(), blob->size());
}

}  // namespace dTools

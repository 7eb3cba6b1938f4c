#pragma once
// The procedural face of the sparse blob array: open a file as an array and read and write its
// records by (row, key). Keys are the array's columns, handed over as unsigned numbers with
// 0xFFFFFFFF for "none".
#include <cstdint>
#include <string>

#include "dTools/spblbarr.h"
#include "kvutil/blob.h"
#include "kvutil/uec.h"

class Tnumeric_array_base;

namespace dTools {

using db_array = sparse_blob_array_base*;
constexpr uint32_t DB_NO_KEY = 0xFFFFFFFFu;

// Opens the file as a mapped array (allocation 4096); when that reports an error, as an array
// read through positioned reads instead. dTools_error "CreateFile" reaches the caller. The caller
// reads the outcome with db_last_error.
db_array db_open(const char* name, bool writeable);
// Opens the file for reading only, for lookups: mapped, opening checks the header and the index
// and each record is checked when it is read (open_check::index_only; a damaged record reads as
// none and db_last_error gives {30, 13}); when it cannot be mapped, as db_open(name, false). With
// a memory, the index of a file that it knows as scanned sound, unchanged since, is not scanned
// again (sparse_blob_array's constructor).
db_array db_open_for_lookups(const char* name, index_scan_memory* memory = nullptr);
// Destroys the array: the file is cut to its contents and closed.
bool db_close(db_array a);
// One outer write level around a batch of changes, so that the view is flushed once.
void db_batch_start(db_array a);
void db_batch_stop(db_array a);
TUEC db_last_error(db_array a);

uint32_t db_data_size(db_array a, int32_t row, uint32_t key);
bool db_delete_record(db_array a, int32_t row, uint32_t key);
uint32_t db_first_key(db_array a, int32_t row);
uint32_t db_last_key(db_array a, int32_t row);
uint32_t db_next(db_array a, int32_t row, uint32_t key);
uint32_t db_prior(db_array a, int32_t row, uint32_t key);
// The key n places after key in the row.
uint32_t db_index_to_key(db_array a, int32_t row, uint32_t n, uint32_t key);
uint32_t db_record_count_within_range(db_array a, int32_t row, uint32_t first, uint32_t last);

// The record's bytes into the blob; false when it is missing or empty.
bool db_get_blob(db_array a, int32_t row, uint32_t key, Tblob_base* blob);
// The record's bytes where the array holds them, valid until the array is written to or closed;
// false when it is missing or empty.
bool db_view(db_array a, int32_t row, uint32_t key, const uint8_t*& data, uint32_t& size);
// Copies min(size, record size) bytes into the buffer; false when the record is missing.
bool db_get_data(db_array a, int32_t row, uint32_t key, void* buffer, uint32_t size);
// The record's bytes up to its first zero byte.
bool db_read(db_array a, int32_t row, uint32_t key, std::string& text);
// The record as 32-bit values: in the variable-length code when compressed, else as words.
bool db_read(db_array a, int32_t row, uint32_t key, Tnumeric_array_base& values, bool compressed);

// Size 0 removes the record. The outcome is read with db_last_error (a missing data pointer
// with a size leaves the record alone and reports {30, 87} there and in the module's pair).
void db_save_data(db_array a, int32_t row, uint32_t key, const void* data, uint32_t size);
// An empty blob removes the record; a missing blob leaves it alone and reports {30, 87}.
void db_save_blob(db_array a, int32_t row, uint32_t key, Tblob_base* blob);
// Stores the values (an empty array removes the record); returns the module's error pair.
TUEC db_write(db_array a, int32_t row, uint32_t key, Tnumeric_array_base& values, bool compressed);

// Sets the module's error pair to {30, code} and returns it.
TUEC set_error(uint32_t code);
// The module's error pair, and setting it to a pair of any facility.
TUEC module_error();
TUEC set_module_error(TUEC pair);

}  // namespace dTools

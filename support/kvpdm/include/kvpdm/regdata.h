#pragma once
// Registry data: typed access to named values under key paths, kept in the configuration store
// (libvak32.so, loaded as "VAK32.DLL") when that library loads, otherwise in the registry.
//
// A value is named by a key ("\Kavrel", normally with a leading "\") and a value name; both
// are placed under the root path ("SOFTWARE\Larkmoor" for root kinds 0 and 1,
// ".Default\SOFTWARE\Larkmoor" for root kind 2). Store values are addressed for the user name
// (empty: the common values). Texts handed back by read_string and Read_Value live in buffers
// shared by all objects and stay valid until the next call of the same operation.
#include <cstdint>

#include "kvutil/api.h"
#include "kvutil/blob.h"
#include "platform/export.h"

class KVUTIL_INTERFACE Tregdata_base {
 public:
  // Size in bytes of the value; 0 when it or its key does not exist.
  virtual int32_t value_size(const char* key, const char* name) = 0;
  virtual void DestroySelf() = 0;
  // Stores the value in *out when it exists; leaves *out unchanged otherwise.
  virtual void read_integer(const char* key, const char* name, int32_t* out) = 0;
  // Copies the value's text into the caller's buffer of size bytes, cut to fit and always
  // terminated; nothing when the value is absent.
  virtual void read_string_into(const char* key, const char* name, char* buffer, uint32_t size) = 0;
  // Copies at most size bytes of the value. A text read (binary false) copies at most size - 1
  // bytes and always terminates them.
  virtual void read_bytes(const char* key, const char* name, void* buffer, uint32_t size,
                          bool binary) = 0;
  // When the value exists: resizes the blob to its size and, when *read is true, copies it in.
  virtual void read_blob(const char* key, const char* name, Tblob_base* blob, const bool* read) = 0;
  // Registry: whether the key has sub-keys. Store: always false.
  virtual bool has_sub_keys(const char* key) = 0;
  // Deletes the key with everything below it.
  virtual bool delete_key(const char* key) = 0;
  // Deletes the key only when it has no sub-keys.
  virtual bool delete_empty_key(const char* key) = 0;
  virtual void delete_value(const char* key, const char* name) = 0;
  virtual bool value_exists(const char* key, const char* name) = 0;
  // The value's text (at most 255 characters) in the shared 256-byte buffer. A missing value
  // reads as "" from the store, and as "Key does not exist" or "Value does not exist" from the
  // registry.
  virtual const char* read_string(const char* key, const char* name) = 0;
  virtual void write_integer(const char* key, const char* name, const int32_t* value) = 0;
  virtual void write_string(const char* key, const char* name, const char* text) = 0;
  // binary true: size bytes as a binary value; false: the data as a text.
  virtual void write_bytes(const char* key, const char* name, const void* data, uint32_t size,
                           const bool* binary) = 0;
  // Makes the value a binary one and, when *write is true, writes the blob's bytes.
  virtual void write_blob(const char* key, const char* name, Tblob_base* blob, const bool* write) = 0;
  // The value read by read_integer, 0 when it is missing.
  virtual int32_t integer_value(const char* key, const char* name) = 0;
  virtual void set_user_name(const char* name) = 0;
  // Opens that store file ("" = the common store) when the store is in use.
  virtual void set_store_path(const char* path) = 0;
  // Type (1 key, 2 text, 3 integer, 4 boolean, 5 float, 6 binary, 0 unknown), size and data of
  // a value; the data lives until the next Read_Value call.
  virtual bool Read_Value(const char* key, const char* name, int32_t& type, int32_t& size,
                          void*& data) = 0;
  // A batch of reads: the reads between begin_read and the matching end_read see one snapshot
  // of the store, read in one transaction (writes between them are still each committed at
  // once). Batches nest. With the registry they change nothing.
  virtual void begin_read() = 0;
  virtual void end_read() = 0;

 protected:
  Tregdata_base() = default;
  ~Tregdata_base() = default;
};

// root kind: 0 the machine's values, 1 the current user's, 2 the default user's.
VELDARO_EXPORT Tregdata_base* _create_regdata(int32_t root_kind, const char* user_name,
                                              const char* store_path);

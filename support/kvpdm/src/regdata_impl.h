/*
 * Declares the object that reads and writes configuration values under one root path, in a VAK
 * store or in the platform registry. The constructor chooses between the two, and the choice holds
 * for the object's life. Methods that reach stored data branch on store_: one side opens the store
 * on demand and addresses entries by user and full path, the other addresses a hive, a key and a
 * value name.
 */
#pragma once
#include <cstdint>
#include <string>

#include "kvpdm/regdata.h"
#include "platform/loader.h"
#include "platform/registry.h"
#include "vak/vak.h"

namespace kvpdm {

// True when the text can stand as one name of a key or file path: no "\" or "/", not "." or "..".
bool valid_name_part(const char* name);

class Tregistry_data final : public Tregdata_base {
 public:
  Tregistry_data(int32_t root_kind, const char* user_name, const char* store_path);
  ~Tregistry_data();
  // A copy would close the store and free the library a second time in its destructor.
  Tregistry_data(const Tregistry_data&) = delete;
  Tregistry_data& operator=(const Tregistry_data&) = delete;

  int32_t value_size(const char* key, const char* name) override;
  void DestroySelf() override;
  void read_integer(const char* key, const char* name, int32_t* out) override;
  void read_string_into(const char* key, const char* name, char* buffer, uint32_t size) override;
  void read_bytes(const char* key, const char* name, void* buffer, uint32_t size, bool binary) override;
  void read_blob(const char* key, const char* name, Tblob_base* blob, const bool* read) override;
  bool has_sub_keys(const char* key) override;
  bool delete_key(const char* key) override;
  bool delete_empty_key(const char* key) override;
  void delete_value(const char* key, const char* name) override;
  bool value_exists(const char* key, const char* name) override;
  const char* read_string(const char* key, const char* name) override;
  void write_integer(const char* key, const char* name, const int32_t* value) override;
  void write_string(const char* key, const char* name, const char* text) override;
  void write_bytes(const char* key, const char* name, const void* data, uint32_t size,
                   const bool* binary) override;
  void write_blob(const char* key, const char* name, Tblob_base* blob, const bool* write) override;
  int32_t integer_value(const char* key, const char* name) override;
  void set_user_name(const char* name) override;
  void set_store_path(const char* path) override;
  bool Read_Value(const char* key, const char* name, int32_t& type, int32_t& size, void*& data) override;
  void begin_read() override;
  void end_read() override;

  bool uses_store() const { return store_ != nullptr; }

 private:
  void ensure_open();
  std::string value_path(const char* key, const char* name) const;
  std::string registry_key(const char* key);
  bool registry_value(const char* key, const char* name, platform::RegValue& out, bool* key_exists);
  void store_create_parents(const std::string& path);
  void store_create(const std::string& path, int32_t type);
  void store_write(const char* key, const char* name, int32_t type, const void* data, uint32_t size,
                   bool write_data);
  void registry_write(const char* key, const char* name, uint32_t type, const std::string& data,
                      const std::string* shown_value);

  std::string root_path_;
  std::string key_path_;
  platform::Hive hive_ = platform::Hive::CurrentUser;
  // False when the root kind was not recognised; hive_ then holds a mere default, so registry
  // calls test this flag first.
  bool has_hive_ = false;
  // Empty or accepted by valid_name_part.
  std::string user_;
  std::string store_path_;
  // Not null means the store branch is in use; it must be released before library_ is freed.
  VAK_Interface* store_ = nullptr;
  platform::LibraryHandle library_ = nullptr;
  // Set when an open is first attempted, whether or not it succeeds.
  bool store_opened_ = false;
};

}  // namespace kvpdm

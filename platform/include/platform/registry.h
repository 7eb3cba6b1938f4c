#pragma once
// The registry: hives, keys and typed values kept in one SQLite database,
// $LARKMOOR_ROOT/registry.db, shared by every program. Each write is one transaction that reaches
// the disk before the call returns, so neither a program that dies nor a crash of the operating
// system loses what was committed. Key and value names compare
// case-insensitively (ASCII) and keep the case they were created with; the default value of a
// key has the empty name. Paths use backslashes ("Software\Larkmoor\Kavrel"); leading and
// doubled separators are ignored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/export.h"
#include "platform/errors.h"

namespace platform {

enum class Hive : uint32_t { LocalMachine = 0, CurrentUser = 1, Users = 2 };

enum RegType : uint32_t {
  REG_TYPE_NONE = 0,
  REG_TYPE_SZ = 1,
  REG_TYPE_EXPAND_SZ = 2,
  REG_TYPE_BINARY = 3,
  REG_TYPE_DWORD = 4,
  REG_TYPE_MULTI_SZ = 7,
  REG_TYPE_QWORD = 11,
};

struct RegValue {
  std::string name;
  uint32_t type = REG_TYPE_NONE;
  std::string data;  // raw bytes; strings without a terminating NUL, DWORD as 4 little-endian bytes
};

// Every call returns a Windows error number: ERR_SUCCESS, ERR_FILE_NOT_FOUND for a missing key or
// value, ERR_DATATYPE_MISMATCH for a value of another type, ERR_INVALID_PARAMETER for a bad name,
// ERR_ACCESS_DENIED / ERR_GEN_FAILURE when the store cannot be opened or written.
PLATFORM_API uint32_t reg_create_key(Hive hive, std::string_view key);
PLATFORM_API bool reg_key_exists(Hive hive, std::string_view key);
// Deletes a key with all its subkeys and values.
PLATFORM_API uint32_t reg_delete_key(Hive hive, std::string_view key);
// Subkey names (one level) in their stored case, sorted case-insensitively.
PLATFORM_API uint32_t reg_enum_keys(Hive hive, std::string_view key, std::vector<std::string>& out);
PLATFORM_API uint32_t reg_enum_values(Hive hive, std::string_view key, std::vector<RegValue>& out);

// Writing a value creates its key.
PLATFORM_API uint32_t reg_set_value(Hive hive, std::string_view key, std::string_view name,
                                    uint32_t type, std::string_view data);
PLATFORM_API uint32_t reg_get_value(Hive hive, std::string_view key, std::string_view name,
                                    RegValue& out);
PLATFORM_API uint32_t reg_delete_value(Hive hive, std::string_view key, std::string_view name);

PLATFORM_API uint32_t reg_set_string(Hive hive, std::string_view key, std::string_view name,
                                     std::string_view value);
PLATFORM_API uint32_t reg_get_string(Hive hive, std::string_view key, std::string_view name,
                                     std::string& out);
PLATFORM_API uint32_t reg_set_dword(Hive hive, std::string_view key, std::string_view name,
                                    uint32_t value);
PLATFORM_API uint32_t reg_get_dword(Hive hive, std::string_view key, std::string_view name,
                                    uint32_t& out);
PLATFORM_API uint32_t reg_set_binary(Hive hive, std::string_view key, std::string_view name,
                                     std::string_view bytes);
PLATFORM_API uint32_t reg_get_binary(Hive hive, std::string_view key, std::string_view name,
                                     std::string& out);

// The file that holds the registry.
PLATFORM_API std::string registry_file();

}  // namespace platform

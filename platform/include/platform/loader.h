#pragma once
// Loading libraries by their Windows names.
//
// "kvdb.dll", "KVX.DLL", "VAK32" resolve to lib<lower-case stem>.so in the running program's
// folder, then in its ../lib, and nowhere else. A name with a path separator or a drive is
// refused, so that settings that name libraries cannot load code from elsewhere.
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/errors.h"
#include "platform/export.h"

namespace platform {

using LibraryHandle = void*;

// Loads (or adds a reference to) the library; nullptr on failure with ERR_MOD_NOT_FOUND for an
// unknown library, ERR_INVALID_NAME for a refused name, ERR_BAD_PATHNAME when it exists but cannot
// be loaded.
PLATFORM_API LibraryHandle load_library(std::string_view dll_name, uint32_t* err = nullptr);
// nullptr with ERR_PROC_NOT_FOUND when the symbol is missing.
PLATFORM_API void* get_proc_address(LibraryHandle lib, const char* symbol, uint32_t* err = nullptr);
// Drops one reference; the library unloads with the last one.
PLATFORM_API bool free_library(LibraryHandle lib);
// The file a DLL name resolves to ("" when none), for messages and tests.
PLATFORM_API std::string library_file_for(std::string_view dll_name);
// The text of the last loader failure (from the dynamic linker), for logs.
PLATFORM_API std::string last_loader_message();

template <typename F>
F get_proc(LibraryHandle lib, const char* symbol, uint32_t* err = nullptr) {
  return reinterpret_cast<F>(get_proc_address(lib, symbol, err));
}

}  // namespace platform

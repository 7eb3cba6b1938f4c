/*
 * Maps Windows-style DLL names to shared objects kept beside the program and opens them through
 * dlopen. A name is first turned into a file name, then looked for in two folders, and only a
 * regular file found there is loaded. Failures set an error code, and a failed search, load or
 * symbol lookup also stores a text that last_loader_message returns. That text is shared by every
 * thread, so g_mutex guards each access to it.
 */
#include "platform/loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "result.h"

namespace platform {

using detail::fail;
using detail::ok;

namespace {

std::mutex g_mutex;
std::string g_last_message;


// "KVX.DLL" -> "libkvx.so"; "" when the name is refused.
std::string so_name(std::string_view dll) {
  if (dll.empty()) return std::string();
  // A separator, colon or NUL refuses the name, so the result is always a single file name to
  // append to a searched folder.
  for (char c : dll)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return std::string();
  std::string stem = ascii_lower(dll);
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".dll") == 0) stem.resize(stem.size() - 4);
  else if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".so") == 0) stem.resize(stem.size() - 3);
  if (stem.empty() || stem == "." || stem == "..") return std::string();
  // The prefix is added once: "libkvx.dll" becomes "libkvx.so", not "liblibkvx.so".
  if (stem.compare(0, 3, "lib") != 0) stem = "lib" + stem;
  return stem + ".so";
}

bool is_file(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string library_file_for(std::string_view dll_name) {
  std::string name = so_name(dll_name);
  if (name.empty()) return std::string();
  std::string dir = program_dir();
  for (const std::string& candidate : {dir + "/" + name, dir + "/../lib/" + name}) {
    if (is_file(candidate)) return candidate;
  }
  return std::string();
}

LibraryHandle load_library(std::string_view dll_name, uint32_t* err) {
  if (so_name(dll_name).empty()) {
    fail(ERR_INVALID_NAME, err);
    return nullptr;
  }
  std::string file = library_file_for(dll_name);
  if (file.empty()) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_last_message = "library not found: " + std::string(dll_name);
    fail(ERR_MOD_NOT_FOUND, err);
    return nullptr;
  }
  // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call.
  void* h = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const char* m = ::dlerror();
    g_last_message = m ? m : "dlopen failed";
    fail(ERR_BAD_PATHNAME, err);
    return nullptr;
  }
  ok(err);
  return h;
}

void* get_proc_address(LibraryHandle lib, const char* symbol, uint32_t* err) {
  if (!lib || !symbol || !*symbol) {
    fail(ERR_INVALID_HANDLE, err);
    return nullptr;
  }
  ::dlerror();
  void* p = ::dlsym(lib, symbol);
  // A symbol whose address is null counts as not found.
  if (!p) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const char* m = ::dlerror();
    g_last_message = m ? m : "symbol not found";
    fail(ERR_PROC_NOT_FOUND, err);
    return nullptr;
  }
  ok(err);
  return p;
}

bool free_library(LibraryHandle lib) {
  if (!lib) return fail(ERR_INVALID_HANDLE, nullptr);
  return ::dlclose(lib) == 0;
}

std::string last_loader_message() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_last_message;
}

}  // namespace platform

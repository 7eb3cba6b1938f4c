// Opening a file as a work and registering it, and creating new dynamic works.
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine_api/logger.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/kavrel_rw_interface.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// Log kinds of files that cannot be created or opened.
constexpr uint32_t LOG_CREATE_FAILURE = 6;
constexpr uint32_t LOG_OPEN_FAILURE = 7;

bool exists(const std::string& file_name) {
  return !file_name.empty() && platform::file_exists(platform::resolve_path(file_name));
}

void file_create_error(const std::string& reason, const std::string& file_name) {
  log_event((file_name + "|" + reason).c_str(), LOG_CREATE_FAILURE);
}

void file_open_error(const std::string& reason, const std::string& file_name) {
  log_event((file_name + "|" + reason).c_str(), LOG_OPEN_FAILURE);
}

}  // namespace

std::string Treference_work_manager::dynamic_library(const std::string& file_name) {
  const std::string ext = platform::ascii_upper(file_extension(file_name));
  if (ext == ".KDR" || ext == ".KAR" || ext == ".KXR") {
    // The setting names the library of the system's own dynamic works; kvdb when it is unset.
    const char* setting = PersistentDataManager ? PersistentDataManager->default_db_dll() : nullptr;
    return setting && *setting ? setting : "kvdb.dll";
  }
  return get_dll_name(file_name.c_str());
}

TKavrel_DB* Treference_work_manager::get_kavrel_rw(const std::string& library,
                                                  const std::string& file_name,
                                                  platform::LibraryHandle& handle,
                                                  std::string& reason, uint32_t flags) {
  if (!exists(file_name)) {
    reason = file_name + " was not found";
    return nullptr;
  }
  if (!handle) {
    handle = platform::load_library(library);
    if (!handle) {
      reason = "Unable to load dll " + library;
      return nullptr;
    }
  }
  last_error = TUEC{RWM_FACILITY, RWM_SUCCESS};
  auto open = platform::get_proc<TOpen_DB>(handle, OPEN_DB_EXPORT);
  if (!open) return nullptr;
  TUEC status{0, 0};
  TKavrel_DB* db = open(platform::resolve_path(file_name).c_str(), uint32_t(int8_t(flags)), &status);
  if (status.Code != 0 || !db) {
    reason = "Open Error with Code: " + std::to_string(status.Code) + " and Facility of " +
             std::to_string(status.Facility);
    if (db) db->Terminate();
    platform::free_library(handle);
    handle = nullptr;
    return nullptr;
  }
  return db;
}

bool Treference_work_manager::create_kavrel_rw(const std::string& library,
                                               const std::string& file_name, std::string& reason,
                                               int32_t size) {
  if (exists(file_name)) return true;
  platform::LibraryHandle handle = platform::load_library(library);
  if (!handle) {
    reason = "Unable to load dll " + library;
    return false;
  }
  auto create = platform::get_proc<TCreate_DB>(handle, CREATE_DB_EXPORT);
  if (!create) {
    platform::free_library(handle);
    return false;
  }
  TUEC status{0, 0};
  create(&status, platform::resolve_path(file_name).c_str(), size);
  platform::free_library(handle);
  if (status.Code == 0) return true;
  reason = "File Create Error Code: " + std::to_string(status.Code) + " and Facility: " +
           std::to_string(status.Facility);
  return false;
}

void Treference_work_manager::install(const char* file_name, Treference_work* handle, bool batch,
                                      const char* /*hybrid_file*/, const char* presearch_file,
                                      int32_t size) {
  last_error = TUEC{RWM_FACILITY, RWM_SUCCESS};
  std::string file = file_name ? file_name : "";
  std::string reason;
  platform::LibraryHandle module = nullptr;

  if (file_extension(file).empty()) {
    std::string found;
    if (exists(file + ".ksr")) found = file + ".ksr";
    for (size_t i = 0; found.empty() && i < extensions.size(); ++i)
      if (exists(file + "." + extensions[i] + "L")) found = file + "." + extensions[i] + "L";
    if (found.empty() && exists(file + ".kdr")) found = file + ".kdr";
    if (found.empty()) {
      last_error = TUEC{RWM_FACILITY, RWM_INSTALL_FAILED};
      return;
    }
    file = found;
  }

  std::unique_ptr<Tabstract_reference_work_base> work;
  if (is_static_file(file)) {
    auto* made = presearch_file ? new Tstatic_reference_work(file.c_str(), presearch_file)
                                : new Tstatic_reference_work(file.c_str());
    work.reset(made);
    if (made->get_last_error().Code != 0) return;
  } else {
    const std::string library = dynamic_library(file);
    const std::string ext = platform::ascii_upper(file_extension(file));
    const bool own_format = ext == ".KDR" || ext == ".KAR" || ext == ".KXR";
    if (!own_format && library.empty()) {
      last_error = TUEC{RWM_FACILITY, RWM_INSTALL_FAILED};
      file_open_error("Could not find a dll to load", file);
      return;
    }
    if (!own_format && !exists(file) && !create_kavrel_rw(library, file, reason, size)) {
      file_create_error(reason, file);
      return;
    }
    // A work opened in batch mode is a bulk writer (the compiler, the build tools): its database
    // keeps writing enabled for its whole life instead of enabling it for every write.
    const uint32_t flags = (size != 0 ? 1u : 0u) | (batch ? uint32_t(OPEN_DB_WRITABLE) : 0u);
    TKavrel_DB* db = get_kavrel_rw(library, file, module, reason, flags);
    if (!db) {
      last_error = TUEC{RWM_FACILITY, RWM_INSTALL_FAILED};
      file_open_error(reason, file);
      return;
    }
    work.reset(new Tkavrel_rw_interface(db, file.c_str(), batch));
  }

  const uint32_t id = load_cache(work.get(), file.c_str());
  if (handle) *handle = Treference_work(id);
  if (id < count()) {
    work.release();
    ref_work_data[id].dll_handle = module;
  }
}

const char* Treference_work_manager::create_reference_work(const char* file_name,
                                                           const char* author,
                                                           const char* short_copyright,
                                                           const char* full_name,
                                                           const char* short_name,
                                                           const char* startup, char kind,
                                                           int32_t size) {
  static std::string answer;
  answer.clear();
  std::string path = file_name ? file_name : "";
  const std::string ext = file_extension(path);
  if (ext.empty()) return answer.c_str();
  if (path.find(':') == std::string::npos && path.find('\\') == std::string::npos &&
      path.find('/') == std::string::npos) {
    if (search_path.empty()) return answer.c_str();
    std::string directory = search_path[0];
    if (!directory.empty() && directory.back() != '\\') directory += '\\';
    path = directory + path;
  }
  const bool use_kvdb = (kind == 'A' && ext == ".KAR") || (kind == 'L' && ext == ".KDR") ||
                        (kind == 'X' && ext == ".KXR");
  const std::string library = use_kvdb ? dynamic_library(path) : get_dll_name(path.c_str());
  std::string reason;
  if (library.empty()) {
    reason = "Could not find a dll to load for creating reference work";
    last_error = TUEC{RWM_FACILITY, RWM_CREATE_FAILED};
    file_open_error(reason, path);
    return answer.c_str();
  }
  if (!create_kavrel_rw(library, path, reason, size)) {
    last_error = TUEC{RWM_FACILITY, RWM_CREATE_FAILED};
    file_create_error(reason, path);
    return answer.c_str();
  }
  platform::LibraryHandle handle = nullptr;
  TKavrel_DB* db = get_kavrel_rw(library, path, handle, reason, 0);
  if (!db) {
    file_open_error(reason, path);
    return answer.c_str();
  }
  {
    Tkavrel_rw_interface work(db, path.c_str(), false);
    const struct {
      uint32_t item;
      const char* text;
    } texts[] = {{GD_AUTHOR, author},          {GD_SHORT_COPYRIGHT, short_copyright},
                 {GD_FULL_NAME, full_name},    {GD_SHORT_NAME, short_name},
                 {GD_STARTUP, startup}};
    for (const auto& t : texts) {
      const std::string value = t.text ? t.text : "";
      work.write(SECTION_GENERAL_DATA, t.item, value.c_str(), uint32_t(value.size() + 1));
    }
    const uint8_t required[3] = {EngineVersion.major, EngineVersion.minor, EngineVersion.build};
    work.write(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED, required, 3);
  }
  if (handle) platform::free_library(handle);
  answer = path;
  return answer.c_str();
}

uint32_t Treference_work_manager::api_install_reference_work(const char* file_name) {
  Treference_work handle;
  install(file_name, &handle, false, nullptr, nullptr, 0);
  return last_error.Code != 0 ? NO_REFERENCE_WORK : handle.id();
}

void Treference_work_manager::api_create_reference_work(const char* file_name, const char* author,
                                                        const char* short_copyright,
                                                        const char* full_name,
                                                        const char* short_name,
                                                        const char* startup, char* extension,
                                                        uint32_t extension_size) {
  api_create_reference_work_ex(file_name, author, short_copyright, full_name, short_name, startup,
                               extension, extension_size);
}

const char* Treference_work_manager::api_create_reference_work_ex(
    const char* file_name, const char* author, const char* short_copyright, const char* full_name,
    const char* short_name, const char* startup, char* extension, uint32_t extension_size) {
  static std::string answer;
  std::string name = file_name ? file_name : "";
  if (file_extension(name).empty()) {
    const std::string code = default_db_extension();
    const std::string ext = code.empty() ? ".KDR" : "." + code + "L";
    if (extension && extension_size > 0) {
      const size_t n = std::min<size_t>(ext.size(), extension_size - 1);
      std::memcpy(extension, ext.data(), n);
      extension[n] = 0;
    }
    name += ext;
  }
  answer = create_reference_work(name.c_str(), author, short_copyright, full_name, short_name,
                                 startup, 'L', 0);
  return answer.c_str();
}

// Opening a file as a work and registering it, and creating new dynamic works.
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine_api/debug.h"
#include "engine_api/logger.h"
#include "engine_store/engine_globals.h"
#include "engine_store/engine_links.h"
#include "engine_store/general_data.h"
#include "engine_store/hybrid_reference_work.h"
#include "engine_store/kavrel_rw_interface.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

bool exists(const std::string& file_name) {
  return !file_name.empty() && platform::file_exists(platform::resolve_path(file_name));
}

}  // namespace

void Treference_work_manager::file_create_error(const std::string& reason,
                                                const std::string& file_name) {
  log_event((file_name + "|" + reason).c_str(), LOG_CREATE_FAILURE);
  left_out(file_name, reason);
}

void Treference_work_manager::file_open_error(const std::string& reason,
                                              const std::string& file_name) {
  log_event((file_name + "|" + reason).c_str(), LOG_OPEN_FAILURE);
  left_out(file_name, reason);
}

void Treference_work_manager::left_out(const std::string& file_name, const std::string& reason) {
  left_out_reasons[file_name] = reason;
  reason_kept = true;
  update_log_file(ENGINE_BUILD_DATE, (platform::resolve_path(file_name) + "|" + reason).c_str(),
                  __FILE__, __LINE__);
}

std::string Treference_work_manager::left_out_reason(const std::string& file_name) const {
  const auto found = left_out_reasons.find(file_name);
  return found == left_out_reasons.end() ? std::string() : found->second;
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

Tabstract_reference_work_base* Treference_work_manager::open_static(
    const std::string& file, const char* hybrid_file, const char* presearch_file, bool batch,
    std::string& registered_file, platform::LibraryHandle& module) {
  registered_file = file;
  const std::string hybrid = hybrid_file ? hybrid_file : "";
  if (hybrid.empty()) {
    std::unique_ptr<Tstatic_reference_work> work(
        presearch_file ? new Tstatic_reference_work(file.c_str(), presearch_file)
                       : new Tstatic_reference_work(file.c_str()));
    if (work->get_last_error().Code == 0) return work.release();
    file_open_error(UNREADABLE_STATIC_WORK, file);
    return nullptr;
  }
  std::string reason;
  std::string database_file = hybrid;
  TKavrel_DB* db = nullptr;
  // The viewer's list names a hybrid file in lower case: the extension is compared without regard
  // to case, as the manager tells a hybrid file.
  if (platform::ascii_upper(file_extension(hybrid)) == ".KXR") {
    if (*default_db_extension() == 0) {
      db = get_kavrel_rw(KVDB_LIBRARY, hybrid, module, reason, 0);
      if (!db) {
        last_error = TUEC{RWM_FACILITY, RWM_INSTALL_FAILED};
        file_open_error(reason, file);
        return nullptr;
      }
    } else {
      std::vector<uint32_t> bad_sections, bad_keys;
      if (!convert_to_default_dynamic(hybrid, database_file, module, bad_sections, bad_keys))
        return nullptr;
      // The conversion left the library of the new file loaded in the handle.
      db = get_kavrel_rw(std::string(), database_file, module, reason, 0);
      if (!db) {
        file_open_error(reason, database_file);
        return nullptr;
      }
    }
  } else {
    db = get_kavrel_rw(get_dll_name(hybrid.c_str()), hybrid, module, reason, 0);
    if (!db) {
      file_open_error(reason, file);
      return nullptr;
    }
  }
  auto work =
      std::make_unique<TKVDBhybrid_reference_work>(db, file.c_str(), database_file.c_str(), batch);
  // A static half that cannot be read is refused as a static work alone would be.
  if (work->static_half().get_last_error().Code == 0) return work.release();
  file_open_error(UNREADABLE_STATIC_WORK, file);
  return nullptr;
}

Tabstract_reference_work_base* Treference_work_manager::open_dynamic(
    std::string& file, bool batch, int32_t size, platform::LibraryHandle& module) {
  std::string reason;
  // A work opened in batch mode is a bulk writer (the compiler, the build tools): its database
  // keeps writing enabled for its whole life instead of enabling it for every write.
  const uint32_t flags = (size != 0 ? 1u : 0u) | (batch ? uint32_t(OPEN_DB_WRITABLE) : 0u);
  const std::string ext = platform::ascii_upper(file_extension(file));
  if (ext == ".KDR" || ext == ".KAR" || *default_db_extension() == 0) {
    if (*default_db_extension() != 0) {
      last_error = TUEC{RWM_FACILITY, RWM_SUCCESS};
      std::string new_file;
      std::vector<uint32_t> bad_sections, bad_keys;
      if (convert_to_default_dynamic(file, new_file, module, bad_sections, bad_keys)) {
        TKavrel_DB* db = get_kavrel_rw(get_dll_name(new_file.c_str()), new_file, module, reason, 0);
        if (db) {
          file = new_file;
          auto* work = new Tkavrel_rw_interface(db, new_file.c_str(), batch);
          converted_bad_sections = std::move(bad_sections);
          converted_bad_keys = std::move(bad_keys);
          return work;
        }
      } else if (last_error.Code == RWM_CONVERSION_NOT_OPENED) {
        return nullptr;
      }
    }
    // The old file itself, through kvdb.
    platform::LibraryHandle own = nullptr;
    TKavrel_DB* db = get_kavrel_rw(KVDB_LIBRARY, file, own, reason, flags);
    if (!db) {
      last_error = TUEC{RWM_FACILITY, RWM_INSTALL_FAILED};
      file_open_error(reason, file);
      return nullptr;
    }
    module = own;
    return new Tkavrel_rw_interface(db, file.c_str(), batch);
  }
  const std::string library = get_dll_name(file.c_str());
  if (!exists(file) && !create_kavrel_rw(library, file, reason, size)) {
    file_create_error(reason, file);
    return nullptr;
  }
  TKavrel_DB* db = get_kavrel_rw(library, file, module, reason, flags);
  if (!db) {
    file_open_error(reason, file);
    return nullptr;
  }
  return new Tkavrel_rw_interface(db, file.c_str(), batch);
}

void Treference_work_manager::install(const char* file_name, Treference_work* handle, bool batch,
                                      const char* hybrid_file, const char* presearch_file,
                                      int32_t size) {
  last_error = TUEC{RWM_FACILITY, RWM_SUCCESS};
  std::string file = file_name ? file_name : "";
  platform::LibraryHandle module = nullptr;
  load_dlls_and_extensions();

  if (file_extension(file).empty()) {
    std::string found;
    if (rw_exists(file + ".ksr")) found = file + ".ksr";
    for (size_t i = 0; found.empty() && i < extensions.size(); ++i)
      if (rw_exists(file + "." + extensions[i] + "L")) found = file + "." + extensions[i] + "L";
    if (found.empty() && rw_exists(file + ".kdr")) found = file + ".kdr";
    if (found.empty()) {
      last_error = TUEC{RWM_FACILITY, RWM_INSTALL_FAILED};
      return;
    }
    file = found;
  }

  converted_bad_sections.clear();
  converted_bad_keys.clear();
  std::unique_ptr<Tabstract_reference_work_base> work;
  std::string registered = file;
  if (is_static_file(file))
    work.reset(open_static(file, hybrid_file, presearch_file, batch, registered, module));
  else {
    work.reset(open_dynamic(file, batch, size, module));
    registered = file;
  }
  if (!work) return;

  const uint32_t id = load_cache(work.get(), registered.c_str());
  if (handle) *handle = Treference_work(id);
  if (id < count()) {
    work.release();
    ref_work_data[id].dll_handle = module;
    mark_bad_keys(id, converted_bad_sections, converted_bad_keys);
    if (is_static_file(registered) && !hybrid_file) keep_registration(id);
  }
  converted_bad_sections.clear();
  converted_bad_keys.clear();
}

void Treference_work_manager::mark_bad_keys(uint32_t id, const std::vector<uint32_t>& sections,
                                            const std::vector<uint32_t>& keys) {
  static const char* const text = "Possible corruption of this key in past.";
  for (size_t i = 0; i < keys.size() && i < sections.size(); ++i)
    BadKeyWriter->write(Treference_work(id), sections[i], keys[i], text);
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
  const std::string library = use_kvdb ? std::string(KVDB_LIBRARY) : get_dll_name(path.c_str());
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
  if (handle && (!dlls.empty() || use_kvdb)) platform::free_library(handle);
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
    name = platform::full_path(name + ext);
  }
  answer = create_reference_work(name.c_str(), author, short_copyright, full_name, short_name,
                                 startup, 'L', 0);
  return answer.c_str();
}

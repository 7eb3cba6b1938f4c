/*
 * Loads the engine library on first demand and hands out its one creator object. A single binding
 * record holds the library handle, the objects got from it and the outcome of the start.
 * Get_Engine runs the start steps in a fixed order and remembers the text of a failed start; a
 * step signals failure by throwing EApi through refuse. Unload_Engine clears the record, after
 * which a reference got earlier from Get_Engine must not be used.
 */
#include "engine_binding.h"

#include <string>

#include "engine_api/exceptions.h"
#include "foundation/message_table.h"
#include "foundation/options.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "kvpdm/pdm.h"
#include "loggers.h"
#include "platform/files.h"
#include "platform/loader.h"
#include "platform/paths.h"
#include "rwapi/manager_api.h"
#include "texts.h"

namespace compiler {
namespace {

constexpr const char* kClean_Flag = "\\Software\\Larkmoor\\Kavrel\\Clean";
constexpr uint32_t kPdm_Facility = 65;

struct TBinding {
  platform::LibraryHandle library = nullptr;
  Tcreator* creator = nullptr;
  Tdll_exception_api* errors = nullptr;
  bool tried = false;
  bool started = false;
  std::string failure;
  TBinding_Logger logger;
};

TBinding& binding() {
  // Never deleted, so no destructor runs at program exit and the logger's address given to
  // initialize stays good.
  static auto* b = new TBinding();
  return *b;
}

[[noreturn]] void refuse(const std::string& text) { throw EApi(text); }

std::string load_failure(const std::string& reason) {
  return foundation::Substitute_1(Text(MSG_LOAD_FAILURE), reason);
}

// cache.dat of the first works folder goes, unless the clean flag asks to keep it once.
void clean_cache(const std::string& work_path) {
  if (foundation::VAK_Read_Boolean(kClean_Flag)) {
    foundation::VAK_Delete_Value(kClean_Flag, false);
    return;
  }
  // Without a ";" find gives npos and substr takes the whole path. "C:\w;D:\x" leads to
  // C:\w\cache.dat; a path that begins with ";" has an empty first folder and nothing is deleted.
  std::string folder = work_path.substr(0, work_path.find(';'));
  if (folder.empty()) return;
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  const std::string cache = platform::resolve_path(folder + "cache.dat");
  if (platform::file_exists(cache)) platform::delete_file(cache);
}

// The start's error pair in words.
std::string start_error(const TUEC& error) {
  if (error.Facility == kPdm_Facility && error.Code == 1) return Text(MSG_NO_KAVREL_DAT);
  if (error.Facility == kPdm_Facility && error.Code == 2) return Text(MSG_NO_DATA_PATH);
  return foundation::Substitute_2(Text(MSG_START_ERROR), std::to_string(error.Facility),
                                  std::to_string(error.Code));
}

// A file named first on the command line is opened as a reference work.
void open_named_work(Tcreator& creator) {
  std::string arguments = foundation::Argument_Text;
  std::string word;
  foundation::Split_First_Word(" ", arguments, word);
  if (word.empty()) return;
  const std::string file = platform::resolve_path(word);
  if (!platform::file_exists(file)) return;
  if (platform::file_size(file) == 0)
    refuse(foundation::Substitute_1(Text(MSG_NOT_A_WORK), word));
  if (Treference_work_manager_api_base* manager = creator.get_reference_work_manager_global())
    manager->api_install_reference_work(file.c_str());
}

void start_engine(TBinding& b) {
  const std::string work_path = foundation::Reference_Work_Path();
  if (work_path.empty()) refuse(Text(MSG_MISSING_WORK_PATH));
  clean_cache(work_path);

  b.library = platform::load_library("kavrel.dll");
  if (!b.library) refuse(load_failure(platform::last_loader_message()));
  auto entry = platform::get_proc<Tcreator* (*)()>(b.library, "creator");
  b.creator = entry ? entry() : nullptr;
  if (!b.creator) refuse(Text(MSG_ENGINE_CORRUPT));
  b.errors = b.creator->dll_exception();
  if (!foundation::User_Name.empty())
    if (Tpersistent_data_manager_base* pdm = b.creator->get_persistent_data_manager_global())
      pdm->api_set_username(foundation::User_Name.c_str());
  const TUEC started = b.creator->initialize(true, &b.logger);
  if (started.Code != 0) refuse(load_failure(start_error(started)));
  // Set before the named work is opened: an empty file there still throws to this caller, but the
  // engine stays usable and the next Get_Engine returns it.
  b.started = true;
  open_named_work(*b.creator);
}

}  // namespace

Tcreator& Get_Engine() {
  TBinding& b = binding();
  if (b.started) return *b.creator;
  if (b.tried) refuse(b.failure);
  b.tried = true;
  try {
    start_engine(b);
  } catch (const EApi& e) {
    // Only a failure before the engine ran is stored for repeating; once started is set,
    // Get_Engine returns before it would read the text.
    if (!b.started) b.failure = e.what();
    throw;
  }
  return *b.creator;
}

void Unload_Engine() {
  TBinding& b = binding();
  // The error object comes from the library, so it is destroyed before the library is freed.
  // Either can be null when the start broke off early. A start that failed after loading leaves
  // the library loaded until this call.
  if (b.errors) b.errors->api_destroy();
  if (b.library) platform::free_library(b.library);
  b.library = nullptr;
  b.creator = nullptr;
  b.errors = nullptr;
  b.tried = false;
  b.started = false;
  b.failure.clear();
}

}  // namespace compiler

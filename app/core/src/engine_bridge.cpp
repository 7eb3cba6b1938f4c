// The engine bridge: the binding of the engine library, the engine's start and its unload.
#include "app_core/engine_bridge.h"

#include "app_core/command_line_work.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/status_window.h"
#include "app_core/vldr_logger.h"
#include "binding.h"
#include "engine_api/creator.h"
#include "engine_api/exceptions.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "kvpdm/pdm.h"
#include "platform/files.h"
#include "platform/loader.h"
#include "platform/paths.h"

namespace app_core {

namespace bridge_detail {

Tbinding& binding() {
  static Tbinding b;
  return b;
}

}  // namespace bridge_detail

using namespace bridge_detail;

namespace {

constexpr const char* CLEAN_MARKER = "\\Software\\Larkmoor\\Kavrel\\Clean";
constexpr const char* UI_FLAG = "Software\\Larkmoor\\Veldaro\\Application Options\\Ui";
constexpr const char* UI_CLASSIC = "Software\\Larkmoor\\Veldaro\\Application Options\\Ui\\Classic";

// The error facility of the engine's persistent data and its codes for kavrel.dat.
constexpr uint32_t FACILITY_PERSISTENT_DATA = 65;

// The text for a library that did not load: the system's text for the loader's error, with
// the loader's own account of it.
std::string load_failure_text(uint32_t error) {
  std::string text = platform::error_text(error);
  const std::string detail = platform::last_loader_message();
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

// The detail of an engine start that answered an error pair.
std::string initialize_failure_text(const TUEC& result) {
  if (result.Facility == FACILITY_PERSISTENT_DATA && (result.Code == PDM_NO_FILE_VIEW || result.Code == PDM_DAMAGED_FILE))
    return foundation::Msg_Could_Not_Open_Kavrel_Dat_1550();
  if (result.Facility == FACILITY_PERSISTENT_DATA && result.Code == PDM_NO_DATA_PATH)
    return foundation::Msg_Missing_Persistent_Data_Path_In_1551();
  return foundation::Substitute_2(foundation::Msg_Facility_Code_1552(), std::to_string(int32_t(result.Facility)),
                                  std::to_string(int32_t(result.Code)));
}

// The engine's works path, read whole however long it is.
std::string engine_reference_work_path(Tcreator& creator) {
  Tpersistent_data_manager_base* data = creator.get_persistent_data_manager_global();
  if (!data) return std::string();
  std::string path(500, '\0');
  uint32_t needed = data->api_reference_work_path(path.data(), uint32_t(path.size()));
  if (needed > path.size()) {
    path.assign(needed, '\0');
    needed = data->api_reference_work_path(path.data(), uint32_t(path.size()));
  }
  path.resize(std::char_traits<char>::length(path.c_str()));
  return path;
}

// The clean-shut-down marker and the engine's cache: a marker left by the last run's clean end
// is removed (for the user and in the common part) and cache.dat stays; without it cache.dat is
// deleted, since the engine may have left it half written. The rebuild notice shows whenever the
// engine will build its cache anew. Answers whether the start is unclean.
bool check_clean_shut_down(const std::string& data_folder) {
  const std::string cache = platform::resolve_path(data_folder + "cache.dat");
  const bool cache_existed = platform::file_exists(cache);
  if (foundation::VAK_Read_Boolean(CLEAN_MARKER)) {
    foundation::VAK_Delete_Value(CLEAN_MARKER, false);
    foundation::VAK_Delete_Value(CLEAN_MARKER, true);
    if (!cache_existed && foundation::Not_Silent) Show_Rebuild_Notice(true, false);
    return false;
  }
  platform::delete_file(cache);
  if (foundation::Not_Silent) Show_Rebuild_Notice(true, cache_existed);
  return true;
}

}  // namespace

void Start_Engine() {
  Tbinding& b = binding();
  if (b.state != NOT_STARTED) return;
  b.state = LOADING_LIBRARY;
  std::string caption;
  if (foundation::Not_Silent) {
    if (TStatus_Window_Face* window = Status_Window()) caption = window->Caption();
    Set_Status(foundation::Msg_Loading_DLL_3(), 1);
  }

  if (const std::string refusal = foundation::VAK_Refusal(); !refusal.empty()) throw EApi(refusal);
  const std::string reference_work_path = foundation::Reference_Work_Path();
  if (reference_work_path.empty())
    throw EApi(foundation::Msg_Please_Reinstall_Veldaro_Missing_Persisted_1541());
  const bool unclean = check_clean_shut_down(First_Work_Folder(reference_work_path));

  uint32_t load_error = 0;
  b.library = platform::load_library("kavrel.dll", &load_error);
  // The configuration store's choice of the interface, unless the command line made it (CLASSIC):
  // what the user asked for at this start wins over what was stored.
  if (!Classic_UI_Forced && foundation::VAK_Read_Boolean(UI_FLAG)) {
    Classic_UI = foundation::VAK_Read_Integer(UI_CLASSIC) == 1;
    Classic_UI_Forced = Classic_UI;
  }
  if (!b.library)
    throw EApi(foundation::Substitute_1(foundation::Msg_Kavrel_DLL_Load_Failure_1(), load_failure_text(load_error)));
  b.unloaded = false;

  b.state = LIBRARY_LOADED;
  auto creator_export = platform::get_proc<Tcreator* (*)()>(b.library, "creator");
  if (!creator_export || !creator_export()) throw EApi(foundation::Msg_Kavrel_DLL_Is_Corrupt_2());
  b.creator = creator_export();

  b.state = CREATOR_OBTAINED;
  b.exception = b.creator->dll_exception();

  b.state = ERROR_STATE_OBTAINED;
  Tpersistent_data_manager_base* data = b.creator->get_persistent_data_manager_global();
  if (data && !foundation::User_Name.empty()) data->api_set_username(foundation::User_Name.c_str());
  const TUEC started = b.creator->initialize(false, &Application_Logger());
  if (started.Code != 0)
    throw EApi(foundation::Substitute_1(foundation::Msg_Kavrel_DLL_Load_Failure_1(), initialize_failure_text(started)));

  b.state = ENGINE_INITIALISED;
  if (foundation::Not_Silent) {
    if (TStatus_Window_Face* window = Status_Window()) window->Set_Caption(caption);
    Show_Rebuild_Notice(false, unclean);
  }

  std::string file_name, rest;
  Split_Command_Line_Work(foundation::Argument_Text, file_name, rest);
  foundation::Argument_Text = rest;
  const std::string works = First_Work_Folder(engine_reference_work_path(*b.creator));
  if (!file_name.empty()) {
    b.viewer_works = Command_Line_Work_List(file_name, works);
    if (!b.viewer_works.empty()) b.creator->init_viewer(b.viewer_works.c_str());
  }
  b.unclean_start = unclean;
}

Tcreator& Get_Engine() {
  Tbinding& b = binding();
  if (b.state == NOT_STARTED) Start_Engine();
  if (!b.creator) throw ENo_Engine();
  return *b.creator;
}

void Unload_Engine() {
  Tbinding& b = binding();
  if (!b.library) return;
  Reference_Work_List().Forget();
  // The error-state object was made by the library and goes before it.
  Destroy_Engine_Object(b.exception);
  b.exception = nullptr;
  b.creator = nullptr;
  try {
    platform::free_library(b.library);
  } catch (...) {
  }
  b.library = nullptr;
  b.unloaded = true;
}

void Use_Engine(Tcreator* root) {
  Tbinding& b = binding();
  Destroy_Engine_Object(b.exception);
  b.creator = root;
  b.unloaded = false;
  b.exception = root ? root->dll_exception() : nullptr;
  b.state = ENGINE_INITIALISED;
}

void Destroy_Engine_Object(Tapi_base* object) {
  // An object still held as the process ends, after the engine library went, is left alone: its
  // release code went with the library, and its memory goes with the process.
  if (object && !binding().unloaded) object->api_destroy();
}

bool Unclean_Start() { return binding().unclean_start; }

const std::string& Command_Line_Works() { return binding().viewer_works; }

TVLDR_Logger& Application_Logger() {
  // Kept to the end of the process: the engine holds on to its logger while its library is
  // loaded.
  static TVLDR_Logger* logger = [] {
    auto* made = new TVLDR_Logger;
    made->Set_Buffering(true);
    return made;
  }();
  return *logger;
}

std::string Configured_Program_Path() {
  std::string path = foundation::VAK_Read_String("Software\\Larkmoor\\Veldaro\\Program Path");
  if (path.empty()) path = "C:\\Program Files\\Larkmoor\\Veldaro 3.0\\Program\\";
  if (path.back() != '\\') path += '\\';
  return path;
}

std::string Configured_Installation_Path() {
  std::string path = foundation::VAK_Read_String("Software\\Larkmoor\\Veldaro\\Installation Path");
  return path.empty() ? std::string("C:\\Program Files\\Larkmoor\\Veldaro 3.0") : path;
}

}  // namespace app_core

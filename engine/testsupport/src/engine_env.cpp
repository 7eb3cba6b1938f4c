#include "testsupport/engine_env.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>

#include "engine_api/exceptions.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_links/register_links.h"
#include "engine_refs/startup.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "fixture_canon.h"
#include "kvpdm/pdm.h"
#include "kvpdm/regdata.h"
#include "platform/files.h"

std::string build_folder() {
  const char* build = std::getenv("VELDARO_BUILD_DIR");
  return build && *build ? build : "..";
}

void build_folder_from_program() {
  char path[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return;
  std::string build(path, size_t(n));
  build = build.substr(0, build.rfind('/'));
  build = build.substr(0, build.rfind('/'));
  ::setenv("VELDARO_BUILD_DIR", build.c_str(), 0);
}

// The environments that filled the canon. The canon and the book names it reads lazily live in
// one object for the whole process and are filled once; an environment that filled them empties
// them again when it ends, so that the next test of the program reads the canon and the names of
// its own installation, as it does when it runs alone.
static std::set<const Tengine_test_environment*>& canon_fillers() {
  static std::set<const Tengine_test_environment*> fillers;
  return fillers;
}

Tengine_test_environment::Tengine_test_environment(Tcanon canon) {
  const bool had_canon = BibleInfo.is_initialized();
  std::filesystem::create_directories(works());
  Tregdata_base* settings = _create_regdata(1, "", path("VAK.DAT").c_str());
  if (settings) {
    const std::string data = std::filesystem::absolute(build_folder() + "/data").string();
    settings->write_string("\\Kavrel", "Persistent Data Path", data.c_str());
    settings->write_string("\\Veldaro", "Reference Work Path", works().c_str());
    settings->write_string("\\Kavrel\\Extensions\\Database", "Default DB Dll", "kvdb.dll");
    settings->DestroySelf();
  }
  Tsection::initialize_tables();
  if (canon == FIXTURE_CANON) fixture::ensure_canon();
  build_globals();
  if (canon == KAVREL_CANON) initialize_references(PersistentDataManager);
  if (!had_canon && BibleInfo.is_initialized()) canon_fillers().insert(this);
}

void Tengine_test_environment::build_globals() {
  Tdll_exception::clear();
  build_engine_globals();
  register_engine_links();
  // The manager first opens the store that it chooses for the program (beside the test folder);
  // every test then keeps its settings in the store of its own root.
  PersistentDataManager->chapter_count();
  PersistentDataManager->set_path(_root.native("VAK.DAT").c_str());
  make_shared_words();
  Event_Logger = &logger;
}

void Tengine_test_environment::free_globals() {
  Event_Logger = nullptr;
  free_engine_globals();
}

Tengine_test_environment::~Tengine_test_environment() {
  free_globals();
  if (canon_fillers().erase(this) != 0) {
    BibleInfo.~Tbible_info();
    new (&BibleInfo) Tbible_info();
  }
}

int32_t Tengine_test_environment::install_copy(const std::string& source) const {
  const std::string copy = works() + "/" + std::filesystem::path(source).filename().string();
  std::filesystem::copy_file(source, copy);
  Treference_work work;
  ReferenceWorkManager->install(copy.c_str(), &work, false, nullptr, nullptr, 0);
  return work.is_valid() ? int32_t(work.id()) : -1;
}

Tkvdb_library::Tkvdb_library() {
  _library = platform::load_library("kvdb.dll");
  if (_library) {
    _open = platform::get_proc<TOpen_DB>(_library, OPEN_DB_EXPORT);
    _create = platform::get_proc<TCreate_DB>(_library, CREATE_DB_EXPORT);
  }
}

Tkvdb_library::~Tkvdb_library() {
  if (_library) platform::free_library(_library);
}

TKavrel_DB* Tkvdb_library::open(const std::string& file_name, bool create) {
  if (!_open || !_create) return nullptr;
  TUEC status{0, 0};
  if (create && !platform::file_exists(file_name)) _create(&status, file_name.c_str(), 0);
  TKavrel_DB* db = _open(file_name.c_str(), OPEN_DB_WRITABLE, &status);
  if (db && status.Code != 0) {
    db->Terminate();
    return nullptr;
  }
  return db;
}

#include "engine_store/engine_globals.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_api/exceptions.h"
#include "engine_api/tapi.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/strongs.h"
#include "engine_store/cache.h"
#include "engine_store/commentary_manager.h"
#include "engine_store/crossreference.h"
#include "engine_store/manager_works.h"
#include "engine_store/memory_budget.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "kvtopic/topics.h"

Tpersistent_data_manager_base* PersistentDataManager = nullptr;
Treference_work* KarReferenceWork = nullptr;
Treference_work* SettingsReferenceWork = nullptr;
Treference_work_manager* ReferenceWorkManager = nullptr;
Tcache* Cache = nullptr;
Tcommentary_manager* CommentaryManager = nullptr;
Tcrossreference* CrossReference = nullptr;
Ishared* SharedWords = nullptr;
Tuint_converter_base* UintConverter = nullptr;
Ttopic_database_base* TopicDatabase = nullptr;

namespace {

bool built = false;
IReference_Work_Directory* directory = nullptr;

}  // namespace

void trace_global(const char* action, const char* name) {
  const char* path = std::getenv("VELDARO_TRACE_GLOBALS");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s %s\n", action, name);
    std::fclose(f);
  }
}

bool engine_globals_built() { return built; }

void build_engine_globals() {
  if (built) return;
  built = true;
  trace_global("build", "EngineVersion");
  KarReferenceWork = new Treference_work();
  SettingsReferenceWork = new Treference_work();
  trace_global("build", "KarReferenceWork");
  trace_global("build", "SettingsReferenceWork");
  directory = new TReference_Work_Directory();
  PersistentDataManager = create_pdm(directory, "");
  trace_global("build", "PersistentDataManager");
  trace_global("build", "BibleInfo");
  Cache = new Tcache();
  trace_global("build", "Cache");
  ReferenceWorkManager = new Treference_work_manager();
  trace_global("build", "ReferenceWorkManager");
  CommentaryManager = new Tcommentary_manager();
  trace_global("build", "CommentaryManager");
  CrossReference = new Tcrossreference(CommentaryManager);
  trace_global("build", "CrossReference");
  // Generic references validate against the works the manager holds.
  set_installed_works(&manager_works());
}

void free_engine_globals() {
  if (!built) return;
  // The objects built after the manager go first, while the works they may hold are open.
  delete CrossReference;
  CrossReference = nullptr;
  trace_global("free", "CrossReference");
  delete CommentaryManager;
  CommentaryManager = nullptr;
  trace_global("free", "CommentaryManager");
  // The topic database reads the cache and the manager; it goes before them.
  if (TopicDatabase) TopicDatabase->DestroySelf();
  TopicDatabase = nullptr;
  // The unload routine: every work is closed before the objects go.
  if (ReferenceWorkManager) ReferenceWorkManager->close_all_reference_works();
  set_installed_works(nullptr);
  delete ReferenceWorkManager;
  ReferenceWorkManager = nullptr;
  trace_global("free", "ReferenceWorkManager");
  // The cache writes its records after the manager has closed the static works.
  delete Cache;
  Cache = nullptr;
  trace_global("free", "Cache");
  trace_global("free", "BibleInfo");
  delete SettingsReferenceWork;
  SettingsReferenceWork = nullptr;
  trace_global("free", "SettingsReferenceWork");
  delete KarReferenceWork;
  KarReferenceWork = nullptr;
  trace_global("free", "KarReferenceWork");
  if (UintConverter) UintConverter->DestroySelf();
  UintConverter = nullptr;
  if (SharedWords) SharedWords->DestroySelf();
  SharedWords = nullptr;
  // Freed last, so that nothing above can reach a manager that is gone; a library that is
  // loaded again makes new ones. A Strong's table still to be read from it is read from the
  // next manager instead.
  Tstrongs_number::forget_manager(PersistentDataManager);
  if (PersistentDataManager) PersistentDataManager->DestroySelf();
  PersistentDataManager = nullptr;
  trace_global("free", "PersistentDataManager");
  if (directory) directory->DestroySelf();
  directory = nullptr;
  release_memory_budget();
  built = false;
}

bool make_shared_words() {
  if (SharedWords && UintConverter) return true;
  if (!PersistentDataManager) return false;
  const void* image = PersistentDataManager->shared_words_table();
  if (!image || PersistentDataManager->get_last_error().Code != 0) return false;
  Ishared* shared = _create_shared(image);
  if (!shared) return false;
  Tuint_converter_base* converter = _create_uintconv(shared->count());
  if (!converter) {
    shared->DestroySelf();
    return false;
  }
  SharedWords = shared;
  UintConverter = converter;
  return true;
}

const char* TReference_Work_Directory::get_rw_full_name(uint32_t index) {
  static std::string buffer;
  if (!ReferenceWorkManager) throw Xout_of_bounds("Invalid id.");
  buffer = ReferenceWorkManager->full_name(index);
  return buffer.c_str();
}

uint32_t TReference_Work_Directory::get_rw_index(const char* name) {
  return ReferenceWorkManager ? ReferenceWorkManager->index(name) : NO_REFERENCE_WORK;
}

VELDARO_EXPORT IReference_Work_Directory* _create_rw_directory() {
  return null_on_exception(
      []() -> IReference_Work_Directory* { return new TReference_Work_Directory(); });
}

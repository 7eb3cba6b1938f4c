#pragma once
// The engine's long-lived objects. They are built when the library is loaded, in this order:
//   EngineVersion (4.0.0), KarReferenceWork and SettingsReferenceWork (handles without a work),
//   PersistentDataManager (kvpdm's manager over a new reference-work directory), BibleInfo (not
//   initialized), Cache (not opened), ReferenceWorkManager (empty), CommentaryManager (empty
//   lists), CrossReference;
// and freed when it is unloaded: first every work is closed, then the objects go in the reverse
// order, so that the manager closes the static works before the cache writes its records. The
// persistent data manager and its directory are freed last.
// (The section tables and the Strong's names are made and released by the references' own
// start-up; SharedWords, UintConverter, TopicDatabase and Event_Logger are set by the engine's start-up.)
#include <cstdint>

#include "kvpdm/pdm.h"
#include "kvutil/shared.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"

class Treference_work;
class Treference_work_manager;
class Tcache;
class Tcommentary_manager;
class Tcrossreference;
class Ttopic_database_base;

extern Tpersistent_data_manager_base* PersistentDataManager;
extern Treference_work* KarReferenceWork;
extern Treference_work* SettingsReferenceWork;
extern Treference_work_manager* ReferenceWorkManager;
extern Tcache* Cache;
extern Tcommentary_manager* CommentaryManager;
extern Tcrossreference* CrossReference;
extern Ishared* SharedWords;
extern Tuint_converter_base* UintConverter;
// The topic database, made by the engine's start-up; freed at unload.
extern Ttopic_database_base* TopicDatabase;

// Builds the objects above in their order (nothing when they are built already).
void build_engine_globals();
// Closes every work and frees the objects in the reverse order.
void free_engine_globals();
bool engine_globals_built();

// The shared-word table and the unsigned-integer converter made from the persistent data
// manager's shared-word image (kavrel.dat); kept until the globals are freed. False when the
// image cannot be read.
bool make_shared_words();

// When the environment names a file in VELDARO_TRACE_GLOBALS, each object built or freed appends
// a line "build <name>" or "free <name>" to it (a test seam for the order).
void trace_global(const char* action, const char* name);

// The engine's directory of open works, handed to the persistent data manager.
class TReference_Work_Directory : public IReference_Work_Directory {
 public:
  void DestroySelf() override { delete this; }
  // The manager's full name of the work; raises Xout_of_bounds "Invalid id." for no work.
  const char* get_rw_full_name(uint32_t index) override;
  uint32_t get_rw_index(const char* name) override;
  virtual ~TReference_Work_Directory() = default;
};

VELDARO_EXPORT IReference_Work_Directory* _create_rw_directory();

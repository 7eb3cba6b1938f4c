// The library's exports and its start and end.
#include <type_traits>

#include "dbapi/kavrel_db.h"
#include "file_heap.h"
#include "foundation/files.h"
#include "kvl.h"
#include "xfs.h"
#include "platform/export.h"

VELDARO_EXPORT TKavrel_DB* Open_DB(const char* file_name, uint32_t flags, TUEC* status) {
  return kvx::Open_Database(file_name, flags, status);
}

VELDARO_EXPORT void Create_DB(TUEC* status, const char* file_name, int32_t size) {
  kvx::Create_Database(status, file_name, size);
}

VELDARO_EXPORT int32_t Version() { return KVX_LIBRARY_VERSION; }

static_assert(std::is_same_v<decltype(&Open_DB), TOpen_DB>);
static_assert(std::is_same_v<decltype(&Create_DB), TCreate_DB>);
static_assert(std::is_same_v<decltype(&Version), TVersion>);

namespace {

// The units start when the library is loaded (after the foundation it links) and end when it
// is unloaded, in the reverse order. The file system in a heap file is offered to the program's
// file processor while the library is loaded, and taken back (with the volumes it mounted)
// before the library's code goes away.
struct Library_Units {
  kvx::TXFS_Factory* xfs_factory = nullptr;
  Library_Units() {
    kvx::File_Heap_Unit_Initialize();
    kvx::KVL_Unit_Initialize();
    if (foundation::TFile_Processor* processor = foundation::File_Processor()) {
      xfs_factory = new kvx::TXFS_Factory();
      xfs_factory->Counted_Attach();
      processor->Add_Factory(xfs_factory);
    }
  }
  ~Library_Units() {
    if (xfs_factory) {
      if (foundation::TFile_Processor* processor = foundation::File_Processor())
        processor->Remove_Factory(xfs_factory);
      xfs_factory->Counted_Release();
    }
    kvx::KVL_Unit_Finalize();
    kvx::File_Heap_Unit_Finalize();
  }
} library_units;

}  // namespace

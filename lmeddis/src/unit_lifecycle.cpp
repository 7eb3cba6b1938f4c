// The library's units start when it is loaded and end when it is unloaded, in a fixed order, each
// writing its steps to the debug log: the debug unit first (its tables), then the displays (the
// default background brush), the editors, the memory tracker; they end in the opposite order.
// Ending, the displays detach the default brush holder and free the screen context that
// paragraphs measure with, the editors clear the exception report file name, and the memory
// tracker ends tracking when it is still on.
#include "app_display/display.h"
#include "app_display/exception_report.h"
#include "debug_errors.h"
#include "debug_log.h"
#include "memory_tracker.h"
#include "object_registry.h"

namespace lmeddis {

namespace {

struct TUnits {
  TUnits() {
    Debug_Log("Entering initialization of DEBUG");
    Clear_Registry();
    // The kept texts are made now, so that they outlive the units' end.
    Clear_Kept_Error();
    Debug_Log("Exiting initialization of DEBUG");
    Debug_Log("Starting initialization of Displays");
    Debug_Log("Ending initialization of Displays");
    Debug_Log("Starting initialization of Editors");
    display::Set_Exception_File_Name(std::string());
    Debug_Log("Exiting initialization of Editors");
    Debug_Log("Starting initialization of MemoryTe");
    Debug_Log("Ending initialization of MemoryTe");
  }
  ~TUnits() {
    Debug_Log("Starting finalization of MemoryTe");
    if (Memory_Tracking()) End_Memory_Tracking();
    Debug_Log("Ending finalization of MemoryTe");
    Debug_Log("Starting finalization of Editors");
    display::Set_Exception_File_Name(std::string());
    Debug_Log("Exiting finalization of Editors");
    Debug_Log("Starting finalization of Displays");
    display::Release_Default_Background_Brush();
    display::Release_Measuring_DC();
    Debug_Log("Ending finalization of Displays");
    Debug_Log("Entering finalization of DEBUG");
    Clear_Registry();
    Debug_Log("Exiting finalization of DEBUG");
  }
};

// Made when the library is loaded, destroyed when it is unloaded.
TUnits g_units;

}  // namespace

}  // namespace lmeddis

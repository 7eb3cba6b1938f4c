// The foundation's unit order: one place that starts and ends every unit, run when the
// library loads and unloads.
#include "foundation/units.h"

#include "foundation/data_kinds.h"
#include "foundation/error_master.h"
#include "foundation/files.h"
#include "foundation/os_interface.h"
#include "foundation/trace.h"

namespace foundation {
namespace {

bool started = false;

}  // namespace

void Foundation_Start() {
  if (started) return;
  started = true;
  Tracer_Head();                // 1. the base tracer heads the chain
  ErrMastr_Initialize_Unit();   // 4. the error master
  Files_Initialize_Unit();      // 5. the file layer
  OS_Interface_Initialize_Unit();  // 6. the operating-system interface
  Standard_Unit_Initialize();   // 7. the start-up unit
  Data_Kinds_Initialize_Unit(); // 8. the data-kind tables
}

void Foundation_Stop() {
  if (!started) return;
  Data_Kinds_Finalize_Unit();
  Standard_Unit_Finalization();
  Files_Finalize_Unit();
  ErrMastr_Terminate_Unit();
  started = false;
}

bool Foundation_Started() { return started; }

namespace {

// Starts the units when the library is loaded and ends them when it unloads.
struct Unit_Order {
  Unit_Order() { Foundation_Start(); }
  ~Unit_Order() { Foundation_Stop(); }
} unit_order;

}  // namespace
}  // namespace foundation

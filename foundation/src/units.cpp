// The foundation's unit order: one place that starts and ends every unit, run when the
// library loads and unloads.
#include "foundation/units.h"

#include "foundation/error_master.h"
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
  OS_Interface_Initialize_Unit();  // 6. the operating-system interface
  Standard_Unit_Initialize();   // 7. the start-up unit
}

void Foundation_Stop() {
  if (!started) return;
  Standard_Unit_Finalization();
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

#pragma once
// A pane framework whose current pane is a widget the test names, registered for the life of the
// object (the tabbed interface, where the framework's active pane is the current pane).
#include <QWidget>

#include "app_core/pane_framework.h"
#include "app_core/program_globals.h"
#include "null_pane_framework.h"

namespace pane_stub {

class Tcurrent_pane final : public pane_test::Tnull_pane_framework {
 public:
  Tcurrent_pane() : saved_classic_(app_core::Classic_UI), previous_(app_core::Set_Pane_Framework(this)) {
    app_core::Classic_UI = false;
  }
  ~Tcurrent_pane() {
    app_core::Set_Pane_Framework(previous_);
    app_core::Classic_UI = saved_classic_;
  }
  QWidget* Last_Activated_Pane() const override { return pane; }
  QWidget* Last_Active_Pane() const override { return pane; }

  QWidget* pane = nullptr;

 private:
  bool saved_classic_;
  app_core::TPane_Framework* previous_;
};

}  // namespace pane_stub

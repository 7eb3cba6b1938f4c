#pragma once
// A pane framework whose current pane is a widget the test names, registered for the life of the
// object (the tabbed interface, where the framework's active pane is the current pane).
#include <QWidget>

#include "app_core/pane_framework.h"
#include "app_core/program_globals.h"

namespace pane_stub {

class Tcurrent_pane final : public app_core::TPane_Framework {
 public:
  Tcurrent_pane() : saved_classic_(app_core::Classic_UI), previous_(app_core::Set_Pane_Framework(this)) {
    app_core::Classic_UI = false;
  }
  ~Tcurrent_pane() {
    app_core::Set_Pane_Framework(previous_);
    app_core::Classic_UI = saved_classic_;
  }
  std::vector<QWidget*> Document_Windows() const override { return {}; }
  QWidget* Current_Tab_Window() const override { return nullptr; }
  QWidget* Last_Activated_Pane() const override { return pane; }
  void Clear_Last_Activated_Pane() override {}
  QWidget* Last_Active_Pane() const override { return pane; }
  QWidget* Macro_Dialog_Pane() const override { return nullptr; }
  void Leave_Control(QWidget*) override {}
  void Remove_Dispatcher_Links(QWidget*) override {}
  QWidget* Add_Window_Page(QWidget*, const std::string&, bool) override { return nullptr; }
  int32_t Open_Window_Count() const override { return 0; }

  QWidget* pane = nullptr;

 private:
  bool saved_classic_;
  app_core::TPane_Framework* previous_;
};

}  // namespace pane_stub

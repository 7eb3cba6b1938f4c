// A pane framework with no windows and no panes: every question answers "none" and every request
// does nothing. Test stand-ins derive from it and answer only what their test looks at.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "app_core/pane_framework.h"

namespace pane_test {

class Tnull_pane_framework : public app_core::TPane_Framework {
 public:
  std::vector<QWidget*> Document_Windows() const override { return {}; }
  QWidget* Current_Tab_Window() const override { return nullptr; }
  QWidget* Last_Activated_Pane() const override { return nullptr; }
  void Clear_Last_Activated_Pane() override {}
  QWidget* Last_Active_Pane() const override { return nullptr; }
  QWidget* Macro_Dialog_Pane() const override { return nullptr; }
  void Leave_Control(QWidget*) override {}
  void Remove_Dispatcher_Links(QWidget*) override {}
  QWidget* Add_Window_Page(QWidget*, const std::string&, bool) override { return nullptr; }
  int32_t Open_Window_Count() const override { return 0; }

 protected:
  ~Tnull_pane_framework() = default;
};

}  // namespace pane_test

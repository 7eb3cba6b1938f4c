/*
 * Takes the place of the installed pane framework while one object lives, passing queries on to
 * the framework it displaced and answering only page creation itself. The window list and count
 * therefore come from the shell, not from the vector here.
 */
#pragma once
// The shell's pane framework with document windows of the probe's own (800 x 600, shown) for
// Add_Window_Page, so that a template's open command can make its window while the probe runs.
#include <QApplication>
#include <memory>
#include <vector>

#include "app_core/pane_framework.h"
#include "app_shell/document_window.h"

namespace script_probe {

class Tprobe_windows final : public app_core::TPane_Framework {
 public:
  // The displaced framework is called through without a null check, so one must be installed
  // beforehand.
  Tprobe_windows() { shell_ = app_core::Set_Pane_Framework(this); }
  ~Tprobe_windows() {
    // The shell's framework goes back first, so calls made while the windows are destroyed no
    // longer reach this object.
    app_core::Set_Pane_Framework(shell_);
    windows.clear();
  }
  Tprobe_windows(const Tprobe_windows&) = delete;
  Tprobe_windows& operator=(const Tprobe_windows&) = delete;
  std::vector<QWidget*> Document_Windows() const override { return shell_->Document_Windows(); }
  QWidget* Current_Tab_Window() const override { return shell_->Current_Tab_Window(); }
  QWidget* Last_Activated_Pane() const override { return shell_->Last_Activated_Pane(); }
  void Clear_Last_Activated_Pane() override { shell_->Clear_Last_Activated_Pane(); }
  QWidget* Last_Active_Pane() const override { return shell_->Last_Active_Pane(); }
  QWidget* Macro_Dialog_Pane() const override { return shell_->Macro_Dialog_Pane(); }
  void Leave_Control(QWidget* control) override { shell_->Leave_Control(control); }
  void Remove_Dispatcher_Links(QWidget* pane) override { shell_->Remove_Dispatcher_Links(pane); }
  // All three arguments are ignored; each call makes another window.
  QWidget* Add_Window_Page(QWidget*, const std::string&, bool) override {
    auto window = std::make_unique<app_shell::TVLDR_Window>();
    window->resize(800, 600);
    window->show();
    QApplication::processEvents();
    windows.push_back(std::move(window));
    // The vector keeps ownership; its growth moves only the unique_ptrs, so pointers returned
    // earlier stay valid.
    return windows.back().get();
  }
  int32_t Open_Window_Count() const override { return shell_->Open_Window_Count(); }

  std::vector<std::unique_ptr<app_shell::TVLDR_Window>> windows;

 private:
  app_core::TPane_Framework* shell_ = nullptr;
};

}  // namespace script_probe

/*
 * Fits the toolkit's application and main form to the interface through which the core's main
 * sequence drives the program. The lock is taken before the form is made; a refused lock leaves no
 * form and turns the run into exit status 1.
 */
#include "program.h"

#include <QApplication>
#include <memory>

#include "lectoplan/startup.h"
#include "main_form.h"
#include "platform/single_instance.h"

namespace lectoplan_window {
namespace {

class TQt_Application final : public lectoplan::TLectoplan_Application {
 public:
  void Set_Title(const std::string& title) override { QApplication::setApplicationName(QString::fromStdString(title)); }
  void Set_Hint_Hide_Pause(int32_t milliseconds) override { hint_pause_ = milliseconds; }
  void Create_Main_Form() override {
    if (!lectoplan::Check_Single_Instance(lock_)) {
      another_runs_ = true;
      return;
    }
    form_ = std::make_unique<TMain_Form>(Toolkit_Prompts());
    // Only tool tips already set here get the pause, so it must be known before the form is made.
    for (QWidget* widget : form_->findChildren<QWidget*>())
      if (!widget->toolTip().isEmpty()) widget->setToolTipDuration(hint_pause_);
  }
  // The main form makes its cue card itself.
  void Create_Cue_Card_Form() override {}
  int Run() override {
    // No form exists in this case, so this return must precede the use of form_.
    if (another_runs_) return 1;
    form_->show();
    const int status = QApplication::exec();
    // The form's destruction writes lectoplan.ini; the lock goes with the closed form.
    form_.reset();
    lock_.release();
    return status;
  }

 private:
  platform::SingleInstanceLock lock_;
  std::unique_ptr<TMain_Form> form_;
  bool another_runs_ = false;
  int32_t hint_pause_ = 10000;
};

}  // namespace

int Run_Lectoplan() {
  TQt_Application application;
  return lectoplan::Lectoplan_Main(application);
}

}  // namespace lectoplan_window

#pragma once
// The "System Information" dialog of the about box: the facts technical support asks for (memory,
// how long the system and the program have been running, the program's and the engine's
// versions, the program's file), refreshed on every show. "Update Information" refreshes them and
// writes them as a short report to C:\LARKHOLM.INF (created anew each time).
//
// Report lines, each ended by a line end:
//   Veldaro Version <version>-<build> technical support information on <short date> <long time>
//   (empty line)
//   Available virtual memory: <text of VM_Available>
//   Physical memory: <text of PM_Available>
//   Windows has been running for <h:mm:ss>
//   Veldaro has been running for <h:mm:ss>
//   DLL Version: <major.minor.build>
//   System resources: / User resources: / GDI resources: <n% free>   (only where they exist)
//   Child window count: <open document windows>
#include <cstdint>
#include <string>

#include "app_shell/dialog.h"

class QLabel;
class QPushButton;

namespace app_shell {

class TSystem_Info : public TDialog {
 public:
  explicit TSystem_Info(QWidget* parent = nullptr);

  QLabel* PM_Available_Label = nullptr;
  QLabel* PM_Available = nullptr;
  QLabel* VM_Available_Label = nullptr;
  QLabel* VM_Available = nullptr;
  QLabel* Running_Label = nullptr;
  QLabel* Tick_Label = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* VLDR_Time = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* DLL_Ver_Label = nullptr;
  QLabel* DLL_Ver = nullptr;
  QLabel* System_Resources_Label = nullptr;
  QLabel* System_Resources_Percent_Label = nullptr;
  QLabel* Application_Label = nullptr;
  QLabel* Application_Filename = nullptr;
  QPushButton* Update_Information_Button = nullptr;
  QPushButton* System_Info_OK_Button = nullptr;
  QPushButton* System_Info_Help_Button = nullptr;

  // Refreshes the labels from the platform, the clock and the engine.
  void Collect_Information();
  // Refreshes the labels, then writes the report; a failed write is reported once by message
  // 1102 with the error number.
  void Update_Information_Button_Click();
  // The report's text as Update_Information_Button_Click writes it, from the labels as they stand.
  std::string Report_Text() const;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The about box's "System Information" button: the dialog as an application form, shown modally.
void Show_System_Info(QWidget* owner);

}  // namespace app_shell

#pragma once
// The message log's switches as forms: "Message Window Options" (one check box per log category,
// "Log to file" and "Save settings") and "Windows Messages" (one check box per window-message
// number 0 to 876, then "All others"). The options form is the log's switch store: it starts from
// VLDRMO.CFG in the program folder, a changed box takes effect for the next message, and OK with
// "Save settings" checked writes the file anew (nine lines "True"/"False" in the order
// Dispatches, Errors, Scripts, Windows, Render calls, Other, Log to file, Traces, Interface).
// File errors never reach the user: a failed save leaves the old file or none.
#include <cstdint>
#include <string>
#include <vector>

#include "app_shell/dialog.h"
#include "foundation/message_log.h"

class QCheckBox;
class QPushButton;

namespace app_shell {

class TWindows_Options_Dialog : public TDialog {
 public:
  // The highest window-message number with a box of its own; the box after it is "All others".
  static constexpr int32_t LAST_NAMED_MESSAGE = 876;

  explicit TWindows_Options_Dialog(QWidget* parent = nullptr);

  // The 878 boxes in creation order: messages 0 to 876, then "All others".
  std::vector<QCheckBox*> Boxes;
  // The box that decides for the message number ("All others" outside 0 to 876).
  QCheckBox* Box_Of(int64_t number) const;
  // Whether the message's box is checked; kept in step with the boxes.
  bool Checked(int64_t number) const;
  void Uncheck_All();

 private:
  std::vector<bool> checked_;
};

class TMessage_Options : public TDialog, public foundation::TMessage_Log_Switches {
 public:
  explicit TMessage_Options(QWidget* parent = nullptr);
  ~TMessage_Options() override;

  QCheckBox* Dispatches = nullptr;
  QCheckBox* Errors = nullptr;
  QCheckBox* Scripts = nullptr;
  QCheckBox* Windows = nullptr;
  QCheckBox* Render = nullptr;
  QCheckBox* Other = nullptr;
  QCheckBox* Traces = nullptr;
  QCheckBox* Interfaces = nullptr;
  QCheckBox* Logging = nullptr;
  QCheckBox* Save_Settings = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;
  QPushButton* Windows_Options = nullptr;
  QPushButton* Clear_Button = nullptr;

  // The Windows Messages form, nullptr until first needed.
  TWindows_Options_Dialog* Windows_Dialog() const { return windows_dialog_; }

  bool Log_Window_Message(uint32_t number) const override;

  void OK_Button_Click();
  void Windows_Options_Click();
  void Clear_Button_Click();
  void reject() override;

 private:
  TWindows_Options_Dialog* windows_dialog();
  TWindows_Options_Dialog* windows_dialog_ = nullptr;
};

// The program's side of the message log: the options form above as the log's switches, made on
// the log's first message and kept for the run, and the main window's closing flag.
class TProgram_Message_Log_Host final : public foundation::TMessage_Log_Host {
 public:
  bool Program_Closing() const override;
  foundation::TMessage_Log_Switches* Create_Switches() override;
  bool Program_Message_Name(uint32_t number, std::string& name) const override;
  bool Is_Child_Command_Notification(uint32_t number) const override;
  std::string Command_Name(intptr_t command) const override;
  std::string Control_Description(uintptr_t window) const override;
};

}  // namespace app_shell

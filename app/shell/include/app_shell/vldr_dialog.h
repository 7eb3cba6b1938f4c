#pragma once
// The base of the option dialogs and of the pages of the Preferences dialog: every named control
// of the form is loaded from and saved to the program's options under a path plus the control's
// name, its value is kept when the page shows and put back when the user cancels. Group boxes of
// the type TVLDR_Group carry the same operations one level down.
//
// Where a value lives: with Reference_Work -1 among the application's options, otherwise among
// the options of that reference work (option_store.h). Its name is the path, "\" and the
// control's object name with each "_" turned into a blank; controls without a name are skipped.
//
// Controls handled: check boxes and radio buttons (a boolean; kept as "X" when checked, else
// empty), line edits (edits and masked edits) and, at form level only, combo boxes (their text);
// in groups also spin boxes (an integer) and, when loading, up-down controls (TUpDown).
// A radio button that is not checked deletes its value when saved, so that loading leaves it as
// it is. Loading a value that does not exist leaves the control unchanged.
#include <QGroupBox>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_shell/dialog.h"

namespace app_shell {

// The toolkit's up-down control as far as option pages need it: the control it steps and its
// position.
class TUpDown : public QWidget {
 public:
  explicit TUpDown(QWidget* parent = nullptr) : QWidget(parent) {}
  QWidget* Associate = nullptr;
  int32_t Position = 0;
};

// The options address of a page: (application options) when reference_work is -1, else that
// work's; as the option store's two keys.
struct TOption_Address {
  int32_t Key1 = 1;
  int32_t Key2 = -1;
};
TOption_Address Option_Address(int32_t reference_work);
// Path + "\" + the control's name with "_" turned into blanks; empty for a control without name.
std::string Control_Value_Name(const std::string& path, const QWidget* control);

class TVLDR_Group : public QGroupBox {
 public:
  explicit TVLDR_Group(QWidget* parent = nullptr) : QGroupBox(parent) {}

  std::vector<std::string> Kept_Values;
  bool Kept = false;

  static void Group_Load(TVLDR_Group* group, const std::string& path, int32_t reference_work);
  static void Group_Save(TVLDR_Group* group, const std::string& path, int32_t reference_work);
  static void Group_Keep(TVLDR_Group* group);
  static void Group_Restore(TVLDR_Group* group);
  static bool Group_Changed(TVLDR_Group* group);
};

class TVLDR_Dialog : public TDialog {
 public:
  explicit TVLDR_Dialog(QWidget* parent = nullptr);

  // One text per direct child control, counted when kept.
  std::vector<std::string> Kept_Values;
  std::function<void(QObject* sender, int32_t value)> On_Data_Change;
  std::function<void(QObject* sender, bool value)> On_Enable_OK;
  int32_t Reference_Work = -1;

  virtual void Enable_OK(bool value);
  virtual void Dialog_Closed(QObject* sender);
  virtual void Close_Query(QObject* sender, bool& can_close);
  // Keeps the values when the page is docked into a host (a child widget, not a window).
  virtual void Form_Show(QObject* sender);
  virtual void Load_Controls(const std::string& path);
  virtual void Save_Controls(const std::string& path);
  virtual void Reset_Values();
  virtual void Restore_Values();
  virtual bool Restore_From_File(const std::string& file_name);
  virtual void Keep_Values();
  virtual bool Save_To_File(const std::string& file_name);
  virtual bool Values_Changed();
  virtual void Data_Changed(QObject* sender, int32_t value);

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace app_shell

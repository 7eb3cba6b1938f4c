#pragma once
// optedit's main window: the configuration store as a tree of keys beside a list of the
// selected key's values, with the menus that open another store, create, delete, rename, copy,
// find, set alarms, and export and import text.
//
// A tree node's path is the names from the root node down to it joined by "\" (no leading
// "\"); the selected path is that of the selected node, or of the first root node when none is
// selected (empty for an empty tree). Every node keeps its name as the store's bytes.
#include <QMainWindow>
#include <QStringList>
#include <string>
#include <vector>

#include "dialogs.h"
#include "help_window.h"
#include "prompts.h"
#include "vak/vak.h"
#include "vakcommon/store_client.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace optedit {

class TMain_Form;

// The logger handed to Delete_Tree: each deleted path shows in the status bar.
struct TOptEdit_Logger : VAK_Logger {
  explicit TOptEdit_Logger(TMain_Form* form);
  TMain_Form* Form;
};

class TMain_Form : public QMainWindow {
 public:
  // parameters: the program's parameters; the first names the store file to open. help_folder
  // holds the help topics.
  TMain_Form(TPrompts& prompts, const QStringList& parameters,
             const QString& help_folder = Default_Help_Folder());
  ~TMain_Form() override;

  // Menu handlers.
  void Open1Click();
  void Import1Click();
  void Export1Click();
  void New_KeyClick();
  void New_ValueClick();
  void New_UserClick();
  void New_GroupClick();
  void Delete1Click();
  void Rename1Click();
  void Alarm1Click();
  void Copy1Click();
  void Find1Click();
  void Findnext1Click();
  void Refresh1Click();
  // Help > Help: the help's contents.
  void Help1Click();
  // Shows a help topic over the window `over` (the main window or a dialog).
  void Show_Help(QWidget* over, const QString& topic);
  // Opens the value of a row in the edit form of the New value dialog.
  void Edit_Row(QTreeWidgetItem* row);

  // The path of a node, and the selected path.
  std::string Node_Path(const QTreeWidgetItem* node) const;
  std::string Selected_Path() const;
  // Expands the tree down to the key path (as far as it exists) and selects the last node found.
  QTreeWidgetItem* Expand_To(const std::string& path);
  void Show_Status(const QString& text);
  vaktools::Store_Client& Store() { return store_; }

  QTreeWidget* TreeView1;
  QTreeWidget* ListBox1;  // report style: Name and Data
  QAction* Alarm1;
  QAction* Findnext1;
  QAction* Status_Bar1;
  TNew_Value_Dialog* New_Value_Dialog;
  TNew_User_Dialog* New_User_Dialog;
  TFind_Dialog* Find_Dialog;
  TAlarm_Form* Alarm_Form;
  TOverwrite_Dialog* Overwrite_Dialog;
  TAbout_Form* About_Form;
  THelp_Window* Help_Window;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void make_menus();
  void first_show();
  void message(const QString& text);
  void message(const std::string& text);
  // The store's keys merged into the tree: the level under node (the root for nullptr), and
  // below every expanded node.
  void merge(QTreeWidgetItem* node);
  std::vector<std::string> sub_keys(const std::string& path);
  void refresh();
  void fill_list();
  QTreeWidgetItem* selected_row() const;
  std::string row_path(const QTreeWidgetItem* row) const;
  void label_edited(QTreeWidgetItem* node);
  bool search();
  void set_caption(const QString& file_name);

  TPrompts& prompts_;
  QStringList parameters_;
  VAK_Interface* vak_ = nullptr;
  vaktools::Store_Client store_{nullptr};
  TOptEdit_Logger logger_;
  std::string last_match_;
  QString store_file_;
  bool shown_before_ = false;
  bool merging_ = false;
  bool list_has_focus_ = false;
  QMetaObject::Connection focus_watch_;
};

}  // namespace optedit

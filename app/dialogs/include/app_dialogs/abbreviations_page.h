#pragma once
// The "Abbreviations" page of the Preferences dialog (caption message 184 "Bible Abbreviations"):
// the Bible book-name styles of the engine's Bible information in a grid, one column per style
// (its name in row 0, then one row per book), the three built-in styles first and not editable,
// one empty column after the styles; the list of the style names, whose selected line is the
// default abbreviation style (message 267); "Add Column" (121) asks for a new style's name (the
// small dialog TNew_Abbreviation_Style_Form, caption 181) and fills the new column with the book
// names of the first style; "Remove Column" (147) takes the current column away (only a style of
// the user's). A style of the user's may have no empty book name (message 108 when leaving).
//
// Save_Controls hands the styles to the Bible information when anything changed: the style names
// as "|Name|Name...", then each style's book names as "|Book|Book..." in style order, and the
// default style; the caller then takes the default style into the preferences. Without an engine
// the page stays empty.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <cstdint>
#include <functional>

#include "app_shell/vldr_dialog.h"

class QLineEdit;

namespace app_dialogs {

class TNew_Abbreviation_Style_Form : public QDialog {
 public:
  explicit TNew_Abbreviation_Style_Form(QWidget* parent = nullptr);
  QLineEdit* New_Category_Edit = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
};

// A test's look at the name dialog once it is shown; nullptr: none.
void Set_New_Abbreviation_Style_Watcher(std::function<void(TNew_Abbreviation_Style_Form&)> watcher);

class TBible_Abbreviations_Page : public app_shell::TVLDR_Dialog {
 public:
  explicit TBible_Abbreviations_Page(QWidget* parent = nullptr);

  void Load_Controls(const std::string& path) override;
  void Save_Controls(const std::string& path) override;
  void Restore_Values() override;
  // False, after message 108 with the empty cell made current, when a style of the user's has an
  // empty book name.
  bool Can_Leave();
  bool Is_Modified() const { return modified_; }
  // Selects the style as the default (handed over on Save).
  void Choose_Default_Style(int32_t style);

  QTableWidget* Bible_Abbreviations_String_Grid = nullptr;
  QListWidget* Default_Abbreviation_List_Box = nullptr;
  QPushButton* Add_Column_Button = nullptr;
  QPushButton* Remove_Column_Button = nullptr;

 private:
  void add_column();
  void remove_column();
  void update_remove_button();
  void size_column(int32_t column);

  int32_t styles_ = 0;
  bool modified_ = false;
  bool loaded_ = false;
  bool loading_ = false;
};

}  // namespace app_dialogs

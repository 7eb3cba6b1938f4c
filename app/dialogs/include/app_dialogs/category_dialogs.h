#pragma once
// The small dialogs of "Organize Reference Works": "Browse Categories" picks the category a node
// moves to; "Category", "Sub-category" and "Reference Work" edit the properties of the selected
// node (a category with its menu text, spacing and button images; a sub-category's menu text; a
// work's menu text and the kind of data it is filed as).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <string>

#include "app_shell/category_file.h"
#include "app_shell/dialog.h"

namespace app_dialogs {

// The image of a button's glyph source: a picture file when the source holds ":", "\" or "/"; a
// text button when it begins with a double quote (the rest, "&" removed, drawn in black on the
// "COMMENTARY_BUTTON" glyph, 4 pixels wider than the text); else a glyph resource of the program.
// A null image for an empty source or one that cannot be loaded.
QImage Category_Glyph_Image(const std::string& source, const QColor& background);

// A caption as the menu shows it: each single "&" (the mark of the letter underlined) left out and
// "&&" shown as one "&".
QString Shown_Caption(const QString& caption);
// Draws an outline's captions as Shown_Caption gives them; the items keep their captions as
// stored (and the caption editor shows them so), accelerator marks included.
void Show_Captions_As_Menus_Do(QTreeWidget& outline);

class TCategory_Dialog : public app_shell::TDialog {
 public:
  // Lists the top-level nodes of the outline.
  explicit TCategory_Dialog(QTreeWidget* outline, QWidget* parent = nullptr);
  // The organize outline's node of the selected entry; nullptr when none is selected.
  QTreeWidgetItem* Target() const;

  QTreeWidget* Outline = nullptr;
  QPushButton *OK_Button = nullptr, *Cancel_Button = nullptr, *Help_Button = nullptr;
};

class TTop_Level_Category_Dialog : public app_shell::TDialog {
 public:
  // Edits the node's caption and facts (its buttons are the category's live tools).
  TTop_Level_Category_Dialog(std::string& caption, app_shell::TCategory_Outline_Node& facts, QWidget* parent = nullptr);
  // Takes the fields into the caption and the facts: true when anything changed.
  bool Apply();
  // Redraws the row's preview from its source field.
  void Redraw(int row);

  QLineEdit* Menu_Text = nullptr;
  QCheckBox* Spacing_Box = nullptr;
  // Rows: open, Pathmarker, cross-reference.
  QLineEdit* Source[3] = {};
  QCheckBox* Double[3] = {};
  QLabel* Preview[3] = {};
  QPushButton* Browse[3] = {};
  QPushButton *OK_Button = nullptr, *Cancel_Button = nullptr, *Help_Button = nullptr;

 private:
  app_core::TProgram_Speed_Button* tool(int row) const;
  std::string& caption_;
  app_shell::TCategory_Outline_Node& facts_;
  QImage images_[3];
};

class TSub_Category_Dialog : public app_shell::TDialog {
 public:
  explicit TSub_Category_Dialog(std::string& caption, QWidget* parent = nullptr);
  bool Apply();

  QLineEdit* Menu_Text = nullptr;
  QPushButton *OK_Button = nullptr, *Cancel_Button = nullptr, *Help_Button = nullptr;

 private:
  std::string& caption_;
};

class TReference_Work_Category_Dialog : public app_shell::TDialog {
 public:
  TReference_Work_Category_Dialog(std::string& caption, int32_t work, QWidget* parent = nullptr);
  bool Apply();

  QLabel* Name_Label = nullptr;
  QLineEdit* Menu_Text = nullptr;
  QComboBox* Kind_Box = nullptr;
  QPushButton *OK_Button = nullptr, *Cancel_Button = nullptr, *Help_Button = nullptr;

 private:
  std::string& caption_;
};

// A test's look at each of these dialogs once it is shown modally; nullptr: none.
void Set_Category_Dialog_Watcher(std::function<void(app_shell::TDialog&)> watcher);
// Shows the dialog modally (through the watcher when one is set): true on OK.
bool Show_Category_Dialog(app_shell::TDialog& dialog);

}  // namespace app_dialogs

#pragma once
// The toolbar editor ("Toolbar Editor"): the dialog in which the user customises the ten main
// toolbars by drag and drop.
//
// It lists, per category (each top-level menu of the main menu from the second on, then "other
// operations"), the commands that have a button waiting in the button pool, and last always a
// "(spacer)" entry. Top-level menus of one caption (the pane templates of one kind each add the
// same pane menu) are one category, listing each of their buttons once. An entry dragged onto a main toolbar places its button there (the spacer
// entry makes a new spacer each time); a button dragged from a toolbar onto the dialog goes back
// to the pool and is listed again. While the dialog is shown every toolbar is in customising
// mode: the main toolbars take drops, the local ones do not, the main window has no popup menu.
// Closing with the Close button saves the ten main toolbars as "MAIN0" to "MAIN9"
// (toolbar_stream.h); closing any other way saves nothing. Reset empties the ten main toolbars,
// hides all but the first and puts the default buttons back on the first.
#include <QListWidget>
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "app_shell/dialog.h"
#include "platform/ui/canvas.h"

class QLabel;

namespace app_core {
class TPersistent_Data_Manager;
}
namespace display {
class TVLDR_Button;
}

namespace app_shell {

class TMain_Toolbar_Property_Dialog;
class TVLDR_Speed_Button;

// The editor's command list: owner-drawn entries 24 pixels high; a left press on an entry starts
// a drag of the list once the mouse has moved the toolkit's drag distance.
class TToolbar_Command_List : public QListWidget {
 public:
  TToolbar_Command_List(TMain_Toolbar_Property_Dialog* editor, QWidget* parent);
  TMain_Toolbar_Property_Dialog* Editor() const { return editor_; }
  // The entry under y: y / item height + the top entry; -1 when that is no entry.
  int32_t Row_At(int32_t y) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  TMain_Toolbar_Property_Dialog* editor_;
  QPoint pressed_at_;
  bool armed_ = false;
};

class TMain_Toolbar_Property_Dialog : public TDialog {
 public:
  static constexpr int32_t ITEM_HEIGHT = 24;

  explicit TMain_Toolbar_Property_Dialog(QWidget* parent = nullptr);
  ~TMain_Toolbar_Property_Dialog() override;

  QWidget* Panel1 = nullptr;
  QLabel* Category_Label = nullptr;
  QLabel* Command_Label = nullptr;
  QListWidget* Category_ListBox = nullptr;
  TToolbar_Command_List* Command_ListBox = nullptr;
  QLabel* Instruction_Label1 = nullptr;
  display::TVLDR_Button* Toolbar_Reset_Button = nullptr;
  display::TVLDR_Button* Toolbar_Close_Button = nullptr;
  display::TVLDR_Button* Toolbar_Help_Button = nullptr;

  // Where Close saves the toolbars; nullptr: a manager over the engine's persistent data.
  app_core::TPersistent_Data_Manager* Data = nullptr;

  // The editor being shown; nullptr when none is.
  static TMain_Toolbar_Property_Dialog* Shown_Editor();

  // Lists the commands of category index (the entry of Category_ListBox) and selects nothing.
  void Category_Click(int32_t index);
  // The entries' texts as listed (Windows-1252) and the buttons behind them (all but the last).
  std::vector<std::string> Entry_Texts() const;
  const std::vector<QPointer<TVLDR_Speed_Button>>& Command_Buttons() const { return command_buttons_; }
  // Draws entry index into the rectangle, as selected or not.
  void Draw_Entry(platform::ui::Canvas& canvas, int32_t index, const platform::ui::Rect& rect, bool selected);

  // The button a drop of the command list on a toolbar places: nullptr when no entry is selected;
  // for "(spacer)" a new spacer marker; else the entry's button, its entry deleted.
  QWidget* Take_Selected_Button();
  // The form's drag over and drop: a program speed button or a spacer marker is taken; the drop
  // takes it off its toolbar and lists the commands again.
  bool Accepts_Drag(QWidget* source) const;
  bool Drop_On_Form(QWidget* source);

  void Reset_Click();
  void Close_Click();
  void Help_Click();

  // Customising on while the dialog is shown; off when it closes, however it closes.
  void setVisible(bool visible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct Entry {
    std::string Text;
    platform::ui::GdiHandle Picture = nullptr;
    int32_t Num_Glyphs = 1;
  };
  void fill_categories();
  void walk(QAction* menu_item, const std::string& prefix, bool reference_works);
  bool listed(const TVLDR_Speed_Button* button) const;
  void add_entry(const std::string& text, platform::ui::GdiHandle picture, int32_t num_glyphs);
  void clear_entries();
  void customising(bool on);

  std::vector<Entry> entries_;
  std::vector<QPointer<TVLDR_Speed_Button>> command_buttons_;
  // The top-level menus of each menu category, by category entry.
  std::vector<std::vector<QPointer<QAction>>> category_menus_;
  int32_t category_ = -1;
  bool customising_ = false;
  // The main window's context-menu policy while the dialog is shown (its popup menu).
  int32_t saved_popup_menu_ = -1;
};

// Whether the control is the command list of a toolbar editor; and the button such a drop
// places (Take_Selected_Button of its editor).
bool Is_Toolbar_Editor_List(const QWidget* control);
QWidget* Take_Toolbar_Editor_Button(QWidget* list);

// Shows the toolbar editor (made on first use; modeless) and answers it.
TMain_Toolbar_Property_Dialog* Show_Toolbar_Editor();

}  // namespace app_shell

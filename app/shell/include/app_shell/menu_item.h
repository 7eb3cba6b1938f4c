#pragma once
// The program's menu item and popup menu.
//
// A menu item is an action that carries a command (with the parameter block it shares with
// copies), optionally a second "toggle" command that flips its check mark, the window template
// it is meant for, a category, long and short captions and the speed button that mirrors it.
// Items with a command are filed in the core's command index (app_core/menu_command_index.h),
// so that every item bound to a command is reached at once. Its sub-items are the actions of its
// menu, made on the first Add_Item; it owns them.
//
// A top-level menu of the main menu bar is shown and hidden on the bar itself (Is_Visible): a
// menu shown again takes its place by group index among the menus shown.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <memory>
#include <string>

#include "app_core/program_controls.h"

namespace app_shell {

enum TMenu_Category : int32_t { MENU_Undefined, MENU_Text, MENU_XRef, MENU_Embeddings, MENU_Help, MENU_Open, MENU_Temp };

class TVLDR_Menu_Item : public QAction, public app_core::TProgram_Menu_Item {
 public:
  explicit TVLDR_Menu_Item(QObject* owner = nullptr);
  ~TVLDR_Menu_Item() override;

  QAction* Action() override { return this; }
  void Add_Item(app_core::TProgram_Menu_Item* item) override;
  void Assign(const app_core::TProgram_Menu_Item& source) override;
  int32_t Serial() const { return serial_; }

  TMenu_Category Category = MENU_Undefined;
  std::string Long_Caption;
  std::string Short_Caption;

  void Set_Toggle_Command(app_core::TCommand_Id command);
  bool Modify_Parent() const { return modify_parent_; }
  // Stored; when on, the parent is disabled while no child of it is both visible and enabled,
  // and enabled and shown otherwise.
  void Set_Modify_Parent(bool value);
  void Set_Is_Enabled(bool value);
  bool Is_Visible() const { return is_visible_; }
  void Set_Is_Visible(bool value);

  // The item's own click handler: nothing while hidden; after a right click the item's tool
  // properties first (global command 271); the item becomes the invoking control; nothing while
  // a parent item is hidden; then the toggle command (the check mark flipped first) or else the
  // command.
  void Click();
  // The program menu item whose menu holds this item; nullptr for a top-level one.
  TVLDR_Menu_Item* Parent_Item() const;

  // The item's key pressed (a shortcut event of the toolkit): the item that Menu_Key_Item names
  // for the key runs, whichever item of that key the toolkit chose.
  bool event(QEvent* event) override;

  // The item's bitmap (a null image: none). A top-level item of the main menu bar also turns the
  // bar's entry of its caption into a bitmap entry showing it (none for a null image), and the
  // bar is redrawn.
  void Set_Bitmap(const QImage& bitmap);
  const QImage& Bitmap() const { return bitmap_; }

 private:
  std::unique_ptr<QMenu> menu_;
  int32_t serial_ = 0;
  bool modify_parent_ = false;
  bool is_visible_ = true;
  QImage bitmap_;
};

// The keys of the menus: an item's shortcut, which its menu shows beside its caption. The key
// works while the item can be reached: it and every menu above it visible and enabled, its top
// menu on the main menu bar or a popup menu the main window keeps (Take_Menu_Keys), and, for an
// item meant for a window template, a pane of that template at or around the current pane. A key
// with Ctrl or Alt works in every window of the program that no modal dialog blocks (a dialog's
// edit keeps the keys it uses itself, such as Ctrl+C); any other key in the main window only.
// Keys of items that cannot be reached are left to the focused control.
void Take_Menu_Keys(app_core::TProgram_Menu_Item& menu, QWidget& window);
// Gives each item with a key the shortcut context in which its key works now; run before every
// key press reaches the toolkit's shortcuts (an event filter that the first menu item installs).
void Update_Menu_Keys();
// Of the items with the key that can be reached, the one that runs: the item meant for the pane
// nearest the current pane, else the first made; nullptr when none can be reached.
TVLDR_Menu_Item* Menu_Key_Item(const QKeySequence& key);

// Every filed item with the command's number whose command or toggle command has the command's
// category: enabled (and its parent rule applied), checked or shown.
void Set_Commands_Enabled(app_core::TCommand_Id command, bool value);
void Set_Commands_Checked(app_core::TCommand_Id command, bool value);
void Set_Commands_Visible(app_core::TCommand_Id command, bool value);
// Items of the work's commands, or opening the work (number mod 500 is 7 with that work): shown,
// first to last; hidden, last to first, or freed when the work's catalogue entry is marked
// deleted (excluded from the listed works).
void Show_Work_Items(int32_t work);
void Hide_Work_Items(int32_t work);
// Inserts the item into the menu in caption order (without "&", ignoring case) within the part
// after the first "-" separator (after_separator) or before it (all of it without one).
void Insert_Menu_Item_Sorted(QMenu* menu, QAction* item, bool after_separator);
// The first entry whose caption (up to a tab, without "&") equals the text ignoring case.
QAction* Find_Menu_Item_By_Caption(QMenu* menu, const std::string& text);
// Frees every entry of the menu, last first.
void Free_Menu_Items(QMenu* menu);

// The owner-drawn popup menu of context menus and tool properties.
class TVLDR_Popup_Menu : public QMenu {
 public:
  explicit TVLDR_Popup_Menu(QWidget* owner = nullptr);
  void Popup(int32_t x, int32_t y);
};

}  // namespace app_shell

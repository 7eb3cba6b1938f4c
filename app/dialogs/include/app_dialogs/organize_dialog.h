#pragma once
// "Organize Reference Works": the bookshelf categories as one outline (categories at the top,
// sub-categories under them, works as leaves). Works the user hides leave the outline and are
// hidden on Close; Close writes the outline as the user's category file and reads the categories
// again from it; Cancel reads the category file again as it stands and puts the outline back.
// Nodes are moved (to another category, by Alt+Up and Alt+Down, or dragged within their category),
// copied, cut and pasted, made (sub-categories) and edited through the property dialogs.
// The dialog is made once by global command 268 and kept; the command shows it modally. Global
// command 61 (a catalogue entry changed) takes a hidden or removed work out of the outline, or
// builds the outline again.
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "app_shell/category_file.h"
#include "app_shell/dialog.h"

namespace app_dialogs {

class TOrganize_Dialog;

// The outline: a node is dragged within its own category only; dropped on a work it goes before
// it, dropped on any other node it becomes that node's first child.
class TOrganize_Outline : public QTreeWidget {
 public:
  TOrganize_Outline(TOrganize_Dialog* dialog, QWidget* parent);
  // A caption is being edited in the outline.
  bool Editing() const { return state() == QAbstractItemView::EditingState; }

 protected:
  void startDrag(Qt::DropActions actions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QTreeWidgetItem* drop_target(const QPoint& position) const;
  TOrganize_Dialog* dialog_;
  QTreeWidgetItem* dragged_ = nullptr;
};

class TOrganize_Dialog : public app_shell::TDialog {
 public:
  explicit TOrganize_Dialog(QWidget* parent = nullptr);

  // Clears the outline and makes it again from the categories: one top-level node per category
  // with its bookshelf entries below.
  void Build_Outline();
  // Collapses the outline, expands the top-level node at the position and scrolls it to the top.
  void Show_Category(int32_t position);
  // The selected leaf's work leaves the outline (with anything under it) and joins the hide list.
  void Hide_Selected_Work();
  // The selected node leaves the outline with its children: the Bibles', study notes' and syntax
  // notes' categories are refused (message 1503); a node with children asks first (1483), one
  // without asks too (1505) unless its "Don't ask this question again" box was ticked this run.
  // False when nothing was deleted.
  bool Delete_Selected();
  // Restore All: the delivered category file ("Category.org") is applied to the categories at once
  // and the outline built again from them.
  void Restore_All();
  // Starts editing the selected node's caption.
  void Rename_Selected();
  // A caption edited to the text: trailing blanks dropped; refused (a beep, the old caption kept)
  // when empty, when a sibling (at the top: any category) has it, or, for a work, when the kind in
  // its brackets is none the bookshelf can file. True when taken.
  bool Caption_Edited(QTreeWidgetItem* item, const std::string& text);
  // Delete Reference Work: asks (message 1469); Yes takes the leaf out and puts the work on the
  // delete list, applied on Close.
  void Delete_Selected_Work();
  // Copy: the clipboard holds the selected node with its subtree. Cut: Copy, then the node leaves
  // the outline after a question (1504) that its "Don't ask this question again" box may skip.
  void Copy_Selected();
  void Cut_Selected();
  // Paste: the clipboard's nodes become children of the selected node (the top level without a
  // selection); a node whose caption is there already is merged into it after a question (1487)
  // whose No ends the paste.
  void Paste();
  // Create sub-category: a new child of the selected node (no work leaf), its caption edited at
  // once; a new node whose caption ends empty goes again.
  void Create_Sub_Category();
  // Move: the node goes under the category picked in "Browse Categories", merged (after 1487) into
  // a child of the same caption.
  void Move_Selected();
  // Moves the node under the target (merging after 1487 with a child of the same caption); false
  // when nothing moved.
  bool Move_Node(QTreeWidgetItem* node, QTreeWidgetItem* target);
  // Alt+Up / Alt+Down: the selected node before its previous sibling (without one, before its
  // parent, but never out of its category), or its next sibling before it.
  void Move_Selected_Up();
  void Move_Selected_Down();
  // A drop of the node on the target (see TOrganize_Outline); false when refused.
  bool Drop_Node(QTreeWidgetItem* node, QTreeWidgetItem* target);
  // Restore: the selected work's leaves leave the outline and the work is filed again by its own
  // start-up records.
  void Restore_Selected_Work();
  void Restore_Work(int32_t work);
  // Properties: the category, sub-category or reference-work dialog of the selected node.
  void Properties();
  // A catalogue entry changed: a work now hidden or removed leaves the outline; any other change
  // builds the outline again.
  void Remove_Reference_Work(int32_t work);
  // Hides the works of the hide list, writes the outline as the category file and reads it again.
  void Close_Step();
  // Puts the outline back when anything changed and reads the category file again as it stands.
  void Cancel_Step();

  // The outline as it is written.
  std::vector<app_shell::TCategory_Outline_Node> Outline_Nodes() const;
  const std::vector<int32_t>& Hide_List() const { return hide_list_; }
  const std::vector<int32_t>& Delete_List() const { return delete_list_; }
  bool Modified() const { return modified_; }

  TOrganize_Outline* Outline = nullptr;
  QPushButton *Close_Button = nullptr, *Cancel_Button = nullptr, *Hide_Button = nullptr, *Restore_Button = nullptr,
              *Help_Button = nullptr, *Delete_Button = nullptr, *Rename_Button = nullptr,
              *Restore_All_Button = nullptr, *Delete_Work_Button = nullptr, *Sub_Category_Button = nullptr,
              *Move_Button = nullptr;
  // "Create Category": among the buttons, never shown, bound to nothing.
  QPushButton* Create_Category_Button = nullptr;
  // The outline's popup menu and its items.
  QMenu* Popup = nullptr;
  QAction *Delete_Item = nullptr, *Move_Item = nullptr, *Rename_Item = nullptr, *Cut_Item = nullptr,
          *Copy_Item = nullptr, *Paste_Item = nullptr, *Properties_Item = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidgetItem* add_node(QTreeWidgetItem* parent, const app_shell::TCategory_Outline_Node& node);
  void node_of(const QTreeWidgetItem* item, app_shell::TCategory_Outline_Node& node) const;
  void selection_changed();
  // The work of a leaf; -1 for a category or a sub-category.
  int32_t work_of(const QTreeWidgetItem* item) const;
  void remove_leaves_of(int32_t work, QTreeWidgetItem* under);
  QTreeWidgetItem* selected() const;
  // Handles the dialog's keys; true when taken.
  bool key(QKeyEvent* event);
  // The node with the caption among the parent's children (the top level for nullptr), compared
  // exactly or without case.
  QTreeWidgetItem* child_named(QTreeWidgetItem* parent, const QString& caption, bool any_case) const;
  // Puts the item at the place, keeping which of its nodes were expanded.
  void place(QTreeWidgetItem* item, QTreeWidgetItem* parent, int index);
  // Takes the node out with its children (after any question); Close enabled while nodes remain.
  void drop_node(QTreeWidgetItem* item);
  // Asks whether the caption may be merged into the existing node (message 1487).
  bool merge_asked(const QString& caption, const QString& into) const;
  void edit_ended();
  // Logs where each node the outline shows stands on the screen, once the events that changed
  // the outline have run, while the dialog is shown.
  void say_positions_later();

  std::vector<int32_t> delete_list_;
  // The "Don't ask this question again" box of the cut question was ticked.
  bool cut_unasked_ = false;
  // The sub-category just made, until its caption is first edited.
  QTreeWidgetItem* new_node_ = nullptr;

  // The facts of each node, by the index the node keeps (children are not filled here).
  std::vector<app_shell::TCategory_Outline_Node> infos_;
  std::vector<int32_t> hide_list_;
  bool modified_ = false;
  // The "Don't ask this question again" box of the delete question was ticked.
  bool delete_unasked_ = false;
  // A caption is being edited, or being put back by the program.
  bool editing_ = false;
  bool positions_pending_ = false;
};

// The dialog once global command 268 has made it; nullptr before.
TOrganize_Dialog* Organize_Dialog();
// Global command 268: makes the dialog once, shows the category at position `tag` (a negative tag
// shows the outline as it is) and shows the dialog modally. On the offscreen platform without a
// watcher it is not shown, and this is logged.
void Organize_Reference_Works(int32_t tag);
// A test's look at the dialog once it is shown (before the user acts); nullptr: none.
void Set_Organize_Dialog_Watcher(std::function<void(TOrganize_Dialog&)> watcher);

// Writes the category file from the categories as they stand (a dialog made for it and not shown,
// its Close step run).
void Save_Current_Categories();

// Registers global commands 268 and 61; Finish takes them back and frees the dialog.
void Start_Organize_Dialog();
void Finish_Organize_Dialog();

}  // namespace app_dialogs

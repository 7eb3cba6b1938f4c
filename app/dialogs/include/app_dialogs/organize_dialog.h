#pragma once
// "Organize Reference Works": the bookshelf categories as one outline (categories at the top,
// sub-categories under them, works as leaves). Works the user hides leave the outline and are
// hidden on Close; Close writes the outline as the user's category file and reads the categories
// again from it; Cancel reads the category file again as it stands and puts the outline back.
// The dialog is made once by global command 268 and kept; the command shows it modally. Global
// command 61 (a catalogue entry changed) takes a hidden or removed work out of the outline, or
// builds the outline again.
#include <QPushButton>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "app_shell/category_file.h"
#include "app_shell/dialog.h"

namespace app_dialogs {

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
  bool Modified() const { return modified_; }

  QTreeWidget* Outline = nullptr;
  QPushButton *Close_Button = nullptr, *Cancel_Button = nullptr, *Hide_Button = nullptr, *Restore_Button = nullptr,
              *Help_Button = nullptr, *Delete_Button = nullptr, *Rename_Button = nullptr,
              *Restore_All_Button = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTreeWidgetItem* add_node(QTreeWidgetItem* parent, const app_shell::TCategory_Outline_Node& node);
  void node_of(const QTreeWidgetItem* item, app_shell::TCategory_Outline_Node& node) const;
  void selection_changed();
  // The work of a leaf; -1 for a category or a sub-category.
  int32_t work_of(const QTreeWidgetItem* item) const;
  void remove_leaves_of(int32_t work, QTreeWidgetItem* under);

  // The facts of each node, by the index the node keeps (children are not filled here).
  std::vector<app_shell::TCategory_Outline_Node> infos_;
  std::vector<int32_t> hide_list_;
  bool modified_ = false;
  // The "Don't ask this question again" box of the delete question was ticked.
  bool delete_unasked_ = false;
  // A caption is being edited, or being put back by the program.
  bool editing_ = false;
};

// The dialog once global command 268 has made it; nullptr before.
TOrganize_Dialog* Organize_Dialog();
// Global command 268: makes the dialog once, shows the category at position `tag` (a negative tag
// shows the outline as it is) and shows the dialog modally. On the offscreen platform without a
// watcher it is not shown, and this is logged.
void Organize_Reference_Works(int32_t tag);
// A test's look at the dialog once it is shown (before the user acts); nullptr: none.
void Set_Organize_Dialog_Watcher(std::function<void(TOrganize_Dialog&)> watcher);

// Registers global commands 268 and 61; Finish takes them back and frees the dialog.
void Start_Organize_Dialog();
void Finish_Organize_Dialog();

}  // namespace app_dialogs

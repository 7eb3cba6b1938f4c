/*
 * Lets the user rearrange a tree of categories and works and writes the arrangement to the
 * category file on Close. The tree items are the working copy: each holds its caption and an index
 * into infos_, where its other facts are kept, and Outline_Nodes joins the two again for writing.
 * Hiding or deleting a work removes a leaf and queues the work's number; Close_Step carries the
 * queues out, Cancel_Step drops them. Code that changes items raises editing_, because the tree's
 * change signal would otherwise treat the change as typed. One dialog is kept between commands.
 */
#include "app_dialogs/organize_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "app_core/button_commands.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/modal_watch.h"
#include "app_core/program_controls.h"
#include "app_core/kind_relations.h"
#include "app_core/program_flags.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_class_facts.h"
#include "app_core/script_classes.h"
#include "app_core/window_kinds.h"
#include "app_core/startup_records.h"
#include "app_dialogs/category_dialogs.h"
#include "app_script/global_commands.h"
#include "app_shell/main_form.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

// The global commands answered here. The second is also compared with the starting menu item's own
// command before that item's tag is taken as a category position.
constexpr int32_t kScript_Reference_Works_Change = 61, kScript_Organize_RW = 268;
constexpr int32_t kForm_Help = 28600, kOutline_Help = 28609, kClose_Help = 28601, kHide_Help = 28603,
                  kRestore_Help = 28610, kCancel_Help = 28607, kHelp_Help = 28608, kDelete_Help = 28612,
                  kRename_Help = 28606, kRefused_Category_Help = 29028, kItems_Question_Help = 29024,
                  kDelete_Question_Help = 29030, kRestore_All_Help = 28611, kDelete_Work_Help = 28602,
                  kSub_Category_Help = 28604, kMove_Help = 28605, kDelete_Work_Question_Help = 29020,
                  kMerge_Question_Help = 29025, kCut_Question_Help = 29029, kPopup_Delete_Help = 28614,
                  kPopup_Move_Help = 28615, kPopup_Rename_Help = 28616, kPopup_Cut_Help = 28617,
                  kPopup_Copy_Help = 28618, kPopup_Paste_Help = 28619, kCreate_Category_Help = 28613;
// The caption before an edit, kept in the node.
constexpr int kOld_Caption_Role = Qt::UserRole + 1;
// The index of a node's facts, kept in the node.
constexpr int kInfo_Role = Qt::UserRole;

void Log(const std::string& text) {
  foundation::Log_Message("Organize: " + text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The kinds a work's caption may name in its brackets.
bool fileable_kind(const std::string& name) {
  using namespace foundation;
  const uint8_t kind = uint8_t(Find_Data_Kind("DK_" + name));
  // The cases list what is refused, so a kind added to the enumeration later is accepted until it
  // is named here.
  switch (kind) {
    case DK_Unknown: case DK_Bitmap: case DK_Commentary_Book: case DK_Commentary_Chapter: case DK_Commentary_Verse:
    case DK_Footnote: case DK_Lexicon: case DK_Launch: case DK_Location: case DK_Macro: case DK_Map_Legend:
    case DK_Photo_Legend: case DK_Script: case DK_Script_Source: case DK_Song_Music: case DK_Song_Notation:
    case DK_Song_Text: case DK_Study_Note: case DK_Syntax_Notes:
      return false;
    default:
      return true;
  }
}

// The clipboard of the organiser: copies of nodes with their subtrees.
std::vector<app_shell::TCategory_Outline_Node>& clipboard() {
  // Held as nodes and not as tree items, so a copy survives the deletion of the item it was taken
  // from, which Cut_Selected relies on.
  static std::vector<app_shell::TCategory_Outline_Node> held;
  return held;
}
bool clipboard_filled = false;

// Menu texts mark their accelerator with '&', while the leaves made by Restore_Work are captioned
// without it: "&Bibles" gives "Bibles". A doubled '&' goes as well.
std::string without_ampersands(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

// Drops the "DK_" prefix, so "DK_Bible" gives "Bible", the form that fileable_kind later looks up
// from a caption's brackets. A name of three characters or fewer is returned whole.
std::string kind_suffix(uint8_t kind) {
  const std::string name = foundation::Data_Kind_Name(kind);
  return name.size() > 3 ? name.substr(3) : name;
}

// Climbs to the top-level category. Drops compare the results for two nodes to keep a node within
// its own category; null gives null.
QTreeWidgetItem* top_of(QTreeWidgetItem* item) {
  while (item && item->parent()) item = item->parent();
  return item;
}

// Climbs from the item towards the root. An item counts as being under itself, so this one test
// refuses both moving a node onto itself and moving it into its own subtree, which would cut the
// branch off from the tree.
bool is_under(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
  for (; item; item = item->parent())
    if (item == ancestor) return true;
  return false;
}

// Lists the open state of the item and everything below it, parents before children. The view
// forgets these states when an item is taken out of the tree, so place() collects them before the
// removal and sets them again after the insertion.
void expanded_of(QTreeWidgetItem* item, std::vector<std::pair<QTreeWidgetItem*, bool>>& out) {
  out.emplace_back(item, item->isExpanded());
  for (int i = 0; i < item->childCount(); ++i) expanded_of(item->child(i), out);
}

std::function<void(TOrganize_Dialog&)>& watcher() {
  static std::function<void(TOrganize_Dialog&)> held;
  return held;
}

// The kept dialog; its parent, the main window, may free it first.
QPointer<TOrganize_Dialog>& kept_dialog() {
  static QPointer<TOrganize_Dialog> held;
  return held;
}

// The cast gives null when the main window is of another class or there is none.
app_shell::TVLDR_Main_Form* main_form() { return dynamic_cast<app_shell::TVLDR_Main_Form*>(app_core::Main_Window()); }

QPushButton* button(QWidget* parent, const std::string& caption, const char* name, int32_t help) {
  auto* made = new QPushButton(platform::ui::toolkit_text(caption), parent);
  made->setObjectName(name);
  made->setProperty(app_core::HELP_CONTEXT_PROPERTY, help);
  return made;
}

// The tag of the menu item that started the command: its "tag" property, else its data; -1 when
// it has none or the command did not come from a menu item.
int32_t invoking_tag() {
  // The cast gives null both when no control started the command and when the control is not an
  // action, so both cases end in -1.
  auto* action = qobject_cast<QAction*>(app_core::Invoking_Control());
  const app_core::TProgram_Menu_Item* item = action ? app_core::As_Menu_Item(action) : nullptr;
  if (item == nullptr || item->Command.Number != kScript_Organize_RW) return -1;
  bool number = false;
  // The conversion reports its success separately from the value. That keeps a tag of 0, the first
  // category, apart from a missing property, which goes on to the action's data.
  int32_t tag = action->property("tag").toInt(&number);
  if (number) return tag;
  tag = action->data().toInt(&number);
  return number ? tag : -1;
}

}  // namespace

// Makes the widgets with empty captions, which showEvent fills in. Build_Outline has to come last,
// because it ends in selection_changed, which uses the buttons and menu items made before it.
TOrganize_Dialog::TOrganize_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("Organize_Dialog");
  Dialog_Style = false;
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kForm_Help);
  auto* columns = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  Outline = new TOrganize_Outline(this, this);
  // "&Bibles" is drawn "Bibles": the accelerator marks belong to the menus.
  Show_Captions_As_Menus_Do(*Outline);
  left->addWidget(Outline, 1);
  auto* explanation = new QLabel(this);
  explanation->setObjectName("Explanation");
  explanation->setWordWrap(true);
  left->addWidget(explanation);
  columns->addLayout(left, 1);
  auto* right = new QVBoxLayout();
  Close_Button = button(this, "", "Close_Button", kClose_Help);
  Hide_Button = button(this, "", "Hide_Button", kHide_Help);
  Restore_Button = button(this, "", "Restore_Button", kRestore_Help);
  Cancel_Button = button(this, "", "Cancel_Button", kCancel_Help);
  Help_Button = button(this, "", "Help_Button", kHelp_Help);
  Delete_Button = button(this, "", "Delete_Button", kDelete_Help);
  Rename_Button = button(this, "", "Rename_Button", kRename_Help);
  Restore_All_Button = button(this, "", "Restore_All_Button", kRestore_All_Help);
  Delete_Work_Button = button(this, "", "Delete_Work_Button", kDelete_Work_Help);
  Sub_Category_Button = button(this, "", "Sub_Category_Button", kSub_Category_Help);
  Move_Button = button(this, "", "Move_Button", kMove_Help);
  // Kept among the buttons but never shown, and bound to nothing.
  Create_Category_Button = button(this, "", "Create_Category_Button", kCreate_Category_Help);
  // The order of this list is the order of the buttons in the column. Auto-default is turned off
  // because a dialog button with it becomes the default when it gets the focus, and Return would
  // then press that button instead of Close.
  for (QPushButton* each : {Close_Button, Sub_Category_Button, Create_Category_Button, Move_Button, Delete_Button,
                            Rename_Button, Hide_Button, Delete_Work_Button, Restore_Button, Restore_All_Button,
                            Cancel_Button, Help_Button}) {
    each->setAutoDefault(false);
    right->addWidget(each);
  }
  Create_Category_Button->setVisible(false);
  // Return, when no caption is being edited, closes the dialog as the Close button does.
  Close_Button->setDefault(true);
  right->addStretch(1);
  columns->addLayout(right);
  connect(Outline, &QTreeWidget::itemSelectionChanged, this, [this] { selection_changed(); });
  connect(Outline, &QTreeWidget::itemExpanded, this, [this] { say_positions_later(); });
  connect(Outline, &QTreeWidget::itemCollapsed, this, [this] { say_positions_later(); });
  connect(Close_Button, &QPushButton::clicked, this, [this] {
    // Done before accept, so a message about a failed write appears while the dialog is still
    // open.
    Close_Step();
    accept();
  });
  connect(Cancel_Button, &QPushButton::clicked, this, [this] {
    Cancel_Step();
    reject();
  });
  connect(Hide_Button, &QPushButton::clicked, this, [this] { Hide_Selected_Work(); });
  connect(Delete_Button, &QPushButton::clicked, this, [this] { Delete_Selected(); });
  connect(Rename_Button, &QPushButton::clicked, this, [this] { Rename_Selected(); });
  connect(Restore_All_Button, &QPushButton::clicked, this, [this] { Restore_All(); });
  connect(Delete_Work_Button, &QPushButton::clicked, this, [this] { Delete_Selected_Work(); });
  connect(Sub_Category_Button, &QPushButton::clicked, this, [this] { Create_Sub_Category(); });
  connect(Move_Button, &QPushButton::clicked, this, [this] { Move_Selected(); });
  connect(Restore_Button, &QPushButton::clicked, this, [this] { Restore_Selected_Work(); });
  // Qt sends this signal for changes made by code as well as for typed ones, and editing_ keeps
  // the former out of the check. Caption_Edited sets the text itself and raises the flag around
  // that, or it would be called again from here.
  connect(Outline, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (!editing_) Caption_Edited(item, platform::ui::stored_text(item->text(0)));
  });
  // The delegate commits a typed caption before it closes the editor, so Caption_Edited has
  // already judged the text when edit_ended runs. A new node that is still pending by then was
  // given no accepted caption.
  connect(Outline->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { edit_ended(); });
  connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kForm_Help, false); });
  Popup = new QMenu(this);
  Popup->setObjectName("Popup");
  const auto item = [this](const char* name, int32_t help, std::function<void()> act) {
    QAction* made = Popup->addAction(QString());
    made->setObjectName(name);
    made->setProperty(app_core::HELP_CONTEXT_PROPERTY, help);
    connect(made, &QAction::triggered, this, std::move(act));
    return made;
  };
  Delete_Item = item("Delete_Item", kPopup_Delete_Help, [this] { Delete_Selected(); });
  Move_Item = item("Move_Item", kPopup_Move_Help, [this] { Move_Selected(); });
  Rename_Item = item("Rename_Item", kPopup_Rename_Help, [this] { Rename_Selected(); });
  Cut_Item = item("Cut_Item", kPopup_Cut_Help, [this] { Cut_Selected(); });
  Copy_Item = item("Copy_Item", kPopup_Copy_Help, [this] { Copy_Selected(); });
  Paste_Item = item("Paste_Item", kPopup_Paste_Help, [this] { Paste(); });
  Popup->addSeparator();
  Properties_Item = item("Properties_Item", kForm_Help, [this] { Properties(); });
  Paste_Item->setEnabled(false);
  Outline->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Outline, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QPoint place = at;
    if (QGuiApplication::mouseButtons() & Qt::RightButton) {
      // A right click selects the node under the pointer first.
      if (QTreeWidgetItem* node = Outline->itemAt(at)) Outline->setCurrentItem(node);
    } else if (QTreeWidgetItem* node = selected()) {
      // From the keyboard: the menu opens at the selected node.
      place = Outline->visualItemRect(node).center();
    }
    Log("popup at " + (selected() ? selected()->text(0).toStdString() : std::string("no node")));
    // Both the requested position and the item's rectangle are in the viewport's coordinates, so
    // the viewport and not the tree maps them to the screen.
    Popup->popup(Outline->viewport()->mapToGlobal(place));
  });
  // The filter lets key() see a key press before the tree acts on it, so that Alt+Up, for
  // instance, moves the node instead of the selection.
  Outline->installEventFilter(this);
  resize(560, 460);
  Build_Outline();
}

// The captions are set at each showing and not once in the constructor, because the dialog is kept
// and reused; it thus shows what the message table holds at that moment.
void TOrganize_Dialog::showEvent(QShowEvent* event) {
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Organize_Reference_Works_1479()));
  Close_Button->setText(platform::ui::toolkit_text(foundation::Msg_Close_130()));
  Hide_Button->setText(platform::ui::toolkit_text(foundation::Msg_Hide_Reference_Work_1482()));
  Restore_Button->setText(platform::ui::toolkit_text(foundation::Msg_Restore_1476()));
  Cancel_Button->setText(platform::ui::toolkit_text(foundation::Msg_Cancel_127()));
  Help_Button->setText(platform::ui::toolkit_text(foundation::Msg_Help_138()));
  Delete_Button->setText(platform::ui::toolkit_text(foundation::Msg_Delete_134()));
  Rename_Button->setText(platform::ui::toolkit_text(foundation::Msg_Rename_148()));
  Restore_All_Button->setText(platform::ui::toolkit_text(foundation::Msg_Restore_All_1477()));
  Delete_Work_Button->setText(platform::ui::toolkit_text(foundation::Msg_Delete_Reference_Work_1481()));
  Sub_Category_Button->setText(platform::ui::toolkit_text(foundation::Msg_Create_Sub_Category_1478()));
  Move_Button->setText(platform::ui::toolkit_text(foundation::Msg_Move_1475()));
  Create_Category_Button->setText(platform::ui::toolkit_text(foundation::Msg_Create_Category_1484()));
  Delete_Item->setText(platform::ui::toolkit_text(foundation::Msg_Delete_1507()));
  Move_Item->setText(platform::ui::toolkit_text(foundation::Msg_Move_1508()));
  Rename_Item->setText(platform::ui::toolkit_text(foundation::Msg_Rename_1510()));
  Cut_Item->setText(platform::ui::toolkit_text(foundation::Msg_Cut_1113()));
  Copy_Item->setText(platform::ui::toolkit_text(foundation::Msg_Copy_1506()));
  Paste_Item->setText(platform::ui::toolkit_text(foundation::Msg_Paste_1509()));
  Properties_Item->setText("P&roperties...");
  if (auto* explanation = findChild<QLabel*>("Explanation"))
    explanation->setText(platform::ui::toolkit_text(foundation::Msg_To_Create_A_New_Sub_1480()));
  app_shell::TDialog::showEvent(event);
  say_positions_later();
}

// Gathers a burst of changes into one report: the flag turns further calls away until the timer
// fires. Ten nodes opened before control returns to the event loop give one listing, not ten.
void TOrganize_Dialog::say_positions_later() {
  if (positions_pending_) return;
  positions_pending_ = true;
  // A zero timer waits for the event loop, by when the tree can have laid its rows out anew. The
  // dialog is the timer's context, so nothing runs if it is destroyed first.
  QTimer::singleShot(0, this, [this] {
    positions_pending_ = false;
    if (!isVisible()) return;
    // Every node the outline shows, with its place on the screen, for whoever reads the log.
    QWidget* const view = Outline->viewport();
    for (QTreeWidgetItemIterator each(Outline); *each; ++each) {
      const QRect at = Outline->visualItemRect(*each);
      // A node inside a closed parent has an empty rectangle, and one scrolled away lies outside
      // the viewport; both are left out of the listing.
      if (at.isEmpty() || !view->rect().intersects(at)) continue;
      const QPoint corner = view->mapToGlobal(at.topLeft());
      Log("node " + (*each)->text(0).toStdString() + " at " + std::to_string(corner.x()) + " " +
          std::to_string(corner.y()) + " " + std::to_string(at.width()) + " " + std::to_string(at.height()));
    }
  });
}

// Appends the node with its whole subtree and returns the item made for it. Callers raise editing_
// first, since setting the caption and data of an item in the tree sends the change signal. Facts
// are only ever added to infos_ until Build_Outline clears it, so deleting one item leaves the
// indexes held by the others valid.
QTreeWidgetItem* TOrganize_Dialog::add_node(QTreeWidgetItem* parent, const app_shell::TCategory_Outline_Node& node) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Outline);
  item->setText(0, platform::ui::toolkit_text(node.Caption));
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setData(0, kOld_Caption_Role, item->text(0));
  app_shell::TCategory_Outline_Node facts = node;
  // The tree alone knows which children a node has. A list kept here as well would be out of date
  // after the first move.
  facts.Children.clear();
  item->setData(0, kInfo_Role, int(infos_.size()));
  infos_.push_back(std::move(facts));
  for (const app_shell::TCategory_Outline_Node& child : node.Children) add_node(item, child);
  return item;
}

// Replaces the working copy with the categories now in force; changes in the tree that were not
// written are lost, and item pointers taken earlier no longer hold.
void TOrganize_Dialog::Build_Outline() {
  editing_ = true;  // the nodes' captions are set, not edited
  Outline->clear();
  // The items' indexes start again from 0, so the tree and the facts have to be emptied together.
  infos_.clear();
  for (const app_shell::TCategory_Outline_Node& category : app_shell::Current_Category_Outline()) add_node(nullptr, category);
  editing_ = false;
  Close_Button->setEnabled(true);
  selection_changed();
}

// The position counts the top-level rows from 0. One outside them leaves the tree as it is, with
// its open nodes and scroll position.
void TOrganize_Dialog::Show_Category(int32_t position) {
  if (position < 0 || position >= Outline->topLevelItemCount()) return;
  Outline->collapseAll();
  QTreeWidgetItem* node = Outline->topLevelItem(position);
  node->setExpanded(true);
  Outline->scrollToItem(node, QAbstractItemView::PositionAtTop);
}

// This is the test for a leaf used throughout: 0 or more is the work's number in the catalogue,
// and a negative result means a category, no item at all, or an item whose index names no facts.
int32_t TOrganize_Dialog::work_of(const QTreeWidgetItem* item) const {
  if (item == nullptr) return -1;
  const int index = item->data(0, kInfo_Role).toInt();
  return index >= 0 && size_t(index) < infos_.size() ? infos_[size_t(index)].Work : -1;
}

// Goes by the selection and not by the current item, because the tree can have a current item
// while nothing is selected. Callers must therefore expect null.
QTreeWidgetItem* TOrganize_Dialog::selected() const {
  const QList<QTreeWidgetItem*> chosen = Outline->selectedItems();
  return chosen.isEmpty() ? nullptr : chosen.front();
}

// Brings the buttons and menu items in line with the selected node. It is also called directly
// after a rebuild or a removal, so the result does not depend on whether Qt reports a new
// selection then.
void TOrganize_Dialog::selection_changed() {
  QTreeWidgetItem* node = selected();
  const int32_t work = work_of(node);
  const bool leaf = work >= 0;
  Hide_Button->setEnabled(leaf);
  Restore_Button->setEnabled(leaf);
  bool writable = false;
  if (leaf) {
    // Only a leaf has a number to look up in the catalogue. Deleting a work needs a file that
    // exists and can be written to; a work without one can still be hidden or restored.
    const QFileInfo file(QString::fromStdString(app_core::Reference_Work_List().Get_Item(work)->File_Name()));
    writable = file.exists() && file.isWritable();
  }
  Delete_Work_Button->setEnabled(writable);
  for (QPushButton* each : {Delete_Button, Move_Button}) each->setEnabled(node != nullptr);
  for (QAction* each : {Delete_Item, Move_Item, Cut_Item, Copy_Item, Properties_Item}) each->setEnabled(node != nullptr);
  // Renaming and sub-categories are for categories only. A work's caption can still be changed
  // through Properties.
  Rename_Button->setEnabled(node != nullptr && !leaf);
  Rename_Item->setEnabled(node != nullptr && !leaf);
  Sub_Category_Button->setEnabled(node != nullptr && !leaf);
  Paste_Item->setEnabled(clipboard_filled);
}

// Removes the selected node from the outline and returns true only if that happened. A work
// removed this way enters neither hide_list_ nor delete_list_, so only its place in the categories
// is affected.
bool TOrganize_Dialog::Delete_Selected() {
  QTreeWidgetItem* item = selected();
  if (item == nullptr) return false;
  bool ticked = false;
  if (item->parent() == nullptr) {
    const int index = item->data(0, kInfo_Role).toInt();
    // The protection goes by the kind in the facts and not by the caption, so a protected category
    // stays protected after it is renamed.
    const uint8_t kind = index >= 0 && size_t(index) < infos_.size() ? infos_[size_t(index)].Kind : 0;
    if (kind == foundation::DK_Bible || kind == foundation::DK_Study_Note || kind == foundation::DK_Syntax_Notes) {
      app_core::Message_Box_Ex(foundation::Msg_WARNING_533(), foundation::Msg_You_Cannot_Delete_This_Category_1503(),
                               kRefused_Category_Help, "", false, ticked);
      return false;
    }
  }
  // A node with children is asked about each time; delete_unasked_ silences only the question for
  // a node without any.
  if (item->childCount() > 0) {
    if (app_core::Message_Box_Ex("", foundation::Msg_This_Category_Has_Items_In_1483(), kItems_Question_Help, "", true,
                                 ticked) != app_core::RESULT_YES)
      return false;
  } else if (!delete_unasked_) {
    const int32_t answer = app_core::Message_Box_Ex(foundation::Msg_WARNING_533(), foundation::Msg_Do_You_Really_Want_To_1505(),
                                                    kDelete_Question_Help, foundation::Msg_Dont_Ask_This_Question_Again_271(),
                                                    true, ticked);
    if (ticked) delete_unasked_ = true;
    if (answer != app_core::RESULT_YES) return false;
  }
  Log("deletes " + item->text(0).toStdString());
  drop_node(item);
  return true;
}

// Frees the item together with its subtree, so the caller's pointer is dead afterwards and
// anything still needed from it, such as the caption for the log, must be read before.
void TOrganize_Dialog::drop_node(QTreeWidgetItem* item) {
  // Without this edit_ended could later look at, and delete, an item that no longer exists.
  if (item == new_node_) new_node_ = nullptr;
  delete item;
  modified_ = true;
  // Close writes the outline, so it is turned off while no category is left. Cancel remains
  // available.
  Close_Button->setEnabled(Outline->topLevelItemCount() > 0);
  selection_changed();
}

// Loads the delivered file into the program's own categories and then builds the tree from them.
// When the load fails, the tree is still rebuilt, from the categories in force.
void TOrganize_Dialog::Restore_All() {
  const bool loaded = app_shell::Load_Category_File("Category.org", main_form());
  Log(loaded ? "the delivered categories restored" : "no delivered categories");
  Build_Outline();
}

void TOrganize_Dialog::Rename_Selected() {
  QTreeWidgetItem* item = selected();
  if (item == nullptr) return;
  // Noted just before the editor opens, so that Caption_Edited can put it back when the typed text
  // is refused.
  item->setData(0, kOld_Caption_Role, item->text(0));
  Outline->editItem(item, 0);
}

// Runs whenever an editor closes, whether the text was accepted or the edit was given up. It acts
// only on a node just made by Create_Sub_Category.
void TOrganize_Dialog::edit_ended() {
  // A new sub-category whose caption was left empty has no place in the outline.
  QTreeWidgetItem* made = new_node_;
  new_node_ = nullptr;
  if (made && made->text(0).trimmed().isEmpty()) {
    QApplication::beep();
    editing_ = true;
    delete made;
    editing_ = false;
    selection_changed();
  }
}

// Judges a new caption and returns whether it was kept. When the call comes from the change
// signal, the item already shows the new text, so the previous one has to come from the item's
// data. A caption is refused with a beep if it is empty after trailing blanks are cut, if a
// sibling has it, or if a work's brackets name no permitted kind.
bool TOrganize_Dialog::Caption_Edited(QTreeWidgetItem* item, const std::string& text) {
  QString old = item->data(0, kOld_Caption_Role).toString();
  if (old.isNull()) old = item->text(0);
  std::string caption = text;
  while (!caption.empty() && std::isspace(static_cast<unsigned char>(caption.back()))) caption.pop_back();
  bool taken = !caption.empty();
  const QString wanted = platform::ui::toolkit_text(caption);
  QTreeWidgetItem* parent = item->parent();
  const int count = parent ? parent->childCount() : Outline->topLevelItemCount();
  for (int i = 0; taken && i < count; ++i) {
    const QTreeWidgetItem* sibling = parent ? parent->child(i) : Outline->topLevelItem(i);
    // The comparison minds case, so "Maps" and "maps" may stand side by side. The item itself is
    // passed over, or an unchanged caption would count as a duplicate.
    if (sibling != item && sibling->text(0) == wanted) taken = false;
  }
  if (taken && work_of(item) >= 0) {
    // The last bracket counts. In "KJV [Bible]" it is at 4 and the length is 11, so 11 - 4 - 2 = 5
    // characters from position 5 give "Bible". "KJV [" has length 5, less than the required 4 + 2,
    // and is refused before the subtraction could wrap around.
    const size_t bracket = caption.rfind('[');
    taken = bracket != std::string::npos && caption.size() >= bracket + 2 &&
            fileable_kind(caption.substr(bracket + 1, caption.size() - bracket - 2));
  }
  editing_ = true;
  if (taken) {
    item->setText(0, wanted);
    item->setData(0, kOld_Caption_Role, wanted);
    modified_ = true;
    // The new sub-category now has a valid caption and becomes an ordinary node, which edit_ended
    // leaves alone.
    if (item == new_node_) new_node_ = nullptr;
  } else {
    QApplication::beep();
    item->setText(0, old);
  }
  editing_ = false;
  return taken;
}

// Takes the selected leaf out of the tree and queues its work. The program's own list of works is
// not touched until Close_Step, so Cancel can still undo it. The number is read first because the
// item is freed.
void TOrganize_Dialog::Hide_Selected_Work() {
  QTreeWidgetItem* item = selected();
  const int32_t work = work_of(item);
  if (work < 0) return;
  delete item;
  // A work can be filed under several categories and so be hidden from more than one leaf; its
  // number is queued once.
  if (std::find(hide_list_.begin(), hide_list_.end(), work) == hide_list_.end()) hide_list_.push_back(work);
  modified_ = true;
  Log("hides " + app_core::Reference_Work_Name(work));
  selection_changed();
}

// Deletes the leaves of one work at any depth below the given item. The loop runs backwards
// because deleting a child shifts the later ones down, and a forward loop would skip the next one.
void TOrganize_Dialog::remove_leaves_of(int32_t work, QTreeWidgetItem* under) {
  for (int i = under->childCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* child = under->child(i);
    if (work_of(child) == work)
      delete child;
    else
      remove_leaves_of(work, child);
  }
}

// Answers the announcement that a work has changed. If the number is valid and the work is no
// longer listed, only its leaves are taken out and the user's unwritten arrangement stays. In any
// other case, such as a number outside the catalogue or a work that is still listed, the whole
// tree is built anew.
void TOrganize_Dialog::Remove_Reference_Work(int32_t work) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  const bool gone = work >= 0 && work < catalogue.Count() && !catalogue.Get_Item(work)->Is_Listed();
  if (!gone) {
    Build_Outline();
    return;
  }
  for (int i = 0; i < Outline->topLevelItemCount(); ++i) remove_leaves_of(work, Outline->topLevelItem(i));
  Close_Button->setEnabled(Outline->topLevelItemCount() > 0);
  selection_changed();
}

// The reverse of add_node: the hidden facts come from infos_, while the caption and the children
// come from the tree, since renames and moves change only the items.
void TOrganize_Dialog::node_of(const QTreeWidgetItem* item, app_shell::TCategory_Outline_Node& node) const {
  const int index = item->data(0, kInfo_Role).toInt();
  if (index >= 0 && size_t(index) < infos_.size()) node = infos_[size_t(index)];
  node.Caption = platform::ui::stored_text(item->text(0));
  node.Children.clear();
  // The reference from emplace_back stays valid during the call, because the recursion adds only
  // to the child's own list and not to this one.
  for (int i = 0; i < item->childCount(); ++i) node_of(item->child(i), node.Children.emplace_back());
}

std::vector<app_shell::TCategory_Outline_Node> TOrganize_Dialog::Outline_Nodes() const {
  std::vector<app_shell::TCategory_Outline_Node> nodes;
  for (int i = 0; i < Outline->topLevelItemCount(); ++i) node_of(Outline->topLevelItem(i), nodes.emplace_back());
  return nodes;
}

// Puts the user's changes into force: deleted works first, then hidden ones, then the category
// file. It does not close the dialog itself, which lets Save_Current_Categories use it without
// showing anything.
void TOrganize_Dialog::Close_Step() {
  // The outline is taken first: hiding or removing a work announces it, and the announcement
  // rebuilds nothing the user arranged.
  const std::vector<app_shell::TCategory_Outline_Node> nodes = Outline_Nodes();
  // Copies are taken and the members emptied before any work is touched, so a call back into the
  // dialog meanwhile finds nothing pending. Both steps are given both complete lists.
  const std::vector<int32_t> hidden = hide_list_, deleted = delete_list_;
  hide_list_.clear();
  delete_list_.clear();
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  for (int32_t work : deleted)
    if (work >= 0 && work < catalogue.Count()) app_core::Remove_Reference_Work(work, false, &deleted, &hidden);
  for (int32_t work : hidden) app_core::Hide_Reference_Work(work, &hidden, &deleted);
  modified_ = false;
  std::string failure;
  const bool written = app_shell::Write_Category_File(nodes, main_form(), &failure);
  Log(std::string(written ? "category file written, " : "category file not written, ") + std::to_string(nodes.size()) +
      " categories, " + std::to_string(hidden.size()) + " works hidden");
  // Rebuilt after a failed write as well, so the kept dialog shows the categories in force and not
  // the arrangement that was lost.
  Build_Outline();
  // The arrangement lives only in that file: the user learns that it was not kept.
  if (!written)
    app_core::Message_Box(foundation::Substitute_1(foundation::Msg_Error_Writing_To_File_1102(), failure) +
                              "\n\nThe new arrangement of the reference works was not kept: they stay as they were.",
                          kForm_Help);
}

// Forgets the queued works and the changed tree. If nothing was changed, the tree is left standing
// with its open nodes.
void TOrganize_Dialog::Cancel_Step() {
  if (modified_ || !hide_list_.empty() || !delete_list_.empty()) {
    // Painting is held back so that the tree is not drawn while it is empty or half built.
    Outline->setUpdatesEnabled(false);
    hide_list_.clear();
    delete_list_.clear();
    modified_ = false;
    Build_Outline();
    Outline->setUpdatesEnabled(true);
  }
  // The reading does not depend on modified_: Restore_All loads other categories and leaves that
  // flag down.
  app_shell::Read_Category_File(main_form());
  Log("cancelled");
}

// Qt carries the drag, but the item is moved by the dialog's Drop_Node, which can refuse a target
// and knows which facts belong to the item.
TOrganize_Outline::TOrganize_Outline(TOrganize_Dialog* dialog, QWidget* parent) : QTreeWidget(parent), dialog_(dialog) {
  setObjectName("TreeView1");
  setHeaderHidden(true);
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kOutline_Help);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
}

// The base call returns only when the drag is over, so dragged_ is set exactly while one from this
// tree is under way. The drag handlers depend on it, since the event itself does not name the
// item.
void TOrganize_Outline::startDrag(Qt::DropActions actions) {
  dragged_ = currentItem();
  QTreeWidget::startDrag(actions);
  dragged_ = nullptr;
}

// Returns the item under the pointer if the dragged one may go there. Empty space, another
// top-level category, the dragged item itself and anything below it all give null.
QTreeWidgetItem* TOrganize_Outline::drop_target(const QPoint& position) const {
  QTreeWidgetItem* target = itemAt(position);
  if (dragged_ == nullptr || target == nullptr || top_of(target) != top_of(dragged_) || is_under(target, dragged_))
    return nullptr;
  return target;
}

// A drag that began in another widget or another program is turned away here.
void TOrganize_Outline::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() != this || dragged_ == nullptr) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TOrganize_Outline::dragMoveEvent(QDragMoveEvent* event) {
  // The base class runs first for its drop indicator and scrolling at the edges; its verdict on
  // the target is then replaced by the one below.
  QTreeWidget::dragMoveEvent(event);
  // The node is moved by the dialog itself: the view must not take the dragged row away.
  if (event->source() == this && drop_target(event->position().toPoint())) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

// The base handler is not called, as it would insert the dragged rows by itself in addition to
// Drop_Node's move.
void TOrganize_Outline::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* target = event->source() == this ? drop_target(event->position().toPoint()) : nullptr;
  if (target == nullptr || !dialog_->Drop_Node(dragged_, target)) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

// Moves a node within its top-level category: dropped on a work it goes just before that work,
// dropped on a category it becomes the first child. The conditions of drop_target are checked
// again, so the method can also be called with nodes that did not come from a drag.
bool TOrganize_Dialog::Drop_Node(QTreeWidgetItem* node, QTreeWidgetItem* target) {
  if (node == nullptr || target == nullptr || top_of(node) != top_of(target) || is_under(target, node)) return false;
  if (work_of(target) >= 0) {
    if (node == target) return false;
    QTreeWidgetItem* parent = target->parent();
    // The index is taken once the node is out, so a move within the same parent lands right.
    place(node, nullptr, -1);
    // With A, B, C and A dropped on C, the list is B, C once A is out. C is then at 1, and
    // inserting there gives B, A, C; its earlier index 2 would give B, C, A.
    place(node, parent, parent ? parent->indexOfChild(target) : Outline->indexOfTopLevelItem(target));
  } else {
    place(node, target, 0);
  }
  modified_ = true;
  Outline->setCurrentItem(node);
  Log("drops " + node->text(0).toStdString() + (work_of(target) >= 0 ? " before " : " into ") +
      target->text(0).toStdString());
  say_positions_later();
  return true;
}

// Moves an item with its subtree to an index under the parent, or to the top level when the parent
// is null. The index counts the siblings without the item. Between removal and insertion no tree
// owns the item, so a caller that passes -1 must insert it again or free it.
void TOrganize_Dialog::place(QTreeWidgetItem* item, QTreeWidgetItem* parent, int index) {
  std::vector<std::pair<QTreeWidgetItem*, bool>> expanded;
  // Collected while the item is still in the tree, because an item that has been taken out no
  // longer has an open state to ask for.
  expanded_of(item, expanded);
  editing_ = true;
  if (item->parent())
    item->parent()->takeChild(item->parent()->indexOfChild(item));
  else if (Outline->indexOfTopLevelItem(item) >= 0)
    Outline->takeTopLevelItem(Outline->indexOfTopLevelItem(item));
  // Index -1: only taken out.
  if (index >= 0) {
    if (parent)
      parent->insertChild(index, item);
    else
      Outline->insertTopLevelItem(index, item);
    // Possible only after the insertion, since the open state belongs to the view and not to the
    // item alone.
    for (const auto& [node, open] : expanded) node->setExpanded(open);
  }
  editing_ = false;
}

// Swaps the node with its earlier sibling. A first child steps out to its grandparent instead,
// just before its old parent, so repeated calls lift a node level by level until it is directly
// under its category.
void TOrganize_Dialog::Move_Selected_Up() {
  QTreeWidgetItem* node = selected();
  if (node == nullptr) return;
  QTreeWidgetItem* parent = node->parent();
  const int index = parent ? parent->indexOfChild(node) : Outline->indexOfTopLevelItem(node);
  if (index > 0) {
    place(node, parent, index - 1);
  } else {
    // Without an earlier sibling the node goes before its parent, but nothing leaves its category.
    if (parent == nullptr || parent->parent() == nullptr) return;
    QTreeWidgetItem* grand = parent->parent();
    place(node, grand, grand->indexOfChild(parent));
  }
  modified_ = true;
  Outline->setCurrentItem(node);
}

// Moves the node down among its siblings. The last one stays where it is; there is no step out to
// the parent as there is on the way up.
void TOrganize_Dialog::Move_Selected_Down() {
  QTreeWidgetItem* node = selected();
  if (node == nullptr) return;
  QTreeWidgetItem* parent = node->parent();
  const int index = parent ? parent->indexOfChild(node) : Outline->indexOfTopLevelItem(node);
  const int count = parent ? parent->childCount() : Outline->topLevelItemCount();
  if (index + 1 >= count) return;
  QTreeWidgetItem* next = parent ? parent->child(index + 1) : Outline->topLevelItem(index + 1);
  // The next sibling is moved up instead of the node down, so the selected node never leaves the
  // tree. With A, B, C and A selected, B goes to index 0 and the result is B, A, C.
  place(next, parent, index);
  modified_ = true;
  Outline->setCurrentItem(node);
}

// Searches the direct children only, or the top level when the parent is null, and returns the
// first match. Pasting and moving compare with case; Restore_Work ignores case when it looks for a
// category.
QTreeWidgetItem* TOrganize_Dialog::child_named(QTreeWidgetItem* parent, const QString& caption, bool any_case) const {
  const int count = parent ? parent->childCount() : Outline->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* child = parent ? parent->child(i) : Outline->topLevelItem(i);
    if (child->text(0).compare(caption, any_case ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0) return child;
  }
  return nullptr;
}

// Anything other than Yes, including a closed box, counts as a refusal.
bool TOrganize_Dialog::merge_asked(const QString& caption, const QString& into) const {
  bool ticked = false;
  const std::string text =
      foundation::Substitute_2(foundation::Msg_Already_Exists_In_Do_You_1487(), platform::ui::stored_text(caption),
                               platform::ui::stored_text(into));
  return app_core::Message_Box_Ex("", text, kMerge_Question_Help, "", true, ticked) == app_core::RESULT_YES;
}

void TOrganize_Dialog::Copy_Selected() {
  QTreeWidgetItem* node = selected();
  if (node == nullptr) return;
  // The clipboard holds one node with its subtree at a time; an earlier copy is dropped.
  clipboard().clear();
  node_of(node, clipboard().emplace_back());
  clipboard_filled = true;
  Paste_Item->setEnabled(true);
}

void TOrganize_Dialog::Cut_Selected() {
  QTreeWidgetItem* node = selected();
  if (node == nullptr) return;
  // The copy is made before the question, so a user who then declines keeps the node in the
  // outline and has it on the clipboard as well.
  Copy_Selected();
  if (!cut_unasked_) {
    bool ticked = false;
    const int32_t answer =
        app_core::Message_Box_Ex(foundation::Msg_WARNING_533(), foundation::Msg_By_Removing_The_Item_From_1504(),
                                 kCut_Question_Help, foundation::Msg_Dont_Ask_This_Question_Again_271(), true, ticked);
    if (ticked) cut_unasked_ = true;
    if (answer != app_core::RESULT_YES) return;
  }
  Log("cuts " + node->text(0).toStdString());
  drop_node(node);
}

// Adds the clipboard's nodes under the selected node, or at the top level when nothing is
// selected. If a child there already has the same caption, the user is asked and the copy's
// children are added to it. That merge goes one level deep: the added children are not compared
// with those already there.
void TOrganize_Dialog::Paste() {
  QTreeWidgetItem* target = selected();
  if (target) target->setExpanded(true);
  editing_ = true;
  for (const app_shell::TCategory_Outline_Node& copy : clipboard()) {
    const QString caption = platform::ui::toolkit_text(copy.Caption);
    if (QTreeWidgetItem* existing = child_named(target, caption, false)) {
      // Lowered while the question is open, because the message box runs its own event loop and
      // the flag also silences the change signal and the keys.
      editing_ = false;
      if (!merge_asked(caption, target ? target->text(0) : existing->text(0))) break;
      editing_ = true;
      for (const app_shell::TCategory_Outline_Node& child : copy.Children) add_node(existing, child);
    } else {
      add_node(target, copy);
    }
    modified_ = true;
  }
  editing_ = false;
  clipboard_filled = false;
  Close_Button->setEnabled(Outline->topLevelItemCount() > 0);
  selection_changed();
}

// Adds an empty node under the selected category and opens its editor at once. Works take no
// children, and a second call during an edit is refused because only one new node can be pending.
void TOrganize_Dialog::Create_Sub_Category() {
  QTreeWidgetItem* parent = selected();
  if (parent == nullptr || work_of(parent) >= 0 || Outline->Editing()) return;
  parent->setExpanded(true);
  editing_ = true;
  QTreeWidgetItem* made = add_node(parent, app_shell::TCategory_Outline_Node());
  editing_ = false;
  // Has to be set before the editor opens, so that edit_ended can recognise the node and remove it
  // if no caption was given.
  new_node_ = made;
  // Rename_Selected acts on the selection, so the new node must be selected first.
  Outline->setCurrentItem(made);
  Rename_Selected();
}

// Makes the node the last child of the target. If the target already has a child of that caption,
// the node's children are moved into it after a question and the node is freed, so the caller must
// not use its pointer after a true result.
bool TOrganize_Dialog::Move_Node(QTreeWidgetItem* node, QTreeWidgetItem* target) {
  if (node == nullptr || target == nullptr || is_under(target, node)) return false;
  if (QTreeWidgetItem* existing = child_named(target, node->text(0), false)) {
    // The child found is the node itself: it is already under this target, and merging it with
    // itself would destroy it.
    if (existing == node) return false;
    if (!merge_asked(node->text(0), target->text(0))) return false;
    while (node->childCount() > 0) place(node->child(0), existing, existing->childCount());
    // The loop has emptied the node by always taking its first child, which keeps the children's
    // order, so only the bare node is freed here.
    drop_node(node);
    Outline->setCurrentItem(existing);
  } else {
    place(node, target, target->childCount());
    Outline->setCurrentItem(node);
  }
  modified_ = true;
  Close_Button->setEnabled(true);
  return true;
}

void TOrganize_Dialog::Move_Selected() {
  QTreeWidgetItem* node = selected();
  if (node == nullptr) return;
  TCategory_Dialog browser(Outline, this);
  // The target is not checked here: Move_Node refuses null and a target inside the moved node.
  if (!Show_Category_Dialog(browser)) return;
  const std::string caption = node->text(0).toStdString();
  // A merged node is freed by the move.
  if (Move_Node(node, browser.Target())) Log("moves " + caption);
}

// Unlike Delete_Selected this concerns the work itself and not only its place in the outline.
// After the question its number is merely queued: Close_Step removes the work, and Cancel_Step
// forgets the request.
void TOrganize_Dialog::Delete_Selected_Work() {
  QTreeWidgetItem* node = selected();
  const int32_t work = work_of(node);
  if (work < 0) return;
  bool ticked = false;
  const std::string text = foundation::Substitute_1(foundation::Msg_Are_You_Sure_You_Want_1469(),
                                                    app_core::Reference_Work_List().Get_Item(work)->Full_Name());
  if (app_core::Message_Box_Ex("", text, kDelete_Work_Question_Help, "", true, ticked) != app_core::RESULT_YES) return;
  if (std::find(delete_list_.begin(), delete_list_.end(), work) == delete_list_.end()) delete_list_.push_back(work);
  Log("deletes the work " + app_core::Reference_Work_Name(work));
  drop_node(node);
}

void TOrganize_Dialog::Restore_Selected_Work() {
  const int32_t work = work_of(selected());
  if (work >= 0) Restore_Work(work);
}

// Files a work again as its start-up records say. It is withdrawn from both queues and its present
// leaves are removed, so any place the user gave it is lost; then each usable record adds a leaf.
// A work that is no longer listed is left alone.
void TOrganize_Dialog::Restore_Work(int32_t work) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  if (work < 0 || work >= catalogue.Count()) return;
  app_core::TReference_Work_Info& entry = *catalogue.Get_Item(work);
  if (!entry.Is_Listed()) return;
  hide_list_.erase(std::remove(hide_list_.begin(), hide_list_.end(), work), hide_list_.end());
  delete_list_.erase(std::remove(delete_list_.begin(), delete_list_.end(), work), delete_list_.end());
  editing_ = true;
  // All old leaves go first, or the work would appear both where the user had moved it and where
  // its records put it.
  for (int i = 0; i < Outline->topLevelItemCount(); ++i) remove_leaves_of(work, Outline->topLevelItem(i));
  modified_ = true;
  // Finds a child category without regard to case or makes it. Only a category made at the top
  // level is given a kind; deeper ones get 0.
  const auto node_under = [this](QTreeWidgetItem* parent, const std::string& caption, uint8_t kind) {
    const QString wanted = platform::ui::toolkit_text(caption);
    if (QTreeWidgetItem* found = child_named(parent, wanted, true)) return found;
    app_shell::TCategory_Outline_Node made;
    made.Caption = caption;
    made.Kind = parent ? 0 : kind;
    return add_node(parent, made);
  };
  // Two records can lead to the same place with the same caption, and the work is then filed there
  // once. An equal caption that belongs to another work does not prevent the leaf.
  const auto leaf_under = [&](QTreeWidgetItem* parent, const std::string& caption) {
    if (QTreeWidgetItem* found = child_named(parent, platform::ui::toolkit_text(caption), false))
      if (work_of(found) == work) return;
    app_shell::TCategory_Outline_Node leaf;
    leaf.Caption = caption;
    leaf.Work = work;
    add_node(parent, leaf);
  };
  // The work's start-up records; a work without any is filed as the bookshelf files it, by one
  // record per kind it holds that a category stands for.
  std::vector<app_core::TStartup_Record> records;
  const int32_t count = entry.Startup_Record_Count();
  for (int32_t n = 0; n < count; ++n) entry.Startup_Record(n, records.emplace_back());
  if (count <= 0) {
    const app_core::TCategory_List& categories = app_core::Category_List();
    for (int32_t k = 0; k <= 37; ++k) {
      // Two kinds are treated specially. An interlinear work is filed in the lexicon category, and
      // the study note category takes works that hold a commentary, because the kind tested for is
      // then the commentary.
      const uint8_t shelf = uint8_t(k == foundation::DK_Interlinear ? foundation::DK_Lexicon : k);
      const uint8_t tested = uint8_t(k == foundation::DK_Study_Note ? foundation::DK_Commentary : k);
      int32_t category = -1;
      for (int32_t i = 0; i < categories.Count() && category < 0; ++i)
        if (categories.Get_Item(i)->Kind == shelf) category = i;
      if (category < 0 || !entry.Has_Kind(tested)) continue;
      // A Bible's introductions do not make it a commentary.
      if (app_core::Kinds_Compatible(tested, foundation::DK_Commentary) && entry.Has_Kind(foundation::DK_Bible)) continue;
      app_core::TStartup_Record& record = records.emplace_back();
      // Find_Name looks this caption up again below, so made-up records and the work's own take
      // the same path.
      record.Category = categories.Get_Item(category)->Caption;
      record.Script_Class = app_core::Script_Class_Of_Window_Kind(app_core::Window_Kind_Of_Data_Kind(tested));
      record.Menu_Text = entry.Work_Name();
    }
  }
  for (const app_core::TStartup_Record& record : records) {
    if (record.Script_Class == 0) continue;
    const uint8_t kind = app_core::Script_Class_Data_Kind(record.Script_Class);
    const bool commentary = app_core::Kinds_Compatible(kind, foundation::DK_Commentary);
    // A record for a kind that the work does not hold is passed over, except a commentary record
    // of a work that is not read-only.
    if (!entry.Has_Kind(kind) && !(commentary && !entry.Is_Read_Only())) continue;
    const int32_t category = app_core::Category_List().Find_Name(record.Category);
    if (category < 0) continue;
    const app_core::TCategory& found = *app_core::Category_List().Get_Item(category);
    QTreeWidgetItem* node = node_under(nullptr, found.Caption, found.Kind);
    size_t start = 0;
    // Each part of the group becomes a nested category: "Old|Hebrew" first gives "Old" up to index
    // 3, then "Hebrew" from index 4. Empty parts are skipped, so "Old||Hebrew" leads to the same
    // place, and an empty group files the leaf directly in its category. The <= lets the text
    // after a final separator, which is empty, end the loop normally.
    while (start <= record.Group.size()) {
      const size_t end = record.Group.find_first_of("|\\", start);
      const std::string part = record.Group.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!part.empty()) node = node_under(node, part, 0);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // A menu text "&Standard" of the Bible kind gives "Standard [Bible]", with the bracketed kind
    // that Caption_Edited demands of a work.
    const std::string caption = without_ampersands(record.Menu_Text) + " [" + kind_suffix(kind) + "]";
    leaf_under(node, caption);
    // A commentary gets a second leaf with the same caption in the study notes category, which is
    // made if it is absent.
    if (commentary) leaf_under(node_under(nullptr, foundation::Msg_STUDY_NOTES_941(), foundation::DK_Study_Note), caption);
  }
  editing_ = false;
  Log("restores " + entry.Full_Name() + " by " + std::to_string(records.size()) + " records");
  Close_Button->setEnabled(Outline->topLevelItemCount() > 0);
  selection_changed();
}

void TOrganize_Dialog::Properties() {
  QTreeWidgetItem* node = selected();
  if (node == nullptr) return;
  const int index = node->data(0, kInfo_Role).toInt();
  if (index < 0 || size_t(index) >= infos_.size()) return;
  // A reference into infos_, so nothing may be added to or cleared from that list while the dialog
  // below is open.
  app_shell::TCategory_Outline_Node& facts = infos_[size_t(index)];
  std::string caption = platform::ui::stored_text(node->text(0));
  bool changed = false;
  // The node's level and facts choose the dialog: top-level category, sub-category or work. Apply
  // runs only after the dialog was confirmed, so a cancelled one changes nothing.
  if (node->parent() == nullptr) {
    TTop_Level_Category_Dialog dialog(caption, facts, this);
    changed = Show_Category_Dialog(dialog) && dialog.Apply();
  } else if (facts.Work < 0) {
    TSub_Category_Dialog dialog(caption, this);
    changed = Show_Category_Dialog(dialog) && dialog.Apply();
  } else {
    TReference_Work_Category_Dialog dialog(caption, facts.Work, this);
    changed = Show_Category_Dialog(dialog) && dialog.Apply();
  }
  if (!changed) return;
  // The caption passes the same checks as one typed into the outline.
  if (caption != platform::ui::stored_text(node->text(0))) {
    // A refusal puts this kept caption back, so it must be the one shown now.
    node->setData(0, kOld_Caption_Role, node->text(0));
    if (!Caption_Edited(node, caption)) return;
  }
  modified_ = true;
}

// Returns true when the key was used up and the tree must not see it. During a caption edit every
// key is left to the editor; otherwise Backspace would delete the node instead of a character.
bool TOrganize_Dialog::key(QKeyEvent* event) {
  if (editing_ || Outline->Editing()) return false;
  // The mask drops the other modifiers. Qt marks keys of the numeric keypad with one of their own,
  // and without the mask its Delete would not match.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int code = event->key();
  if (mods == Qt::ControlModifier && code == Qt::Key_X) Cut_Selected();
  else if (mods == Qt::ControlModifier && code == Qt::Key_C) Copy_Selected();
  else if ((mods == Qt::ControlModifier && code == Qt::Key_V) || (mods == Qt::ShiftModifier && code == Qt::Key_Insert)) Paste();
  else if (mods == Qt::NoModifier && code == Qt::Key_Insert) Create_Sub_Category();
  else if (mods == Qt::NoModifier && (code == Qt::Key_Delete || code == Qt::Key_Backspace)) Delete_Selected();
  else if (mods == Qt::AltModifier && code == Qt::Key_Up) Move_Selected_Up();
  else if (mods == Qt::AltModifier && code == Qt::Key_Down) Move_Selected_Down();
  else return false;
  return true;
}

bool TOrganize_Dialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Outline && event->type() == QEvent::KeyPress && key(static_cast<QKeyEvent*>(event))) return true;
  return app_shell::TDialog::eventFilter(watched, event);
}

// Null until the first command makes the dialog, and again once the main window has freed it,
// since the guarded pointer clears itself.
TOrganize_Dialog* Organize_Dialog() { return kept_dialog().data(); }

// The first call makes the dialog and later ones show the same one again, with the tree as the
// last use left it. A negative tag opens it without unfolding a category.
void Organize_Reference_Works(int32_t tag) {
  if (!kept_dialog()) kept_dialog() = new TOrganize_Dialog(app_core::Main_Window());
  TOrganize_Dialog& dialog = *kept_dialog();
  if (tag >= 0) dialog.Show_Category(tag);
  std::string captions;
  for (int i = 0; i < dialog.Outline->topLevelItemCount(); ++i)
    captions += (i ? " | " : "") + dialog.Outline->topLevelItem(i)->text(0).toStdString();
  Log("shown, " + std::to_string(dialog.Outline->topLevelItemCount()) + " categories, tag " + std::to_string(tag) +
      ": " + captions);
  if (!app_core::Modal_May_Show(dialog, watcher(), "Organize dialog not shown: no screen")) return;
  dialog.Show_Modal();
}

// Uses a dialog that is never shown: its constructor reads the categories in force and Close_Step
// writes them back. Its queues are empty, so no work is hidden or deleted.
void Save_Current_Categories() {
  TOrganize_Dialog dialog(app_core::Main_Window());
  dialog.Close_Step();
}

void Set_Organize_Dialog_Watcher(std::function<void(TOrganize_Dialog&)> held) { watcher() = std::move(held); }

void Start_Organize_Dialog() {
  app_script::Set_Global_Command_Handler(kScript_Organize_RW, [](app_script::TScript_Control*, app_script::TScript_Cell&) {
    Organize_Reference_Works(invoking_tag());
  });
  // Without a dialog there is nothing to update, because one made later reads the categories
  // afresh.
  app_script::Set_Global_Command_Handler(kScript_Reference_Works_Change,
                                         [](app_script::TScript_Control*, app_script::TScript_Cell& data) {
                                           if (TOrganize_Dialog* dialog = Organize_Dialog())
                                             dialog->Remove_Reference_Work(int32_t(data));
                                         });
}

// The handlers are withdrawn first, so no command can reach the dialog or make a new one while it
// goes. Deleting null does nothing, and the guarded pointer empties itself.
void Finish_Organize_Dialog() {
  app_script::Set_Global_Command_Handler(kScript_Organize_RW, nullptr);
  app_script::Set_Global_Command_Handler(kScript_Reference_Works_Change, nullptr);
  delete kept_dialog().data();
}

}  // namespace app_dialogs

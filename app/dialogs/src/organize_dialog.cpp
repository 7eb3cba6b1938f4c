#include "app_dialogs/organize_dialog.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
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
#include "app_core/reference_work_list.h"
#include "app_script/global_commands.h"
#include "app_shell/main_form.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_dialogs {

namespace {

constexpr int32_t kScript_Reference_Works_Change = 61, kScript_Organize_RW = 268;
constexpr int32_t kForm_Help = 28600, kOutline_Help = 28609, kClose_Help = 28601, kHide_Help = 28603,
                  kRestore_Help = 28610, kCancel_Help = 28607, kHelp_Help = 28608, kDelete_Help = 28612,
                  kRename_Help = 28606, kRefused_Category_Help = 29028, kItems_Question_Help = 29024,
                  kDelete_Question_Help = 29030, kRestore_All_Help = 28611;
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

std::function<void(TOrganize_Dialog&)>& watcher() {
  static std::function<void(TOrganize_Dialog&)> held;
  return held;
}

// The kept dialog; its parent, the main window, may free it first.
QPointer<TOrganize_Dialog>& kept_dialog() {
  static QPointer<TOrganize_Dialog> held;
  return held;
}

app_shell::TVLDR_Main_Form* main_form() { return dynamic_cast<app_shell::TVLDR_Main_Form*>(app_core::Main_Window()); }

QPushButton* button(QWidget* parent, const std::string& caption, const char* name, int32_t help) {
  auto* made = new QPushButton(QString::fromStdString(caption), parent);
  made->setObjectName(name);
  made->setProperty(app_core::HELP_CONTEXT_PROPERTY, help);
  return made;
}

// The tag of the menu item that started the command: its "tag" property, else its data; -1 when
// it has none or the command did not come from a menu item.
int32_t invoking_tag() {
  auto* action = qobject_cast<QAction*>(app_core::Invoking_Control());
  const app_core::TProgram_Menu_Item* item = action ? app_core::As_Menu_Item(action) : nullptr;
  if (item == nullptr || item->Command.Number != kScript_Organize_RW) return -1;
  bool number = false;
  int32_t tag = action->property("tag").toInt(&number);
  if (number) return tag;
  tag = action->data().toInt(&number);
  return number ? tag : -1;
}

}  // namespace

TOrganize_Dialog::TOrganize_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("Organize_Dialog");
  Dialog_Style = false;
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kForm_Help);
  auto* columns = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  Outline = new QTreeWidget(this);
  Outline->setObjectName("TreeView1");
  Outline->setHeaderHidden(true);
  Outline->setProperty(app_core::HELP_CONTEXT_PROPERTY, kOutline_Help);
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
  for (QPushButton* each :
       {Close_Button, Delete_Button, Rename_Button, Hide_Button, Restore_Button, Restore_All_Button, Cancel_Button, Help_Button})
    right->addWidget(each);
  right->addStretch(1);
  columns->addLayout(right);
  connect(Outline, &QTreeWidget::itemSelectionChanged, this, [this] { selection_changed(); });
  connect(Close_Button, &QPushButton::clicked, this, [this] {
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
  connect(Outline, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (!editing_) Caption_Edited(item, item->text(0).toStdString());
  });
  connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kForm_Help, false); });
  // Re-filing a work by its start-up records is not offered yet.
  Restore_Button->setEnabled(false);
  resize(520, 420);
  Build_Outline();
}

void TOrganize_Dialog::showEvent(QShowEvent* event) {
  setWindowTitle(QString::fromStdString(foundation::Msg_Organize_Reference_Works_1479()));
  Close_Button->setText(QString::fromStdString(foundation::Msg_Close_130()));
  Hide_Button->setText(QString::fromStdString(foundation::Msg_Hide_Reference_Work_1482()));
  Restore_Button->setText(QString::fromStdString(foundation::Msg_Restore_1476()));
  Cancel_Button->setText(QString::fromStdString(foundation::Msg_Cancel_127()));
  Help_Button->setText(QString::fromStdString(foundation::Msg_Help_138()));
  Delete_Button->setText(QString::fromStdString(foundation::Msg_Delete_134()));
  Rename_Button->setText(QString::fromStdString(foundation::Msg_Rename_148()));
  Restore_All_Button->setText(QString::fromStdString(foundation::Msg_Restore_All_1477()));
  if (auto* explanation = findChild<QLabel*>("Explanation"))
    explanation->setText(QString::fromStdString(foundation::Msg_To_Create_A_New_Sub_1480()));
  app_shell::TDialog::showEvent(event);
}

QTreeWidgetItem* TOrganize_Dialog::add_node(QTreeWidgetItem* parent, const app_shell::TCategory_Outline_Node& node) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Outline);
  item->setText(0, QString::fromStdString(node.Caption));
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setData(0, kOld_Caption_Role, item->text(0));
  app_shell::TCategory_Outline_Node facts = node;
  facts.Children.clear();
  item->setData(0, kInfo_Role, int(infos_.size()));
  infos_.push_back(std::move(facts));
  for (const app_shell::TCategory_Outline_Node& child : node.Children) add_node(item, child);
  return item;
}

void TOrganize_Dialog::Build_Outline() {
  editing_ = true;  // the nodes' captions are set, not edited
  Outline->clear();
  infos_.clear();
  for (const app_shell::TCategory_Outline_Node& category : app_shell::Current_Category_Outline()) add_node(nullptr, category);
  editing_ = false;
  Close_Button->setEnabled(true);
  selection_changed();
}

void TOrganize_Dialog::Show_Category(int32_t position) {
  if (position < 0 || position >= Outline->topLevelItemCount()) return;
  Outline->collapseAll();
  QTreeWidgetItem* node = Outline->topLevelItem(position);
  node->setExpanded(true);
  Outline->scrollToItem(node, QAbstractItemView::PositionAtTop);
}

int32_t TOrganize_Dialog::work_of(const QTreeWidgetItem* item) const {
  if (item == nullptr) return -1;
  const int index = item->data(0, kInfo_Role).toInt();
  return index >= 0 && size_t(index) < infos_.size() ? infos_[size_t(index)].Work : -1;
}

void TOrganize_Dialog::selection_changed() {
  const QList<QTreeWidgetItem*> selected = Outline->selectedItems();
  const bool leaf = !selected.isEmpty() && work_of(selected.front()) >= 0;
  Hide_Button->setEnabled(leaf);
  Delete_Button->setEnabled(!selected.isEmpty());
  Rename_Button->setEnabled(!selected.isEmpty() && !leaf);
}

bool TOrganize_Dialog::Delete_Selected() {
  const QList<QTreeWidgetItem*> selected = Outline->selectedItems();
  if (selected.isEmpty()) return false;
  QTreeWidgetItem* item = selected.front();
  bool ticked = false;
  if (item->parent() == nullptr) {
    const int index = item->data(0, kInfo_Role).toInt();
    const uint8_t kind = index >= 0 && size_t(index) < infos_.size() ? infos_[size_t(index)].Kind : 0;
    if (kind == foundation::DK_Bible || kind == foundation::DK_Study_Note || kind == foundation::DK_Syntax_Notes) {
      app_core::Message_Box_Ex(foundation::Msg_WARNING_533(), foundation::Msg_You_Cannot_Delete_This_Category_1503(),
                               kRefused_Category_Help, "", false, ticked);
      return false;
    }
  }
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
  delete item;
  modified_ = true;
  Close_Button->setEnabled(Outline->topLevelItemCount() > 0);
  selection_changed();
  return true;
}

void TOrganize_Dialog::Restore_All() {
  const bool loaded = app_shell::Load_Category_File("Category.org", main_form());
  Log(loaded ? "the delivered categories restored" : "no delivered categories");
  Build_Outline();
}

void TOrganize_Dialog::Rename_Selected() {
  const QList<QTreeWidgetItem*> selected = Outline->selectedItems();
  if (selected.isEmpty()) return;
  selected.front()->setData(0, kOld_Caption_Role, selected.front()->text(0));
  Outline->editItem(selected.front(), 0);
}

bool TOrganize_Dialog::Caption_Edited(QTreeWidgetItem* item, const std::string& text) {
  QString old = item->data(0, kOld_Caption_Role).toString();
  if (old.isNull()) old = item->text(0);
  std::string caption = text;
  while (!caption.empty() && std::isspace(static_cast<unsigned char>(caption.back()))) caption.pop_back();
  bool taken = !caption.empty();
  const QString wanted = QString::fromStdString(caption);
  QTreeWidgetItem* parent = item->parent();
  const int count = parent ? parent->childCount() : Outline->topLevelItemCount();
  for (int i = 0; taken && i < count; ++i) {
    const QTreeWidgetItem* sibling = parent ? parent->child(i) : Outline->topLevelItem(i);
    if (sibling != item && sibling->text(0) == wanted) taken = false;
  }
  if (taken && work_of(item) >= 0) {
    const size_t bracket = caption.rfind('[');
    taken = bracket != std::string::npos && caption.size() >= bracket + 2 &&
            fileable_kind(caption.substr(bracket + 1, caption.size() - bracket - 2));
  }
  editing_ = true;
  if (taken) {
    item->setText(0, wanted);
    item->setData(0, kOld_Caption_Role, wanted);
    modified_ = true;
  } else {
    QApplication::beep();
    item->setText(0, old);
  }
  editing_ = false;
  return taken;
}

void TOrganize_Dialog::Hide_Selected_Work() {
  const QList<QTreeWidgetItem*> selected = Outline->selectedItems();
  if (selected.isEmpty()) return;
  QTreeWidgetItem* item = selected.front();
  const int32_t work = work_of(item);
  if (work < 0) return;
  delete item;
  if (std::find(hide_list_.begin(), hide_list_.end(), work) == hide_list_.end()) hide_list_.push_back(work);
  modified_ = true;
  Log("hides " + app_core::Reference_Work_Name(work));
  selection_changed();
}

void TOrganize_Dialog::remove_leaves_of(int32_t work, QTreeWidgetItem* under) {
  for (int i = under->childCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* child = under->child(i);
    if (work_of(child) == work)
      delete child;
    else
      remove_leaves_of(work, child);
  }
}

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

void TOrganize_Dialog::node_of(const QTreeWidgetItem* item, app_shell::TCategory_Outline_Node& node) const {
  const int index = item->data(0, kInfo_Role).toInt();
  if (index >= 0 && size_t(index) < infos_.size()) node = infos_[size_t(index)];
  node.Caption = item->text(0).toStdString();
  node.Children.clear();
  for (int i = 0; i < item->childCount(); ++i) node_of(item->child(i), node.Children.emplace_back());
}

std::vector<app_shell::TCategory_Outline_Node> TOrganize_Dialog::Outline_Nodes() const {
  std::vector<app_shell::TCategory_Outline_Node> nodes;
  for (int i = 0; i < Outline->topLevelItemCount(); ++i) node_of(Outline->topLevelItem(i), nodes.emplace_back());
  return nodes;
}

void TOrganize_Dialog::Close_Step() {
  // The outline is taken first: hiding a work announces it, and the announcement rebuilds nothing
  // the user arranged.
  const std::vector<app_shell::TCategory_Outline_Node> nodes = Outline_Nodes();
  const std::vector<int32_t> hidden = hide_list_;
  hide_list_.clear();
  for (int32_t work : hidden) app_core::Hide_Reference_Work(work, &hidden, nullptr);
  modified_ = false;
  const bool written = app_shell::Write_Category_File(nodes, main_form());
  Log(std::string(written ? "category file written, " : "category file not written, ") + std::to_string(nodes.size()) +
      " categories, " + std::to_string(hidden.size()) + " works hidden");
  Build_Outline();
}

void TOrganize_Dialog::Cancel_Step() {
  if (modified_ || !hide_list_.empty()) {
    Outline->setUpdatesEnabled(false);
    hide_list_.clear();
    modified_ = false;
    Build_Outline();
    Outline->setUpdatesEnabled(true);
  }
  app_shell::Read_Category_File(main_form());
  Log("cancelled");
}

TOrganize_Dialog* Organize_Dialog() { return kept_dialog().data(); }

void Organize_Reference_Works(int32_t tag) {
  if (!kept_dialog()) kept_dialog() = new TOrganize_Dialog(app_core::Main_Window());
  TOrganize_Dialog& dialog = *kept_dialog();
  if (tag >= 0) dialog.Show_Category(tag);
  Log("shown, " + std::to_string(dialog.Outline->topLevelItemCount()) + " categories, tag " + std::to_string(tag));
  if (!app_core::Modal_May_Show(dialog, watcher(), "Organize dialog not shown: no screen")) return;
  dialog.Show_Modal();
}

void Set_Organize_Dialog_Watcher(std::function<void(TOrganize_Dialog&)> held) { watcher() = std::move(held); }

void Start_Organize_Dialog() {
  app_script::Set_Global_Command_Handler(kScript_Organize_RW, [](app_script::TScript_Control*, app_script::TScript_Cell&) {
    Organize_Reference_Works(invoking_tag());
  });
  app_script::Set_Global_Command_Handler(kScript_Reference_Works_Change,
                                         [](app_script::TScript_Control*, app_script::TScript_Cell& data) {
                                           if (TOrganize_Dialog* dialog = Organize_Dialog())
                                             dialog->Remove_Reference_Work(int32_t(data));
                                         });
}

void Finish_Organize_Dialog() {
  app_script::Set_Global_Command_Handler(kScript_Organize_RW, nullptr);
  app_script::Set_Global_Command_Handler(kScript_Reference_Works_Change, nullptr);
  delete kept_dialog().data();
}

}  // namespace app_dialogs

// The Auto page's folders and file lists.
#include <QDir>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "main_form.h"
#include "platform/paths.h"

namespace compiler {
namespace {

// Compared with the bare file name, not with a whole path, when the folder is listed.
constexpr std::string_view kSource_Mask = "*.ktx";

}  // namespace

TFile_ListBox::TFile_ListBox(QWidget* parent) : QListWidget(parent) {
  // The view places each name in order by itself, so Move_Selected and the refills can add names
  // without finding a position.
  setSortingEnabled(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

// Takes a drag only when it began in a list widget of this program: source() is null for a drag
// from another program, the cast then gives null, and the drag is refused.
void TFile_ListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (qobject_cast<QListWidget*>(event->source())) event->acceptProposedAction();
  else event->ignore();
}

void TFile_ListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (qobject_cast<QListWidget*>(event->source())) event->acceptProposedAction();
  else event->ignore();
}

// The dropped data is not read. On_Drop gets the list the drag came from, and the form's callback
// lets Move_Selected take that list's first selected name. A drop on the list itself does nothing.
void TFile_ListBox::dropEvent(QDropEvent* event) {
  auto* source = qobject_cast<QListWidget*>(event->source());
  event->ignore();  // the move is the form's, not the view's
  if (source && source != this && On_Drop) On_Drop(source);
}

void TFile_ListBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ShiftModifier) && On_Shift_Enter) {
    On_Shift_Enter();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void TMainForm::Set_Folder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(folder, error).lexically_normal();
  std::string text = path.string();
  // Normalising "/works/hymns/." leaves "/works/hymns/", and the slash goes here, so that
  // parent_path() for ".." gives "/works" and not "/works/hymns" again. The root "/" has size 1
  // and keeps its slash.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  QDir::setCurrent(QString::fromStdString(text));
  folder_ = text;
  Folder_Label->setText(QString::fromStdString(folder_));
  Directory_ListBox->clear();
  std::vector<std::string> folders;
  // The iterator reports no ".." and gives its entries in no fixed order, hence the sorting
  // afterwards and the separate first line for the parent, which the root does not get.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
    if (entry.is_directory(error)) folders.push_back(entry.path().filename().string());
  std::sort(folders.begin(), folders.end());
  if (folder_ != "/") Directory_ListBox->addItem("..");
  for (const std::string& name : folders) Directory_ListBox->addItem(QString::fromStdString(name));
  Directory_ListBoxChange();
}

// Reads the folder anew and ends by offering every source as available, so a change of folder
// empties In Use. The lists hold bare names, which mean something only in the folder shown.
void TMainForm::Directory_ListBoxChange() {
  files_hidden_.clear();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && platform::wildcard_match(kSource_Mask, name))
      files_hidden_.push_back(name);
  }
  std::sort(files_hidden_.begin(), files_hidden_.end());
  Files_HiddenListBoxChange();
}

void TMainForm::Files_HiddenListBoxChange() {
  Available_ListBox->clear();
  for (const std::string& name : files_hidden_) Available_ListBox->addItem(QString::fromStdString(name));
  InUse_ListBox->clear();
  Update_Buttons();
}

// Both lists are rebuilt from files_hidden_ instead of moving items, so no name can be lost or
// doubled.
void TMainForm::All_To_InUseClick() {
  Available_ListBox->clear();
  InUse_ListBox->clear();
  for (const std::string& name : files_hidden_) InUse_ListBox->addItem(QString::fromStdString(name));
  Update_Buttons();
}

void TMainForm::All_To_AvailableClick() {
  Available_ListBox->clear();
  InUse_ListBox->clear();
  for (const std::string& name : files_hidden_) Available_ListBox->addItem(QString::fromStdString(name));
  Update_Buttons();
}

void TMainForm::One_To_InUseClick() { Move_Selected(Available_ListBox, InUse_ListBox); }

void TMainForm::One_To_AvailableClick() { Move_Selected(InUse_ListBox, Available_ListBox); }

// Moves one name, the first selected, and with no selection only refreshes the buttons. The text
// is added to the target before the item is deleted; takeItem hands ownership to the caller, hence
// the delete.
void TMainForm::Move_Selected(QListWidget* from, QListWidget* to) {
  const QList<QListWidgetItem*> selected = from->selectedItems();
  if (!selected.isEmpty()) {
    to->addItem(selected.front()->text());
    delete from->takeItem(from->row(selected.front()));
  }
  Update_Buttons();
}

// The button states are a snapshot of counts and selections. Filling a list need not change a
// selection, so code that changes the lists calls this itself.
void TMainForm::Update_Buttons() {
  const bool in_use = InUse_ListBox->count() > 0;
  for (QPushButton* b : {Verify_Button, Dynamic_Button, Static_Button, Indexed_Button, All_To_Available})
    b->setEnabled(in_use);
  All_To_InUse->setEnabled(Available_ListBox->count() > 0);
  One_To_InUse->setEnabled(!Available_ListBox->selectedItems().isEmpty());
  One_To_Available->setEnabled(!InUse_ListBox->selectedItems().isEmpty());
}

std::vector<std::string> TMainForm::Names(const QListWidget* list) {
  std::vector<std::string> names;
  for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
  return names;
}

}  // namespace compiler
